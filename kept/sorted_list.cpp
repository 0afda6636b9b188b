// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/sorted_list.h"

#include "kept/array_sort.h"
#include "kept/quick_sort.h"
#include "support/error.h"
#include "support/text.h"

namespace kalvimbra {

namespace {
// Keeps a list of texts in the first m_nombre slots of a larger storage; what lies in the slots
// after them is not part of the list. The automatic sorts, and the one before a plain duplicate
// removal, hand the storage to TriRapideTableau. The sorts that may carry a second list go through
// TriRapideIntervalle, which repeats each exchange on both lists, so that partners keep the same
// index. Duplicate removal compares neighbours and therefore sorts first.
constexpr qint32 kEmplacementsInitiaux = 51;
constexpr qint32 kCroissance = 20;
} // namespace

ListeAuto::ListeAuto() {
    EffaceTableau();
}

void ListeAuto::EffaceTableau() {
    // The slots are created as empty texts, so that they can be assigned by index; clearing also
    // brings a grown storage back to its first size.
    m_elements = QStringList(kEmplacementsInitiaux);
    m_nombre = 0;
}

QString ListeAuto::RenvoieElement(qint32 NbElementDemande) const {
    if (NbElementDemande < 0 || NbElementDemande >= m_nombre)
        return QString();
    return m_elements[NbElementDemande];
}

void ListeAuto::ModifieElement(qint32 NbElementDemande, const QString& NouvelleValeur,
                               bool TriAutomatique, bool TriCroissant) {
    if (NbElementDemande < 0 || NbElementDemande >= m_nombre)
        return;
    m_elements[NbElementDemande] = NouvelleValeur;
    // Once sorted, the new value may sit at another index than the one given.
    if (TriAutomatique)
        TriRapideTableau(m_elements, 0, m_nombre - 1, TriCroissant);
}

void ListeAuto::PermuteElements(qint32 NbElement1, qint32 NbElement2) {
    const qint32 emplacements = NbEmplacements();
    if (NbElement1 < 0 || NbElement1 >= emplacements || NbElement2 < 0 ||
        NbElement2 >= emplacements)
        throw KalvimbraError("Indice hors de la liste : " + std::to_string(NbElement1) + " ou " +
                             std::to_string(NbElement2) + " pour " + std::to_string(emplacements) +
                             " emplacements");
    m_elements.swapItemsAt(NbElement1, NbElement2);
}

void ListeAuto::AjoutElement(const QString& ElementAAjouter, bool TriAutomatique,
                             bool TriCroissant) {
    // With 51 elements in 51 slots, 51 > 50 holds and the storage grows to 71 before slot 51 is
    // written.
    if (m_nombre > NbEmplacements() - 1)
        m_elements.resize(m_elements.size() + kCroissance);
    m_elements[m_nombre] = ElementAAjouter;
    ++m_nombre;
    if (TriAutomatique)
        TriRapideTableau(m_elements, 0, m_nombre - 1, TriCroissant);
}

void ListeAuto::SupprimeElement(qint32 NbElementAEnlever) {
    if (NbElementAEnlever < 0 || NbElementAEnlever >= m_nombre)
        return;
    // The following elements move down one slot and keep their order: removing index 1 of {a, b,
    // c} puts c in slot 1 and leaves a count of 2. The storage does not shrink.
    for (qint32 index = NbElementAEnlever; index < m_nombre - 1; ++index)
        m_elements[index] = std::move(m_elements[index + 1]);
    --m_nombre;
}

qint32 ListeAuto::ChercheElement(const QString& ValeurElement) const {
    for (qint32 index = 0; index < m_nombre; ++index) {
        // The comparison is exact, so case counts here, unlike in TriRapide; the lowest matching
        // index wins.
        if (m_elements[index] == ValeurElement)
            return index;
    }
    return -1;
}

void ListeAuto::TriEtSupprimeDoublons(bool TriCroissant, ListeAuto* ListeSuivie) {
    if (ListeSuivie)
        TriRapideSuivi(*ListeSuivie, TriCroissant);
    else
        TriRapideTableau(m_elements, 0, m_nombre - 1, TriCroissant);
    // The pass below counts the first element as kept, so an empty list would end with a count of
    // 1.
    if (m_nombre == 0)
        return;
    // The pass below moves a partner for each element it moves, which needs a followed list at
    // least as long as this one.
    if (ListeSuivie && ListeSuivie->m_nombre < m_nombre) {
        SupprimeDoublonsUnAUn(*ListeSuivie);
        return;
    }
    // An element equal to the last one kept goes, with its partner; the followed list's elements
    // beyond this list's count move down with the others, as removals one by one would move them.
    qint32 gardes = 1;
    // `gardes` is both the number kept and the next slot to fill. For {a, a, b}, index 1 equals
    // slot 0 and is skipped, then index 2 moves to slot 1 and `gardes` becomes 2.
    for (qint32 index = 1; index < m_nombre; ++index) {
        if (m_elements[index] == m_elements[gardes - 1])
            continue;
        // Until a first duplicate is met, both indexes are equal and the element is already in its
        // place.
        if (index != gardes) {
            m_elements[gardes] = std::move(m_elements[index]);
            if (ListeSuivie)
                ListeSuivie->m_elements[gardes] = std::move(ListeSuivie->m_elements[index]);
        }
        ++gardes;
    }
    if (ListeSuivie) {
        // With 5 elements here, 2 of them removed, and 7 in the followed list, its slots 5 and 6
        // move to 3 and 4 and its count becomes 5.
        const qint32 enleves = m_nombre - gardes;
        for (qint32 index = m_nombre; index < ListeSuivie->m_nombre; ++index)
            ListeSuivie->m_elements[index - enleves] = std::move(ListeSuivie->m_elements[index]);
        ListeSuivie->m_nombre -= enleves;
    }
    m_nombre = gardes;
}

// The removals one by one, for a followed list shorter than this one: its elements stop moving
// once the index passes its count.
void ListeAuto::SupprimeDoublonsUnAUn(ListeAuto& ListeSuivie) {
    QString precedent = m_elements[0];
    qint32 index = 1;
    while (index <= m_nombre - 1) {
        if (m_elements[index] == precedent) {
            SupprimeElement(index);
            // The index stays where it is, since the next element has just moved into it. Past the
            // followed list's count this call does nothing.
            ListeSuivie.SupprimeElement(index);
        } else {
            precedent = m_elements[index];
            ++index;
        }
    }
}

void ListeAuto::TriRapide(bool TriCroissant) {
    TriRapideIntervalle(0, m_nombre - 1, TriCroissant, nullptr);
}

void ListeAuto::TriRapideSuivi(ListeAuto& ListeSuivie, bool TriCroissant) {
    TriRapideIntervalle(0, m_nombre - 1, TriCroissant, &ListeSuivie);
}

void ListeAuto::TriRapideIntervalle(qint32 premier, qint32 dernier, bool TriCroissant,
                                    ListeAuto* ListeSuivie) {
    if (dernier <= premier)
        return;
    // Each text is lower-cased once, not at each comparison. Key 0 belongs to slot `premier`.
    std::vector<QString> cles;
    cles.reserve(static_cast<size_t>(dernier - premier + 1));
    for (qint32 index = premier; index <= dernier; ++index)
        cles.push_back(MinusculesSimples(m_elements[index]));
    detail::TriRapideCles(cles, premier, premier, dernier, TriCroissant,
                          [this, ListeSuivie](qint32 i, qint32 j) {
                              PermuteElements(i, j);
                              if (ListeSuivie)
                                  ListeSuivie->PermuteElements(i, j);
                          });
}

} // namespace kalvimbra
