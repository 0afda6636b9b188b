// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/array_sort.h"

#include "kept/quick_sort.h"
#include "support/error.h"
#include "support/text.h"

#include <string>
#include <vector>

namespace kalvimbra {

// Upper-cases each text of the range once into a list of keys, then sorts by those keys, the texts
// themselves moving only through the exchange callback.
void TriRapideTableau(QStringList& tableau, qint32 premier, qint32 dernier, bool croissant) {
    if (dernier <= premier)
        return;
    // Tested after the early return, so 5..5 on a three-element array is accepted silently, while
    // 1..3 throws.
    if (premier < 0 || dernier >= tableau.size())
        throw KalvimbraError("Indice hors du tableau : " + std::to_string(premier) + " à " +
                             std::to_string(dernier) + " pour " + std::to_string(tableau.size()) +
                             " éléments");
    // Keys count from 0, texts from premier: for 2..4, cles[0] comes from tableau[2].
    std::vector<QString> cles;
    cles.reserve(static_cast<size_t>(dernier - premier + 1));
    for (qint32 index = premier; index <= dernier; ++index)
        cles.push_back(MajusculesSimples(tableau[index]));
    detail::TriRapideCles(cles, premier, premier, dernier, croissant,
                          [&tableau](qint32 i, qint32 j) { tableau.swapItemsAt(i, j); });
}

} // namespace kalvimbra
