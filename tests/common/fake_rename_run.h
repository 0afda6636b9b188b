// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fixture for runs of the rename command on the fake file system: the listed files made in
// memory in one folder, the tests' catalogue written into a temporary data folder, every
// question answered yes.

#include "common/fake_dialogs.h"
#include "common/fake_file_system.h"
#include "engine/batch_rename.h"
#include "engine/rename_fixture.h"
#include "engine/undo_script.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace kalvimbra::test {

// The folder of the fake file system that the fixture's files are made in.
inline const QString kDossierFactice = QStringLiteral("/photos");

class RenommageEnMemoire : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(donnees_.isValid());
        ASSERT_TRUE(EcritCatalogue(catalogue()));
        dialogues_.reponseParDefaut = true;
    }

    QString catalogue() const { return donnees_.filePath("Parametres.dat"); }

    // The files, each with its own content, listed in this order.
    void fichiers(const std::vector<QByteArray>& noms) {
        for (const QByteArray& nom : noms) {
            systeme_.ajouteFichier(kDossierFactice, NomNatif{nom}, "contenu " + nom);
            listes_.push_back({nom});
        }
    }

    // The request for the listed files, by `modele`, with the undo files or without.
    DemandeRenommage demandeDe(const QString& modele, bool annulation) const {
        DemandeRenommage d = Demande(kDossierFactice, listes_, modele, catalogue());
        d.fichierAnnulation = annulation;
        return d;
    }

    ResultatRenommage lance(const DemandeRenommage& d) {
        return RenommeFichiers(d, dialogues_, progression_, systeme_);
    }

    QByteArray sh() const {
        return systeme_.contenu(kDossierFactice, NomNatif::depuisTexte(NomAnnulationSh));
    }
    QByteArray bat() const {
        return systeme_.contenu(kDossierFactice, NomNatif::depuisTexte(NomAnnulationBat));
    }

    QTemporaryDir donnees_;
    SystemeFichiersFactice systeme_;
    DialoguesFactices dialogues_;
    ProgressionFactice progression_;
    std::vector<NomNatif> listes_;
};

} // namespace kalvimbra::test
