// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "cli/command_line.h"
#include "support/data_files.h"
#include "support/files.h"
#include "support/native_name.h"
#include "support/program_folder.h"
#include "support/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTranslator>
#include <algorithm>

namespace kalvimbra {

namespace {

// QCommandLineParser writes its errors in English through Qt's translation mechanism; this
// translator gives them in French for the time of one parse.
class TraductionAnalyseur : public QTranslator {
public:
    // The null string returned for another context or an unlisted message tells Qt that this
    // translator has nothing, so the text falls to another translator or stays in English. The
    // keys must match Qt's source strings to the letter.
    QString translate(const char* contexte, const char* texte, const char*, int) const override {
        if (qstrcmp(contexte, "QCommandLineParser") != 0)
            return {};
        static const QHash<QByteArray, QString> traductions = {
            {"Unknown option '%1'.", QStringLiteral("Option inconnue : « %1 ».")},
            {"Unknown options: %1.", QStringLiteral("Options inconnues : %1.")},
            {"Missing value after '%1'.", QStringLiteral("Valeur manquante après « %1 ».")},
            {"Unexpected value after '%1'.", QStringLiteral("Valeur inattendue après « %1 ».")},
        };
        return traductions.value(texte);
    }
    // QTranslator counts as empty until a translation file is loaded, and installTranslator
    // refuses an empty one: without this override the errors would stay in English.
    bool isEmpty() const override { return false; }
};

// Installs the translator for the life of a local object, so that each way out of the parse
// removes it. The destructor's body runs before the members are destroyed, so Qt lets go of
// `traduction_` while it still exists.
class TraductionPendantAnalyse {
public:
    TraductionPendantAnalyse() { installee_ = QCoreApplication::installTranslator(&traduction_); }
    ~TraductionPendantAnalyse() {
        if (installee_)
            QCoreApplication::removeTranslator(&traduction_);
    }
    TraductionPendantAnalyse(const TraductionPendantAnalyse&) = delete;
    TraductionPendantAnalyse& operator=(const TraductionPendantAnalyse&) = delete;

private:
    TraductionAnalyseur traduction_;
    bool installee_ = false;
};

// Gives "-h, --help", or "    --data-dir <DOSSIER>": the four spaces stand for the missing "-h, "
// so that the long names line up.
QString NomsOption(const QCommandLineOption& option) {
    QStringList noms;
    bool avecCourt = false;
    for (const QString& nom : option.names()) {
        if (nom.size() == 1) {
            noms.append(u'-' + nom);
            avecCourt = true;
        } else {
            noms.append(QStringLiteral("--") + nom);
        }
    }
    QString texte =
        (avecCourt ? QString() : QStringLiteral("    ")) + noms.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        texte += QStringLiteral(" <%1>").arg(option.valueName());
    return texte;
}

// Two columns: names, then the description, whose following lines are indented to match.
void AjouteColonnes(QString& texte, const QList<QPair<QString, QString>>& lignes) {
    // The descriptions start at largeur + 4: two leading spaces, the widest name, two more spaces.
    // With "    --data-dir <DOSSIER>", 24 characters, as the widest, they start after 28, and the
    // lines that follow a line end are indented as much.
    qsizetype largeur = 0;
    for (const auto& ligne : lignes)
        largeur = qMax(largeur, ligne.first.size());
    const QString retrait(largeur + 4, u' ');
    for (const auto& ligne : lignes) {
        QString description = ligne.second;
        description.replace(u'\n', u'\n' + retrait);
        texte +=
            QStringLiteral("  ") + ligne.first.leftJustified(largeur + 2) + description + u'\n';
    }
}

} // namespace

// AnalyseOuAide asks the parser for "help", so a command that goes through it must have this
// option in its list.
QCommandLineOption OptionAide() {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Affiche cette aide."));
}

QCommandLineOption OptionDossierDonnees(const QString& fichiers) {
    return QCommandLineOption(
        QStringLiteral("data-dir"),
        QStringLiteral("Le dossier de %1\n(par défaut : celui du programme).").arg(fichiers),
        QStringLiteral("DOSSIER"));
}

QString TexteAide(const DescriptionCommande& commande) {
    // The three values are put in by a single arg call, so a %1 within one of them would not be
    // replaced in turn.
    QString texte = QStringLiteral("Utilisation : %1 %2 %3\n")
                        .arg(QLatin1String(NomProgramme), commande.nom, commande.syntaxe);
    texte += commande.description + u'\n';
    if (!commande.options.isEmpty()) {
        QList<QPair<QString, QString>> lignes;
        for (const QCommandLineOption& option : commande.options)
            lignes.append({NomsOption(option), option.description()});
        texte += QStringLiteral("\nOptions :\n");
        AjouteColonnes(texte, lignes);
    }
    if (!commande.arguments.isEmpty()) {
        texte += QStringLiteral("\nArguments :\n");
        AjouteColonnes(texte, commande.arguments);
    }
    return texte;
}

int ErreurUtilisation(Terminal& terminal, const QString& commande, const QString& message) {
    EcritLigne(terminal.erreurs, message);
    EcritLigne(terminal.erreurs,
               QStringLiteral("« %1 %2 --help » décrit la commande et ses options.")
                   .arg(QLatin1String(NomProgramme), commande));
    return SortieRienFait;
}

namespace {

// An unknown option as it was typed: "-q" (alone or among others, "-yq"), "--verbose".
QString OptionTapee(const QString& nom, const QStringList& arguments) {
    // The parser gives bare names, so a single letter may come from -q or from --q. The arguments
    // are searched for the long form: "--q" or "--q=3" gives « --q », anything else « -q ». A
    // longer name is taken as long at once.
    const QString longue = QStringLiteral("--") + nom;
    const bool estLongue =
        nom.size() > 1 || std::any_of(arguments.begin(), arguments.end(), [&](const QString& mot) {
            return mot == longue || mot.startsWith(longue + u'=');
        });
    return QStringLiteral("« %1 »").arg(estLongue ? longue : u'-' + nom);
}

// The parser's error, the unknown options named as they were typed, where the parser names them
// bare.
QString ErreurAnalyse(const QCommandLineParser& analyseur, const QStringList& arguments) {
    const QStringList inconnues = analyseur.unknownOptionNames();
    QStringList tapees;
    for (const QString& nom : inconnues)
        tapees.append(OptionTapee(nom, arguments));
    // Unknown names can be present while the parser reports something else, such as a missing
    // value. Its text is replaced only when it is exactly the unknown-option message, so these
    // strings must stay identical to those of TraductionAnalyseur.
    if (inconnues.size() == 1 &&
        analyseur.errorText() == QStringLiteral("Option inconnue : « %1 ».").arg(inconnues[0]))
        return QStringLiteral("Option inconnue : %1.").arg(tapees[0]);
    if (inconnues.size() > 1 &&
        analyseur.errorText() ==
            QStringLiteral("Options inconnues : %1.").arg(inconnues.join(QStringLiteral(", "))))
        return QStringLiteral("Options inconnues : %1.").arg(tapees.join(QStringLiteral(", ")));
    return analyseur.errorText();
}

} // namespace

bool AnalyseArguments(QCommandLineParser& analyseur, const DescriptionCommande& commande,
                      const QStringList& arguments, Terminal& terminal) {
    // Letters behind a single dash are separate options: -yq is read as -y and -q.
    analyseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const QCommandLineOption& option : commande.options)
        analyseur.addOption(option);
    // Must outlive the call to ErreurAnalyse as well as the parse: errorText() translates the
    // unknown-option messages when it is called, and ErreurAnalyse compares them with the French
    // text.
    TraductionPendantAnalyse traduction;
    // parse() only reports a failure, where process() would write the message and end the program
    // itself.
    if (analyseur.parse(arguments))
        return true;
    ErreurUtilisation(terminal, commande.nom, ErreurAnalyse(analyseur, arguments));
    return false;
}

