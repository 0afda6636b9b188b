// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick sort shared by TriRapideTableau and ListeAuto. It works on the folded keys of the
// range and reports every exchange to the caller, who moves the real texts (and any list that
// follows them) in step. Equal keys are never exchanged, so the order it leaves them in is part
// of its behaviour: keep the scans and the exchange rule as they are.

#include <QString>

#include <utility>
#include <vector>

namespace kalvimbra::detail {

// `cles[k]` is the folded key of element `decalage + k`; `echange(i, j)` is called with absolute
// indices each time elements i and j exchange places.
template <class Echange>
void TriRapideCles(std::vector<QString>& cles, qint32 decalage, qint32 premier, qint32 dernier,
                   bool croissant, Echange&& echange) {
    auto cle = [&](qint32 index) -> QString& {
        return cles[static_cast<size_t>(index - decalage)];
    };
    auto avant = [croissant](const QString& a, const QString& b) {
        return croissant ? a < b : a > b;
    };
    // The two parts left by a partition are disjoint and each one's sort looks only at its own
    // elements, so sorting the smaller one first (by recursion) and the larger one next (by
    // looping) leaves exactly what sorting the left part and then the right one leaves, with a
    // stack depth bounded by log2 of the count.
    while (premier < dernier) {
        const QString pivot = cle(premier + (dernier - premier) / 2);
        qint32 i = premier;
        qint32 j = dernier;
        while (i <= j) {
            while (i < dernier && avant(cle(i), pivot))
                ++i;
            while (j > premier && avant(pivot, cle(j)))
                --j;
            if (i <= j) {
                if (i < j && cle(i) != cle(j)) {
                    std::swap(cle(i), cle(j));
                    echange(i, j);
                }
                ++i;
                --j;
            }
        }
        if (j - premier < dernier - i) {
            if (premier < j)
                TriRapideCles(cles, decalage, premier, j, croissant, echange);
            premier = i;
        } else {
            if (i < dernier)
                TriRapideCles(cles, decalage, i, dernier, croissant, echange);
            dernier = j;
        }
    }
}

} // namespace kalvimbra::detail
