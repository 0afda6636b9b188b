// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include "cli/exif_command.h"
#include "cli/options.h"
#include "cli/rename_command.h"
#include "cli/undo_command.h"
#include "cli/variables_command.h"
#include "support/error.h"
#include "support/native_name.h"
#include "support/version.h"

namespace kalvimbra {

namespace {

// Looks at the first argument after the program's name, answers the general help and the version
// itself, and hands the rest to a subcommand, whose status becomes the program's. Usage errors
// found at this level go through ErreurGenerale, to the error stream. A KalvimbraError thrown by a
// subcommand ends as its message and the status SortieRienFait. All text goes to the streams of
// the Terminal received, which is what lets a caller capture it.
QString TexteAideGeneral() {
    return QStringLiteral(
               "Utilisation : %1 COMMANDE [options] ...\n"
               "Renomme en une fois les photos d'un dossier d'après un modèle de nom, avec le "
               "moteur,\nles fichiers de données et les fichiers d'annulation de la fenêtre "
               "Kalvimbra.\n"
               "\n"
               "Commandes :\n"
               "  rename     Renommer les fichiers d'un dossier.\n"
               "  undo       Rendre leurs noms aux fichiers du dernier renommage d'un dossier.\n"
               "  exif       Afficher les informations EXIF d'images.\n"
               "  variables  Lister les variables des modèles (Parametres.dat).\n"
               "\n"
               "Options :\n"
               "  -h, --help     Affiche cette aide.\n"
               "      --version  Affiche la version du programme.\n"
               "\n"
               "« %1 COMMANDE --help » décrit une commande et ses options.\n")
        .arg(QLatin1String(NomProgramme));
}

// Returns the status as well as writing the message, so that a caller can report and leave in one
// statement.
int ErreurGenerale(Terminal& terminal, const QString& message) {
    EcritLigne(terminal.erreurs, message);
    EcritLigne(
        terminal.erreurs,
        QStringLiteral("« %1 --help » décrit les commandes.").arg(QLatin1String(NomProgramme)));
    return SortieRienFait;
}

// Names are compared whole and with their case: neither "Rename" nor "ren" is accepted for
// "rename".
int LanceCommande(const QString& commande, const QStringList& arguments, Terminal& terminal) {
    if (commande == QStringLiteral("rename"))
        return CommandeRenommer(arguments, terminal);
    if (commande == QStringLiteral("undo"))
        return CommandeAnnuler(arguments, terminal);
    if (commande == QStringLiteral("exif"))
        return CommandeExif(arguments, terminal);
    if (commande == QStringLiteral("variables"))
        return CommandeVariables(arguments, terminal);
    return ErreurGenerale(terminal, QStringLiteral("Commande inconnue : « %1 ».").arg(commande));
}

} // namespace

QStringList ArgumentsDepuisArgv(int argc, const char* const* argv) {
    QStringList arguments;
    arguments.reserve(argc);
    // The program's name is kept at index 0, so the command is at index 1, where LanceKalvimbraCli
    // looks for it.
    for (int index = 0; index < argc; ++index)
        arguments.append(TexteDepuisOctets(argv[index]));
    return arguments;
}

int LanceKalvimbraCli(const QStringList& arguments, Terminal& terminal) {
    // value() gives an empty string when there is no such argument, where at() would require the
    // index to exist.
    const QString premier = arguments.value(1);
    if (premier == QStringLiteral("-h") || premier == QStringLiteral("--help")) {
        EcritTexte(terminal.sortie, TexteAideGeneral());
        return SortieReussie;
    }
    if (premier == QStringLiteral("--version")) {
        EcritLigne(terminal.sortie, QStringLiteral("%1 %2").arg(QLatin1String(NomProgramme),
                                                                QLatin1String(VersionTexte)));
        return SortieReussie;
    }
    // The size tells a missing argument from an empty one: a command given as "" goes on to
    // LanceCommande and is reported as unknown.
    if (premier.isEmpty() && arguments.size() < 2)
        return ErreurGenerale(terminal, QStringLiteral("Commande manquante."));
    // Has to come after the options recognised above, which would otherwise be refused here.
    if (premier.startsWith(u'-'))
        return ErreurGenerale(terminal, QStringLiteral("Option inconnue : « %1 ».").arg(premier));
    // Only KalvimbraError is turned into a message; another exception goes on to the caller.
    try {
        // The subcommand parses its own arguments, its name standing for the program's.
        return LanceCommande(premier, arguments.mid(1), terminal);
    } catch (const KalvimbraError& erreur) {
        EcritLigne(terminal.erreurs, QString::fromUtf8(erreur.what()));
        return SortieRienFait;
    }
}

} // namespace kalvimbra
