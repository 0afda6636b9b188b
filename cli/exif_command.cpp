// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/exif_command.h"

#include "cli/command_line.h"
#include "cli/json_lines.h"
#include "exif/exif_reader.h"
#include "support/file_byte_source.h"
#include "support/files.h"
#include "support/ini_file.h"
#include "support/program_folder.h"
#include "support/system_reason.h"

#include <algorithm>
#include <memory>

namespace kalvimbra {

namespace {

// Prints the EXIF tags of the files named, as plain lines or as one JSON object per file.
// CommandeExif checks the options, loads the display rules, then gives each file a reader of its
// own. LitFichier opens the file, runs that reader and sums up the outcome in a LectureExif, which
// steers both forms of output. A file that fails does not stop the next ones: its message goes to
// the error stream and the highest status becomes the exit code. ObjetExif takes its tags from the
// same reader, so it has to come after LitFichier.
const QString kOptionTag = QStringLiteral("tag");
const QString kOptionAvecNom = QStringLiteral("with-filename");
const QString kOptionSansNom = QStringLiteral("no-filename");
const QString kOptionJson = QStringLiteral("json");

// A file's reading: its status (0 read, 1 no EXIF block, 2 failure) and, on failure, the message
// for the error stream.
struct LectureExif {
    // The defaults describe a file that was read, which is why LitFichier can return {} for
    // success. Higher means worse: CommandeExif relies on that order when it keeps the maximum.
    int statut = 0;
    // Filled for status 1 as well as 2.
    QString message;
    // Finer than `statut`: "unreadable" and "damaged" both go with 2. It must point to a string
    // literal, as nothing here owns or frees it.
    const char* etat = "read"; // for --json: read, no-exif, unreadable, damaged
};

// Reads the file with `lecteur` from the file opened once, the open's own failure told when it
// cannot be read: the reader itself only tells that it failed.
LectureExif LitFichier(clsEXIF& lecteur, const QString& fichier) {
    // The absolute path is for opening; the messages keep the name as the user typed it.
    const CheminNatif chemin = CheminNatif::depuisTexte(CheminAbsolu(fichier));
    // The source ends with this method while the reader lives on in the caller, so the reader must
    // have taken what it needs from it before the return.
    SourceOctetsFichier source(chemin);
    switch (source.ouverture().echec()) {
    case EchecOuverture::Aucun:
        break;
    case EchecOuverture::Dossier:
        return {2, QStringLiteral("Impossible de lire %1 : c'est un dossier.").arg(fichier),
                "unreadable"};
    case EchecOuverture::PasOrdinaire:
        return {2,
                QStringLiteral("Impossible de lire %1 : ce n'est pas un fichier ordinaire.")
                    .arg(fichier),
                "unreadable"};
    // Only these two failures quote the system's reason; a folder or a special file has a wording
    // of its own.
    case EchecOuverture::Absent:
    case EchecOuverture::Refuse:
        return {2,
                QStringLiteral("Impossible d'ouvrir %1 : %2.")
                    .arg(fichier, RaisonSysteme(source.ouverture().code())),
                "unreadable"};
    }
    // An empty file is settled before the reader sees it, so that it counts as having no EXIF (1),
    // with its own message, and not as damaged (2).
    if (source.taille() == 0)
        return {
            1,
            QStringLiteral("Aucune information EXIF dans %1 : le fichier est vide.").arg(fichier),
            "no-exif"};
    lecteur.setImageSource(chemin.texte(), source);
    switch (lecteur.Statut()) {
    case StatutLecture::Lu:
        return {};
    case StatutLecture::SansExif:
        return {1, QStringLiteral("Aucune information EXIF dans %1.").arg(fichier), "no-exif"};
    case StatutLecture::Echec:
        break;
    }
    // Readable, yet read as a failure: a damaged EXIF block.
    return {2, QStringLiteral("Les informations EXIF de %1 sont endommagées.").arg(fichier),
            "damaged"};
}

// --json: the file, its state, its tags (only `balise` when given; none when it is missing),
// and the message of a file that could not be read.
QString ObjetExif(const QString& fichier, const LectureExif& lecture, const clsEXIF& lecteur,
                  std::optional<qint32> balise) {
    // The objects of the array, joined by hand: a comma goes before each one but the first. It
    // stays empty for a file that was not read or lacks the tag asked for, and "tags" is then
    // written as [] and not left out.
    QString balises;
    if (lecture.statut == 0) {
        for (const ExifEntry& entree : lecteur.Entries()) {
            if (balise && entree.TagID != *balise)
                continue;
            if (!balises.isEmpty())
                balises += u',';
            balises += ObjetJson()
                           .nombre("tag", entree.TagID)
                           .texte("name", entree.TagName)
                           .texte("text", entree.Text)
                           .ligne();
            if (balise)
                break; // the first, as MetaInfo answers
        }
    }
    ObjetJson objet;
    objet.nom("file", fichier).texte("status", QString::fromLatin1(lecture.etat));
    // A file without EXIF gets an "error" text too, though its status is only 1.
    if (lecture.statut != 0)
        objet.texte("error", lecture.message);
    return objet.json("tags", u'[' + balises + u']').ligne();
}

} // namespace

DescriptionCommande DescriptionExif() {
    DescriptionCommande commande;
    commande.nom = QStringLiteral("exif");
    commande.syntaxe = QStringLiteral("[options] FICHIER...");
    commande.description = QStringLiteral(
        "Affiche les informations EXIF de chaque fichier, une ligne par balise (« Nom: Texte »),\n"
        "avec les règles d'affichage d'exif.ini. Avec plusieurs fichiers, chaque ligne commence\n"
        "par le nom du fichier et « : », comme avec grep. Un fichier illisible ou sans EXIF est\n"
        "signalé sur la sortie d'erreur.\n"
        "Code de sortie : le plus élevé des fichiers (0 lu, 1 sans EXIF, 2 illisible ou EXIF\n"
        "endommagé).");
    // In this command -h means no file name, so help is declared in its long form only, unlike the
    // program's general -h. The option names come from the constants above, which CommandeExif
    // also uses to query the parser.
    commande.options = {
        QCommandLineOption(kOptionTag,
                           QStringLiteral("N'afficher que le texte de la balise BALISE : son nom "
                                          "(DateTimeOriginal) ou\nson numéro (décimal, ou "
                                          "hexadécimal avec 0x) ; « ? » quand elle manque."),
                           QStringLiteral("BALISE")),
        QCommandLineOption({QStringLiteral("H"), kOptionAvecNom},
                           QStringLiteral("Commencer chaque ligne par le nom du fichier, même "
                                          "pour un seul\nfichier.")),
        QCommandLineOption({QStringLiteral("h"), kOptionSansNom},
                           QStringLiteral("Ne pas écrire le nom du fichier, même pour plusieurs "
                                          "fichiers.")),
        QCommandLineOption(kOptionJson,
                           QStringLiteral("Écrire une ligne JSON par fichier : le fichier, son "
                                          "état et ses balises\n(voir le manuel).")),
        OptionDossierDonnees(QStringLiteral("exif.ini, les règles d'affichage")),
        QCommandLineOption(QStringLiteral("help"), QStringLiteral("Affiche cette aide.")),
    };
    commande.arguments = {{QStringLiteral("FICHIER"), QStringLiteral("Une image à lire.")}};
    return commande;
}

int CommandeExif(const QStringList& arguments, Terminal& terminal) {
    const DescriptionCommande commande = DescriptionExif();
    QCommandLineParser analyseur;
    // A value here means that the command is over, with that exit code; the parser's answers are
    // read only past this point.
    if (const std::optional<int> fin = AnalyseOuAide(analyseur, commande, arguments, terminal))
        return *fin;
    const QStringList fichiers = analyseur.positionalArguments();
    if (fichiers.isEmpty())
        return ErreurUtilisation(terminal, commande.nom, QStringLiteral("Aucun fichier à lire."));
    // Refused before any file is opened, as neither option has precedence over the other.
    if (analyseur.isSet(kOptionAvecNom) && analyseur.isSet(kOptionSansNom))
        return ErreurUtilisation(terminal, commande.nom,
                                 QStringLiteral("Les options -H et -h s'excluent."));
    // Empty means that no tag was asked for, which no number could express, 0 being a number like
    // the others.
    std::optional<qint32> balise;
    if (analyseur.isSet(kOptionTag)) {
        // A name and both notations of a number lead to one value: 0x9003 is 9 × 4096 + 3 = 36867.
        balise = BaliseDonnee(analyseur.value(kOptionTag));
        if (!balise)
            return ErreurUtilisation(
                terminal, commande.nom,
                QStringLiteral("Balise inconnue : « %1 » (un nom comme DateTimeOriginal, ou un "
                               "numéro comme 36867 ou 0x9003).")
                    .arg(analyseur.value(kOptionTag)));
    }
    const bool json = analyseur.isSet(kOptionJson);
    // -H forces the prefix, -h removes it, and without either it appears from two files on. It
    // plays no part in JSON, where each object carries its file.
    const bool avecNom = analyseur.isSet(kOptionAvecNom) ||
                         (fichiers.size() > 1 && !analyseur.isSet(kOptionSansNom));

    // The display rules are read once for all the files.
    const auto regles = std::make_shared<const IniFile>(
        IniFile::FromFile(DossierDonneesChoisi(analyseur).enfant(QString(NomFichierExifIni))));
    int etatLePlusHaut = 0;
    for (const QString& fichier : fichiers) {
        // A new reader for each file, so that no tag of one can show up under the next; only the
        // rules are shared.
        clsEXIF lecteur(regles);
        const LectureExif lecture = LitFichier(lecteur, fichier);
        // Statuses 0, 2 and 1 over three files give 2, whatever their order.
        etatLePlusHaut = std::max(etatLePlusHaut, lecture.statut);
        // Written before the status is tested, so that a file that failed has its JSON line as
        // well as its message on the error stream.
        if (json)
            EcritLigne(terminal.sortie, ObjetExif(fichier, lecture, lecteur, balise));
        if (lecture.statut != 0) {
            // The message contains the file's name, which may hold control characters such as a
            // line break.
            EcritLigne(terminal.erreurs, EchappeControles(lecture.message));
            continue;
        }
        if (json)
            continue;
        // Each value escaped so that it holds to its line.
        const QString debut = avecNom ? EchappeControles(fichier) + u':' : QString();
        // The text stands alone, without the tag's name. A line is written even when the tag is
        // missing, so each file read gives one line, and the absence does not raise the exit code.
        if (balise) {
            QString texte;
            lecteur.MetaInfo(*balise, texte);
            EcritLigne(terminal.sortie, debut + EchappeControles(texte));
            continue;
        }
        // With the prefix, a line reads "photo.jpg:Model: text". The file name, the tag name and
        // the text are escaped separately, and the separators are added afterwards.
        for (const ExifEntry& entree : lecteur.Entries())
            EcritLigne(terminal.sortie, debut + EchappeControles(entree.TagName) +
                                            QStringLiteral(": ") + EchappeControles(entree.Text));
    }
    return etatLePlusHaut;
}

} // namespace kalvimbra
