// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces shared by the subcommands: their French help, option parsing with French errors,
// and the data folder.

#include "cli/terminal.h"
#include "support/native_path.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace kalvimbra {

inline constexpr const char* NomProgramme = "kalvimbra-cli";

struct DescriptionCommande {
    QString nom;         // "rename"
    QString syntaxe;     // "[options] DOSSIER"
    QString description; // one or more lines
    QList<QCommandLineOption> options;
    QList<QPair<QString, QString>> arguments; // name, description
};

QCommandLineOption OptionAide();
// --data-dir: the folder of `fichiers`, the data files the command reads ("Modeles.dat,
// Parametres.dat et exif.ini").
QCommandLineOption OptionDossierDonnees(const QString& fichiers);

QString TexteAide(const DescriptionCommande& commande);

// Parses the subcommand's arguments (the command's name first, as a program name). On an error
// writes it in French on the error stream, with a pointer to the help, and returns false.
bool AnalyseArguments(QCommandLineParser& analyseur, const DescriptionCommande& commande,
                      const QStringList& arguments, Terminal& terminal);

// AnalyseArguments, then the answer to --help: nothing when the command goes on; otherwise the
// exit status it ends with (its help written, or its usage error).
std::optional<int> AnalyseOuAide(QCommandLineParser& analyseur, const DescriptionCommande& commande,
                                 const QStringList& arguments, Terminal& terminal);

// Writes a usage error and the pointer to the command's help; returns SortieRienFait.
int ErreurUtilisation(Terminal& terminal, const QString& commande, const QString& message);

// The folder of the data files (with its separator): the --data-dir value resolved against the
// current folder, or the program's data folder.
CheminNatif DossierDonneesChoisi(const QCommandLineParser& analyseur);

// The photo folder that an argument names: made absolute from the current folder, then its real
// path when it has one, so that the messages name it plainly.
CheminNatif DossierDesPhotos(const QString& argument);

// True when the photo folder is a folder; otherwise writes "Dossier <path> inexistant !" or
// "<path> n'est pas un dossier." on the error stream.
bool VerifieDossierPhotos(const CheminNatif& dossier, Terminal& terminal);

// The start-up check of the data files `noms` (FichierDonneesManquant): true when all are there;
// otherwise writes "Fichier <path> inexistant !" for the first one missing on the error stream.
bool VerifieFichiersDonnees(const CheminNatif& dossierDonnees,
                            std::initializer_list<QLatin1String> noms, Terminal& terminal);

// The lines of a data file; nothing, after "Fichier <path> inexistant !" or the reading error on
// the error stream, when it is missing or cannot be read.
std::optional<QStringList> LitFichierDonnees(const CheminNatif& chemin, Terminal& terminal);

} // namespace kalvimbra