std::optional<int> AnalyseOuAide(QCommandLineParser& analyseur, const DescriptionCommande& commande,
                                 const QStringList& arguments, Terminal& terminal) {
    if (!AnalyseArguments(analyseur, commande, arguments, terminal))
        return SortieRienFait;
    // Answered before the path checks, so --help works even beside an empty path.
    if (analyseur.isSet(QStringLiteral("help"))) {
        EcritTexte(terminal.sortie, TexteAide(commande));
        return SortieReussie;
    }
    // An empty path would be taken for the current folder (an unset variable in a user's
    // script is enough): every path of the command line must name something.
    const QString vide = QStringLiteral("Chemin vide : %1 ne peut pas être \"\" (le dossier "
                                        "courant s'écrit « . »).");
    // Only a command that has the option may ask for it: Qt warns on standard error otherwise.
    const bool avecDossierDonnees =
        std::any_of(commande.options.begin(), commande.options.end(), [](const auto& option) {
            return option.names().contains(QStringLiteral("data-dir"));
        });
    if (avecDossierDonnees && analyseur.isSet(QStringLiteral("data-dir")) &&
        analyseur.value(QStringLiteral("data-dir")).isEmpty())
        return ErreurUtilisation(terminal, commande.nom, vide.arg(QStringLiteral("--data-dir")));
    // An empty argument equals the null QString() here, since Qt compares the two as equal. The
    // message names the command's first argument, whichever one was empty.
    if (!commande.arguments.isEmpty() && analyseur.positionalArguments().contains(QString()))
        return ErreurUtilisation(terminal, commande.nom,
                                 vide.arg(commande.arguments.front().first));
    return std::nullopt;
}

