// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a rename command of the benchmark is made of: the shipped catalogue's tokens, the
// templates built from them, dialogs that answer Yes, and the request itself.

#include "engine/batch_rename.h"
#include "engine/dialogs.h"

#include <QString>
#include <QStringList>
#include <map>

namespace kalvimbra::bench {

// The catalogue's first token of each kind ("DateCliché" -> its token, ...).
struct JetonsCatalogue {
    QString chemin;
    std::map<QString, QString> jetons;
    QString jeton(const QString& genre) const;
};

// Reads the catalogue; `erreur` says what is missing when a needed kind has no token.
JetonsCatalogue LitJetons(const QString& chemin, QString& erreur);

// Shot date, shot time and running number: the template a photographer renames by.
QString ModeleDateNumero(const JetonsCatalogue& catalogue);
// Five tokens: folder, shot date, shot time, running number, old name.
QString ModeleCinqJetons(const JetonsCatalogue& catalogue);

// Answers Yes to every question and keeps the messages.
class DialoguesOui : public Dialogues {
public:
    bool demandeOuiNon(const QString&) override {
        ++questions;
        return true;
    }
    void affiche(const QString& message, IconeMessage) override { messages << message; }
    int questions = 0;
    QStringList messages;
};

// The whole command on the folder's photos: sorted by shot date, undo files on.
DemandeRenommage DemandeParDateCliche(const QString& dossier, const QStringList& noms,
                                      const JetonsCatalogue& catalogue, bool simulation);

// Empty when the run did what it should (every file renamed, or reported in a dry run);
// otherwise what went wrong, for the report.
QString VerifieResultat(const ResultatRenommage& resultat, int nombre, bool simulation);

// The median time of `tours` dry runs of DemandeParDateCliche on the folder; negative, with
// `erreur` set, when a run does not list every file or shows a message (a shot date that cannot
// be read would time the message instead of the reading).
double DureeSimulation(const QString& dossier, const QStringList& noms,
                       const JetonsCatalogue& catalogue, int tours, QString& erreur);

} // namespace kalvimbra::bench
