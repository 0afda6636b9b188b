// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/startup_arguments.h"

#include "support/native_name.h"
#include "support/version.h"

namespace kalvimbra {

// Reads the arguments once, left to right. Help and version return at once, dropping whatever was
// gathered, while an unknown option only records its error and the scan goes on: `-x --help` gives
// Aide, but `-x /photos` gives Erreur with the folder filled in.
ArgumentsFenetre AnalyseArgumentsFenetre(const QStringList& arguments) {
    ArgumentsFenetre resultat;
    bool options = true;
    // Index 0 is the program's name, so a list holding nothing else keeps the defaults:
    // Action::Fenetre and an empty folder.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (options && argument == QStringLiteral("--")) {
            // From here on a leading dash is part of a name: `-- -photos` opens the folder
            // "-photos".
            options = false;
        } else if (options &&
                   (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))) {
            return {ArgumentsFenetre::Action::Aide, {}, {}};
        } else if (options && argument == QStringLiteral("--version")) {
            return {ArgumentsFenetre::Action::Version, {}, {}};
        } else if (options && argument.startsWith(u'-') && argument.size() > 1) {
            resultat.action = ArgumentsFenetre::Action::Erreur;
            resultat.erreur =
                QStringLiteral("Option inconnue : « %1 ».").arg(TexteAffichable(argument));
        } else if (resultat.dossier.isEmpty()) {
            resultat.dossier = argument;
        }
    }
    return resultat;
}

QString TexteAideFenetre() {
    return QStringLiteral(
        "Utilisation : kalvimbra [options] [DOSSIER]\n"
        "Ouvre la fenêtre de Kalvimbra, qui renomme en une fois les photos d'un dossier d'après "
        "un\nmodèle de nom.\n"
        "\n"
        "Arguments :\n"
        "  DOSSIER        Le dossier à ouvrir (un fichier ouvre son dossier) ; sans lui, le "
        "dernier\n"
        "                 dossier ouvert.\n"
        "\n"
        "Options :\n"
        "  -h, --help     Affiche cette aide.\n"
        "      --version  Affiche la version du programme.\n"
        "\n"
        "Le renommage depuis un terminal : « kalvimbra-cli --help ».\n");
}

QString TexteVersionFenetre() {
    return QStringLiteral("kalvimbra %1").arg(QLatin1String(VersionTexte));
}

QStringList ArgumentsDuProcessus(int argc, const char* const* argv) {
    QStringList arguments;
    arguments.reserve(argc);
    // Going by `argc` keeps empty arguments in their place and the program's name at index 0,
    // where AnalyseArgumentsFenetre skips it.
    for (int index = 0; index < argc; ++index)
        arguments.append(TexteDepuisOctets(argv[index]));
    return arguments;
}

} // namespace kalvimbra