// For commands that list OptionDossierDonnees: Qt warns when asked about an option it was not
// given. AnalyseOuAide has already turned down an empty value.
CheminNatif DossierDonneesChoisi(const QCommandLineParser& analyseur) {
    if (!analyseur.isSet(QStringLiteral("data-dir")))
        return CheminNatif::depuisTexte(DossierDonnees());
    return CheminNatif::depuisTexte(
        AjouteSeparateur(CheminAbsolu(analyseur.value(QStringLiteral("data-dir")))));
}

CheminNatif DossierDesPhotos(const QString& argument) {
    const QString absolu = CheminAbsolu(argument);
    const QString reel = CheminReel(absolu);
    // CheminReel gives an empty text when there is no real path; the absolute one is then kept, so
    // that VerifieDossierPhotos can still name the folder in its message.
    return CheminNatif::depuisTexte(QDir::toNativeSeparators(reel.isEmpty() ? absolu : reel));
}

bool VerifieDossierPhotos(const CheminNatif& dossier, Terminal& terminal) {
    // Any kind other than a folder or an absent path gets the second message.
    const GenreChemin genre = GenreDuChemin(dossier);
    if (genre == GenreChemin::Dossier)
        return true;
    const QString texte = dossier.texte();
    EcritLigne(terminal.erreurs, genre == GenreChemin::Absent
                                     ? QStringLiteral("Dossier %1 inexistant !").arg(texte)
                                     : QStringLiteral("%1 n'est pas un dossier.").arg(texte));
    return false;
}

bool VerifieFichiersDonnees(const CheminNatif& dossierDonnees,
                            std::initializer_list<QLatin1String> noms, Terminal& terminal) {
    // The value, when there is one, is the finished message and not a bare file name.
    const std::optional<QString> manquant = FichierDonneesManquant(dossierDonnees, noms);
    if (manquant)
        EcritLigne(terminal.erreurs, *manquant);
    return !manquant;
}

std::optional<QStringList> LitFichierDonnees(const CheminNatif& chemin, Terminal& terminal) {
    LectureTexte lecture = LitFichierTexte(chemin);
    if (!lecture.ok) {
        EcritLigne(terminal.erreurs,
                   lecture.absent ? MessageFichierInexistant(chemin) : lecture.erreur);
        return std::nullopt;
    }
    // A member of a local is not moved by a plain return; without std::move the whole list would
    // be copied.
    return std::move(lecture.lignes);
}

} // namespace kalvimbra
