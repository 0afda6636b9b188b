// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/data_files.h"

#include "support/file_opening.h"

#include <QDir>

namespace kalvimbra {

// Words the message for a missing data file and finds the first such file by opening the names in
// order. Only a failure of Absent stops the search; an empty list of names gives no message.
QString MessageFichierInexistant(const CheminNatif& chemin) {
    return QStringLiteral("Fichier %1 inexistant !").arg(QDir::toNativeSeparators(chemin.texte()));
}

std::optional<QString> FichierDonneesManquant(const CheminNatif& dossierDonnees,
                                              std::initializer_list<QLatin1String> noms) {
    for (const QLatin1String nom : noms) {
        const CheminNatif chemin = dossierDonnees.enfant(QString(nom));
        if (FichierLecture::ouvre(chemin).echec() == EchecOuverture::Absent)
            return MessageFichierInexistant(chemin);
    }
    return std::nullopt;
}

} // namespace kalvimbra
