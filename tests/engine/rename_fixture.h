// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the rename tests share: a variable catalogue of their own, a request for a folder, and
// shot-dated JPEGs.

#include "engine/batch_rename.h"
#include "engine/undo_script.h"

#include "common/exif_builder.h"

#include "support/code_tables.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <set>

namespace kalvimbra::test {

// The tokens of the tests' catalogue.
inline const QByteArray kCatalogue =
    EncodeWindows1252(QStringLiteral("NumFichier\tNuméro\t<N>\t\r\n"
                                     "NomFichier\tNom\t<NOM>\t\r\n"
                                     "DateCliché\tDate de cliché\t<DC>\tyyyymmdd\r\n"
                                     "HeureCliché\tHeure de cliché\t<HC>\thhnnss\r\n"));

inline const std::set<QByteArray> kFichiersAnnulation = {NomAnnulationBat, NomAnnulationSh};

inline bool EcritCatalogue(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(kCatalogue) == kCatalogue.size();
}

// A request for the listed names of `dossier`, with the template alone.
inline DemandeRenommage Demande(const QString& dossier, std::vector<NomNatif> fichiers,
                                const QString& modele, const QString& cheminCatalogue) {
    DemandeRenommage demande;
    demande.dossier = CheminNatif::depuisTexte(dossier);
    demande.fichiers = std::move(fichiers);
    demande.reglages.Modele = modele;
    demande.reglages.Dossier = dossier;
    demande.reglages.CheminParametres = CheminNatif::depuisTexte(cheminCatalogue);
    return demande;
}

inline std::vector<NomNatif> Noms(const std::vector<QByteArray>& octets) {
    std::vector<NomNatif> noms;
    for (const QByteArray& nom : octets)
        noms.push_back({nom});
    return noms;
}

// A JPEG whose EXIF DateTimeDigitized holds `date` as stored ("2003:11:29 07:55:00").
inline QByteArray JpegDate(const QByteArray& date) {
    return JpegAvecDateNumerisation(date);
}

inline QString Texte(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The run's two questions: before anything, and before undo files of an earlier run are replaced.
inline const QString kConfirmation = Texte("Êtes-vous sûr(e) de renommer les fichiers ?");
inline const QString kEcraser =
    Texte("Le fichier permettant d'annuler le renommage existe déjà.\r\n"
          "Si vous l'écrasez, le renommage précédent ne pourra plus être annulé.\r\n"
          "Souhaitez-vous l'écraser ?");

} // namespace kalvimbra::test
