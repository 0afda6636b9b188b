// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonctions_LanceFichier: opens a document, an internet address or a program, optionally waiting
// for a started program to end. The system and the messages sit behind two small interfaces so that
// tests see what would be opened without opening anything.

#include <QString>

namespace kalvimbra {

enum class GraviteMessage { Erreur, Avertissement };

// Where the launcher's messages go: the window's message boxes, or a test's recorder.
class MessagesLancement {
public:
    virtual ~MessagesLancement() = default;
    virtual void signale(const QString& message, GraviteMessage gravite) = 0;
};

enum class IssueOuverture {
    Ouvert,
    AucuneApplication, // no application is associated with the document's type
    ManqueMemoire,
    Echec,
};

// What the launcher asks of the system (the desktop's lives with the window, which has Qt Gui).
// `affichage` is the window-show code of the mode (0 hidden, 1 normal, 3 maximised, 6 minimised);
// systems without such codes may ignore it.
class SystemeLancement {
public:
    virtual ~SystemeLancement() = default;
    // Opens the document or address `cible` (no quotes) with the verb ("open", ...).
    virtual IssueOuverture ouvreDocument(const QString& verbe, const QString& cible,
                                         const QString& parametres, const QString& dossier,
                                         int affichage) = 0;
    // Starts the command line as a program; its process number, 0 when it cannot be started.
    // With `attendre`, returns only once the program has ended.
    virtual qint64 lanceProgramme(const QString& ligneCommande, int affichage, bool attendre) = 0;
};

// "1" minimised (6), "2" normal (1), "3" maximised (3), anything else hidden (0).
int CodeAffichage(const QString& mode);

// Opens `fichier`; true when the launch succeeded. `verbe`, `parametres` and `dossier` may be
// changed as the launch goes (quotes added, verb emptied for a program, folder deduced). A
// program (.exe, .com, .pif) that cannot be started raises KalvimbraError ("Le programme … n'a
// pas pu être lancé."): that failure reaches the caller instead of a message.
bool LanceFichier(const QString& fichier, bool verifieExistence, QString& verbe,
                  QString& parametres, QString& dossier, const QString& mode, bool attendre,
                  SystemeLancement& systeme, MessagesLancement& messages);

// The maker's home page: the address set at build time (KALVIMBRA_HOME_PAGE), or, when none was
// set, the file address of the page "kalvimbra.html" installed with the data files.
QString PageAccueil();

// Opens PageAccueil() in the browser, shown normally, without waiting.
void OuvreSiteInternet(SystemeLancement& systeme, MessagesLancement& messages);

} // namespace kalvimbra
