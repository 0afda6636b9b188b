/*
 * Prints what the EXIF reader finds in each file given, either all its entries or the text of one
 * tag. The arguments are fully checked before the first file is read; after that, a file that
 * cannot be read does not stop the others and shows in the exit status. Values pass through
 * EchappeControles on their way out, so that a control character in a photo does not disturb the
 * lines.
 */
#include "cli/exif_command.h"

#include "cli/command_line.h"
#include "exif/exif_reader.h"
#include "support/ini_file.h"
#include "support/program_folder.h"

#include <algorithm>
#include <memory>

namespace kalvimbra {

// The same description feeds the parser and the help page, so an option added here appears in
// both. CommandeExif looks up "tag" by this spelling.
DescriptionCommande DescriptionExif() {
    DescriptionCommande commande;
    commande.nom = QStringLiteral("exif");
    commande.syntaxe = QStringLiteral("[options] FICHIER...");
    commande.description = QStringLiteral(
        "Affiche les informations EXIF de chaque fichier, une ligne par balise (« Nom: Texte »),\n"
        "avec les règles d'affichage d'exif.ini. Plusieurs fichiers : chacun est précédé d'une\n"
        "ligne « ==> FICHIER <== ».\n"
        "Code de sortie : le plus élevé des états de lecture (0 lu, 1 sans bloc EXIF, 2 échec).");
    commande.options = {
        QCommandLineOption(QStringLiteral("tag"),
                           QStringLiteral("N'afficher que le texte de la balise N (décimal, ou "
                                          "hexadécimal avec 0x),\nune ligne par fichier (« ? » "
                                          "quand elle manque)."),
                           QStringLiteral("N")),
        OptionDossierDonnees(),
        OptionAide(),
    };
    commande.arguments = {{QStringLiteral("FICHIER"), QStringLiteral("Une image à lire.")}};
    return commande;
}

// Reads "271" and "0x10F" as the same number. The prefix is cut off before the base 16 conversion
// and may be written 0X.
std::optional<qint32> NumeroBalise(const QString& texte) {
    bool lu = false;
    qint32 numero = 0;
    if (texte.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        numero = texte.mid(2).toInt(&lu, 16);
    else
        numero = texte.toInt(&lu, 10);
    // toInt accepts a sign and surrounding blanks; a tag number is plain digits.
    const bool chiffresSeuls =
        !texte.isEmpty() && std::none_of(texte.begin(), texte.end(), [](QChar c) {
            // Tested on the whole text, prefix included, so "0x+10F" is refused like "+271".
            return c.isSpace() || c == u'+' || c == u'-';
        });
    // A number can convert well and still be refused: 70000 fits in 32 bits but exceeds 0xFFFF.
    if (!lu || !chiffresSeuls || numero < 0 || numero > 0xFFFF)
        return std::nullopt;
    return numero;
}

int CommandeExif(const QStringList& arguments, Terminal& terminal) {
    const DescriptionCommande commande = DescriptionExif();
    QCommandLineParser analyseur;
    if (const std::optional<int> fin = AnalyseOuAide(analyseur, commande, arguments, terminal))
        return *fin;
    const QStringList fichiers = analyseur.positionalArguments();
    // This status has the value 2, the same number as a read failure.
    if (fichiers.isEmpty())
        return ErreurUtilisation(terminal, commande.nom, QStringLiteral("Aucun fichier à lire."));
    // Stays empty without --tag, which selects the full listing in the loop below.
    std::optional<qint32> balise;
    if (analyseur.isSet(QStringLiteral("tag"))) {
        balise = NumeroBalise(analyseur.value(QStringLiteral("tag")));
        if (!balise)
            return ErreurUtilisation(terminal, commande.nom,
                                     QStringLiteral("Numéro de balise invalide : « %1 ».")
                                         .arg(analyseur.value(QStringLiteral("tag"))));
    }

    // The display rules are read once for all the files.
    const auto regles = std::make_shared<const IniFile>(
        IniFile::FromFile(DossierDonneesChoisi(analyseur) + NomFichierExifIni));
    // Starts at 0 and can only rise: files read with statuses 0, 2 and 1 give 2.
    int etatLePlusHaut = 0;
    for (const QString& fichier : fichiers) {
        // A new reader for each file, so nothing from the previous photo remains; the rules are
        // shared through the pointer.
        clsEXIF lecteur(regles);
        lecteur.setImageFile(CheminAbsolu(fichier));
        etatLePlusHaut = std::max<int>(etatLePlusHaut, lecteur.ReadStatus());
        // One line per file and no header, even with several files or a failed read, so that the
        // lines stay in step with the arguments.
        if (balise) {
            QString texte;
            lecteur.MetaInfo(*balise, texte);
            EcritLigne(terminal.sortie, EchappeControles(texte));
            continue;
        }
        // The header shows the path as the user typed it, not the absolute one given to the
        // reader.
        if (fichiers.size() > 1)
            EcritLigne(terminal.sortie,
                       QStringLiteral("==> %1 <==").arg(EchappeControles(fichier)));
        // ListInfo's lines, each value escaped so that it holds to its line; its messages for a
        // file without EXIF or unreadable as they are.
        if (lecteur.ReadStatus() != 0) {
            EcritLigne(terminal.sortie, lecteur.ListInfo());
            continue;
        }
        for (const ExifEntry& entree : lecteur.Entries())
            EcritLigne(terminal.sortie, EchappeControles(entree.TagName) + QStringLiteral(": ") +
                                            EchappeControles(entree.Text));
    }
    return etatLePlusHaut;
}

} // namespace kalvimbra
