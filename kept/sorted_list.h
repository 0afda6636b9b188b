// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ListeAuto: a growable list of texts indexed from 0, with optional re-sorting after each change,
// case-folding quick sorts, duplicate removal, and a sort that carries a second list along.
// No program uses it (the rename run orders its files with a stable sort of their keys); it is
// kept, with its tests, for its documented behaviour.

#include <QString>
#include <QStringList>

namespace kalvimbra {

class ListeAuto {
public:
    ListeAuto();

    void EffaceTableau();
    QString RenvoieElement(qint32 NbElementDemande) const;
    void ModifieElement(qint32 NbElementDemande, const QString& NouvelleValeur, bool TriAutomatique,
                        bool TriCroissant);
    // Raises KalvimbraError for an index outside the storage (not checked against the count).
    void PermuteElements(qint32 NbElement1, qint32 NbElement2);
    void AjoutElement(const QString& ElementAAjouter, bool TriAutomatique, bool TriCroissant);
    void SupprimeElement(qint32 NbElementAEnlever);
    qint32 ChercheElement(const QString& ValeurElement) const;
    void TriEtSupprimeDoublons(bool TriCroissant, ListeAuto* ListeSuivie);
    qint32 NbElementsListe() const { return m_nombre; }
    // Quick sorts on lower-cased forms; the followed list undergoes the same exchanges and must
    // hold at least as many elements. Equal forms are never exchanged (the sort is not stable).
    void TriRapide(bool TriCroissant);
    void TriRapideSuivi(ListeAuto& ListeSuivie, bool TriCroissant);

    // Storage slots in use or reserved (51, 71, 91, ...).
    qint32 NbEmplacements() const { return static_cast<qint32>(m_elements.size()); }

private:
    void TriRapideIntervalle(qint32 premier, qint32 dernier, bool TriCroissant,
                             ListeAuto* ListeSuivie);
    void SupprimeDoublonsUnAUn(ListeAuto& ListeSuivie);

    QStringList m_elements;
    qint32 m_nombre = 0;
};

} // namespace kalvimbra
