// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonctions_Fichier: the path rules and the small file operations of the program.
// Paths accept both "/" and "\" as separators; AjouteSeparateur adds "/" to an internet address
// and, to a local path, the separator the path is written with ("\" for "C:\Photos"), else the
// native one ("/" on POSIX). A network path begins with "\\". On POSIX a path that begins with one
// "/" has the root "/", so that "/a.jpg" is the file "a.jpg" of the folder "/"; "\a.jpg" has no
// root, and no name.

#include "support/native_path.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

class QFile;

namespace kalvimbra {

// The day of the zero date-time (30 December 1899): a date that is not available.
QDate JourZero();

// --- Path rules (never fail) ---
bool EstSeparateur(QChar caractere); // "/" or "\\"
bool EstCheminReseau(const QString& chemin);
QString RacineChemin(const QString& chemin, bool& estAdresse);
bool EstAdresseInternet(const QString& texte);
QString AjouteSeparateur(const QString& chemin);
QString RepertoireDuChemin(const QString& chemin);
QString NomSansRepertoire(const QString& chemin);
QString ExtensionFichier(const QString& nom); // upper-cased, without the point; "" when none
void SepareGuillemets(QString& texte, QString& reste);
// A path as a POSIX shell reads it back as one word: within apostrophes unless it needs none.
QString PourLeShell(const QString& chemin);

// A path given by the user (an argument of either program), a relative one taken from the current
// folder, whose name is read from its bytes: QDir::current() decodes it, and loses a name that is
// not valid UTF-8.
QString CheminAbsolu(const QString& chemin);

// --- Existence, size, dates ---
// Each query and open goes to the system from the exact form of the path (CheminNatif); the forms
// that take a text are for a path held as text (a text box, a saved setting), named from it once.
//
// True when anything is at the path (a file, a folder, a dangling symbolic link); false for "".
bool FichierExiste(const CheminNatif& chemin);
inline bool FichierExiste(const QString& chemin) {
    return FichierExiste(CheminNatif::depuisTexte(chemin));
}

// What a path names, links followed.
enum class GenreChemin { Absent, Fichier, Dossier, Autre };
GenreChemin GenreDuChemin(const CheminNatif& chemin);
inline GenreChemin GenreDuChemin(const QString& chemin) {
    return GenreDuChemin(CheminNatif::depuisTexte(chemin));
}
// True when the process may write into what the path names (a folder: make files in it).
bool EstInscriptible(const CheminNatif& chemin);
// Makes the folder and those above it that are missing, as mkdir -p; true when it is a folder.
bool CreeDossiers(const CheminNatif& chemin);
// The path made absolute from the current folder, links resolved (realpath); empty when it names
// nothing.
QString CheminReel(const CheminNatif& chemin);
inline QString CheminReel(const QString& chemin) {
    return CheminReel(CheminNatif::depuisTexte(chemin));
}

} // namespace kalvimbra
