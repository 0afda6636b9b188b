// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rename_command.h"

#include "cli/command_line.h"
#include "cli/rename_json.h"
#include "engine/naming_options.h"
#include "engine/renaming.h"
#include "engine/undo_script.h"
#include "support/file_system.h"
#include "support/files.h"
#include "support/folder_listing.h"
#include "support/program_folder.h"

#include <algorithm>
#include <optional>

namespace kalvimbra {

namespace {

// Runs the rename command: it turns the command line into one DemandeRenommage, hands it to
// RenommeFichiers and turns the result into messages and an exit code. DescriptionRenommer
// declares the options, and the helpers read them back from the parser by the same names. Usage
// errors come first, then the data files, the template's judgement and the folder's listing; a
// failure at one of these steps ends the command before the run. During the run,
// ProgressionAvecRapport writes the report to standard output, while messages and questions go to
// the error stream.
const QString kCeQuiRendPrecis = QStringLiteral(
    "Pour que chaque fichier ait un nom à lui, le modèle doit contenir un numéro, l'ancien nom,\n"
    "ou la date et l'heure à la seconde (« kalvimbra-cli variables » liste les variables).");

// The arguments were files rather than their folder (a pattern the shell expanded, say).
QString MessageFichiersDonnes(const QStringList& positionnels) {
    // A single path is echoed, with its control characters escaped for the terminal; several are
    // only counted, so a pattern that became 200 names gives one short sentence and not 200 names.
    const QString debut =
        positionnels.size() == 1
            ? QStringLiteral("%1 est un fichier.").arg(EchappeControles(positionnels.first()))
            : QStringLiteral("%1 fichiers ont été donnés (le shell a-t-il développé un motif "
                             "comme *.jpg ?).")
                  .arg(positionnels.size());
    return QStringLiteral("kalvimbra-cli rename prend un dossier : ") + debut +
           QStringLiteral("\nPour ne renommer que certains fichiers d'un dossier, donnez le "
                          "dossier et un filtre\nentre apostrophes : kalvimbra-cli rename -f "
                          "'*.jpg' DOSSIER");
}

// An empty `valeur` makes a plain flag, to be read with isSet(); a non-empty one makes the option
// take a value and names that value in the help.
QCommandLineOption Option(const QStringList& noms, const QString& description,
                          const QString& valeur = {}) {
    return QCommandLineOption(noms, description, valeur);
}

// The sort words in the window's order, the default first, each followed by `suite` of its order
// and joined as "a, b ou c" (`virgule` between the first ones, `ou` before the last).
template <class Suite>
QString ListeDesTris(const QString& virgule, const QString& ou, Suite suite) {
    QString liste;
    for (std::size_t index = 0; index < kOrdresTri.size(); ++index) {
        // With three words, index 1 gets `virgule` (2 < 3) and index 2 gets `ou` (3 < 3 is false):
        // "a, b ou c". With two words only `ou` is used, and a single word gets no separator.
        if (index > 0)
            liste += index + 1 < kOrdresTri.size() ? virgule : ou;
        liste += QString::fromUtf16(kOrdresTri[index].motCli) + suite(kOrdresTri[index], index);
    }
    return liste;
}

// "par défaut" goes to the entry at index 0, because CommandeRenommer takes kOrdresTri.front()
// when --sort is absent. Reordering the table therefore changes the default and this text
// together.
QString AideTri() {
    const auto description = [](const OrdreTri& ordre, std::size_t index) {
        return QStringLiteral(" (") + QString::fromUtf16(ordre.aideCli) +
               (index == 0 ? QStringLiteral(", par défaut)") : QStringLiteral(")"));
    };
    return QStringLiteral("Le tri avant la numérotation : ") +
           ListeDesTris(QStringLiteral(",\n"), QStringLiteral(" ou\n"), description) + u'.';
}

// "<debut>a (…, par défaut), b (…) ou c (…)." for the words of a table of choices.
template <class Valeur, std::size_t N>
QString AideChoix(const QString& debut, const std::array<ChoixOption<Valeur>, N>& table) {
    QString texte = debut;
    for (std::size_t index = 0; index < N; ++index) {
        if (index > 0)
            texte += index + 1 < N ? QStringLiteral(",\n") : QStringLiteral(" ou\n");
        // The first entry is shown as the default, but LitOptionsNommage leaves the setting
        // untouched when the option is absent. The table's first value and the initial value in
        // ReglagesModele must therefore stay the same, or the help would announce a default that
        // isn't applied.
        texte += QString::fromUtf16(table[index].motCli) + QStringLiteral(" (") +
                 QString::fromUtf16(table[index].aideCli) +
                 (index == 0 ? QStringLiteral(", par défaut)") : QStringLiteral(")"));
    }
    return texte + u'.';
}

// The bare words for the error on an unknown sort: the suffix is empty, so only the separators
// stand between them.
QString MotsDesTris() {
    return ListeDesTris(QStringLiteral(", "), QStringLiteral(" ou "),
                        [](const OrdreTri&, std::size_t) { return QString(); });
}

// The two words are written out here and in the error message of CommandeRenommer, not drawn from
// kHeuresFilm. A change to that table, or to its first entry, which is the default, has to be
// carried over to both texts.
QString AideHeureFilm() {
    return QStringLiteral("L'heure que donne l'en-tête des vidéos : utc (temps universel,\n"
                          "montré à l'heure de l'ordinateur, par défaut) ou local (l'heure\n"
                          "locale de la caméra, gardée telle quelle).");
}

// The template given with -t, or the first one of Modeles.dat, as the window starts with it.
std::optional<QString> ModeleChoisi(const QCommandLineParser& analyseur,
                                    const CheminNatif& cheminModeles, Terminal& terminal) {
    // A template given with -t wins, even an empty one, and Modeles.dat is then not read here.
    if (analyseur.isSet(QStringLiteral("template")))
        return analyseur.value(QStringLiteral("template"));
    const std::optional<QStringList> modeles = LitFichierDonnees(cheminModeles, terminal);
    if (!modeles)
        return std::nullopt;
    // value(0) gives an empty string when the list has no entry, so nullopt stands only for a file
    // that couldn't be read. An empty template goes on to ModeleAssezPrecis like any other.
    return modeles->value(0);
}

// The naming options beside the template, or the usage error of the first one that is wrong.
std::optional<QString> LitOptionsNommage(const QCommandLineParser& analyseur,
                                         ReglagesModele& reglages) {
    // Here nullopt means success and a text means failure. `reglages` is filled as the options are
    // read, so after an error it may hold the earlier ones; the caller then gives it up. An absent
    // option leaves its field at the value it came with.
    if (analyseur.isSet(QStringLiteral("start"))) {
        const QString texte = analyseur.value(QStringLiteral("start"));
        bool ok = false;
        // toLongLong clears `ok` for an empty text, for letters and for a number too large for 64
        // bits. It accepts a leading plus sign, hence the separate test on the text: "007" gives
        // 7, while "+7", "-1" and "1000000000000" are refused.
        const qint64 premier = texte.toLongLong(&ok);
        // A running number stays below 10^15, where its digits are still exact.
        if (!ok || premier < 0 || premier > 999'999'999'999 || texte.startsWith(u'+'))
            return QStringLiteral("Premier numéro invalide : « %1 » (un nombre entier de 0 à "
                                  "999999999999).")
                .arg(texte);
        reglages.PremierNumero = premier;
    }
    if (analyseur.isSet(QStringLiteral("extension"))) {
        const QString mot = analyseur.value(QStringLiteral("extension"));
        const std::optional<CasseExtension> casse = ValeurDuMotCli(kChoixExtension, mot);
        // Both texts go into a single arg() call, which fills the markers in one pass. With two
        // chained calls, a word typed as "%2" would itself be replaced by the list of choices.
        if (!casse)
            return QStringLiteral("Extension inconnue : « %1 » (%2).")
                .arg(mot, MotsCli(kChoixExtension));
        reglages.Extension = *casse;
    }
    if (analyseur.isSet(QStringLiteral("undated"))) {
        const QString mot = analyseur.value(QStringLiteral("undated"));
        const std::optional<PhotosSansDate> choix = ValeurDuMotCli(kChoixSansDate, mot);
        if (!choix)
            return QStringLiteral("Choix inconnu pour --undated : « %1 » (%2).")
                .arg(mot, MotsCli(kChoixSansDate));
        reglages.SansDate = *choix;
    }
    if (analyseur.isSet(QStringLiteral("shift"))) {
        const QString texte = analyseur.value(QStringLiteral("shift"));
        const std::optional<qint64> decalage = DecalageDepuisTexte(texte);
        // The test is on the optional and not on the number in it, so a shift of zero counts as a
        // valid one.
        if (!decalage)
            return QStringLiteral("Décalage invalide : « %1 » (±HH:MM ou ±HH:MM:SS, par exemple "
                                  "-01:00).")
                .arg(texte);
        reglages.DecalageCliche = *decalage;
    }
    if (analyseur.isSet(QStringLiteral("shift-model"))) {
        // The camera model only narrows a shift, so alone it would have no effect; it is refused
        // rather than ignored. The other way round is allowed: --shift without a model leaves
        // ModeleDecale as it was.
        if (!analyseur.isSet(QStringLiteral("shift")))
            return QStringLiteral("L'option --shift-model va avec --shift.");
        reglages.ModeleDecale = analyseur.value(QStringLiteral("shift-model"));
    }
    return std::nullopt;
}

// The template and its text options over `optionsNommage`, the naming options already read.
ReglagesModele ReglagesDesOptions(const QCommandLineParser& analyseur,
                                  const ReglagesModele& optionsNommage, const QString& modele,
                                  const QString& dossier, const CheminNatif& cheminParametres) {
    // Works on a copy, so the numbering, extension and date options already checked are kept and
    // only the fields below are written over them.
    ReglagesModele reglages = optionsNommage;
    reglages.Modele = modele;
    reglages.SansAccent = analyseur.isSet(QStringLiteral("strip-accents"));
    reglages.SansEspa = analyseur.isSet(QStringLiteral("replace-spaces"));
    // isSet() tells an absent option from one given with an empty text, which is allowed and asks
    // for spaces to be replaced by nothing. Without the option, RempEspa keeps its initial value.
    if (reglages.SansEspa)
        reglages.RempEspa = analyseur.value(QStringLiteral("replace-spaces"));
    reglages.RemplTexte = analyseur.isSet(QStringLiteral("replace"));
    // The parser gives an empty string for an option that wasn't set. So --replace without --by
    // leaves TextRempla2 empty, which is the "rien" that the help announces.
    reglages.TextRempla1 = analyseur.value(QStringLiteral("replace"));
    reglages.TextRempla2 = analyseur.value(QStringLiteral("by"));
    reglages.Dossier = dossier;
    reglages.CheminParametres = cheminParametres;
    return reglages;
}

// The judgement of the window's rename button: the template applied to the example file, whose
// facts stand for any file.
bool ModeleAssezPrecis(const CatalogueLu& catalogue, const ReglagesModele& reglages,
                       Terminal& terminal) {
    // A catalogue that couldn't be read is turned into a failed name, so it takes the same way out
    // as a template that can't be applied. Past the ok() test the catalogue pointer is therefore
    // known to be set, which the search for unknown variables below relies on.
    const NomGenere exemple =
        catalogue.catalogue ? NomFichierGenere(*catalogue.catalogue, reglages, FaitsExemple())
                            : NomGenere::Echec(ErreurNom::CatalogueIllisible, catalogue.erreur);
    if (!exemple.ok()) {
        EcritLigne(terminal.erreurs, exemple.erreur);
        return false;
    }
    // No return here: the unknown variables are still to be named, since a mistyped one may be why
    // the name isn't precise enough. The refusal comes with the last line.
    if (!exemple.assezPrecis) {
        EcritLigne(terminal.erreurs, QString::fromUtf8(TextePasAssezPrecis));
        EcritLigne(terminal.erreurs, kCeQuiRendPrecis);
    }
    // Named, and the run goes on: the text stays in the names, as the window would make them.
    if (const QString inconnues =
            TexteVariablesInconnues(VariablesInconnues(*catalogue.catalogue, reglages.Modele));
        !inconnues.isEmpty())
        EcritLigne(terminal.erreurs, EchappeControles(inconnues));
    return exemple.assezPrecis;
}

// The folder's files as the window's list shows them; nullopt (after a message) when the folder
// cannot be listed.
std::optional<std::vector<NomNatif>> FichiersDuDossier(const CheminNatif& dossier,
                                                       const QString& filtre, Terminal& terminal) {
    // VerifieDossierPhotos is given the terminal for its own message, so nothing is added here
    // when it refuses the folder.
    if (!VerifieDossierPhotos(dossier, terminal))
        return std::nullopt;
    // `lu` keeps a folder that couldn't be read apart from one where no file matches. The second
    // is returned as an empty list, and CommandeRenommer words that message itself.
    bool lu = false;
    QString raison;
    std::vector<NomNatif> fichiers = ListeFichiers(dossier, filtre, &lu, &raison);
    if (!lu) {
        EcritLigne(
            terminal.erreurs,
            QStringLiteral("Impossible de lire le dossier %1 : %2.").arg(dossier.texte(), raison));
        return std::nullopt;
    }
    return fichiers;
}

} // namespace

// The parser knows the options through this description, while the code below asks for them by
// name in plain strings. A name changed here must be changed there too: Qt answers isSet() with
// false for an option it doesn't know, with just a warning.
DescriptionCommande DescriptionRenommer() {
    DescriptionCommande commande;
    commande.nom = QStringLiteral("rename");
    commande.syntaxe = QStringLiteral("[options] DOSSIER");
    commande.description = QStringLiteral(
        "Renomme d'après le modèle les fichiers du dossier qui correspondent au filtre, comme le\n"
        "bouton « Renommer les fichiers ! » de la fenêtre. Le rapport (une ligne par fichier) va "
        "sur\n"
        "la sortie standard, les messages et les questions sur la sortie d'erreur.\n"
        "Code de sortie : 0 si chaque fichier a son nouveau nom, 1 si l'un d'eux a gardé le sien,\n"
        "2 si rien n'a été fait.");
    commande.options = {
        Option({QStringLiteral("t"), QStringLiteral("template")},
               QStringLiteral("Le modèle de nom (par défaut : le premier de Modeles.dat)."),
               QStringLiteral("MODELE")),
        Option({QStringLiteral("f"), QStringLiteral("filter")},
               QStringLiteral("Les fichiers à renommer, motifs séparés par « ; », casse ignorée\n"
                              "(par défaut : %1).")
                   .arg(FiltreParDefaut),
               QStringLiteral("MOTIFS")),
        Option({QStringLiteral("s"), QStringLiteral("sort")}, AideTri(), QStringLiteral("TRI")),
        Option({QStringLiteral("video-time")}, AideHeureFilm(), QStringLiteral("HEURE")),
        Option({QStringLiteral("strip-accents")}, QStringLiteral("Enlever les accents.")),
        Option({QStringLiteral("replace-spaces")},
               QStringLiteral("Remplacer les espaces par TEXTE (qui peut être vide)."),
               QStringLiteral("TEXTE")),
        Option({QStringLiteral("replace")},
               QStringLiteral("Remplacer TEXTE (casse comprise) par celui de --by."),
               QStringLiteral("TEXTE")),
        Option({QStringLiteral("by")},
               QStringLiteral("Le texte qui remplace celui de --replace (par défaut : rien)."),
               QStringLiteral("TEXTE")),
        Option({QStringLiteral("start")},
               QStringLiteral("Le premier numéro (par défaut : 1) ; les numéros gardent autant de\n"
                              "chiffres que le dernier."),
               QStringLiteral("N")),
        Option({QStringLiteral("extension")},
               AideChoix(QStringLiteral("L'extension des nouveaux "
                                        "noms : "),
                         kChoixExtension),
               QStringLiteral("CASSE")),
        Option({QStringLiteral("undated")},
               AideChoix(QStringLiteral("Une photo sans date de prise de vue prend :\n"),
                         kChoixSansDate),
               QStringLiteral("CHOIX")),
        Option({QStringLiteral("shift")},
               QStringLiteral("Décaler l'heure de prise de vue de ±HH:MM[:SS] (par exemple\n"
                              "-01:00 ou +00:02:30), dans les noms comme dans le tri."),
               QStringLiteral("DECALAGE")),
        Option({QStringLiteral("shift-model")},
               QStringLiteral("Ne décaler que les photos de cet appareil (balise EXIF Model,\n"
                              "casse ignorée)."),
               QStringLiteral("MODELE")),
        Option({QStringLiteral("undo")},
               QStringLiteral("Écrire dans le dossier les fichiers qui permettent d'annuler le\n"
                              "renommage (« Annuler renommage.bat », et « Annuler renommage.sh »\n"
                              "hors de Windows).")),
        Option({QStringLiteral("no-companions")},
               QStringLiteral("Ne renommer que les fichiers listés, chacun avec son numéro : sans\n"
                              "les fichiers associés de même nom (RAW et JPG, XMP, vidéo Live\n"
                              "Photo…), qui suivent sinon leur photo.")),
        Option({QStringLiteral("n"), QStringLiteral("dry-run")},
               QStringLiteral("Afficher le rapport que donnerait le renommage, sans rien renommer\n"
                              "ni écrire : mêmes lignes et mêmes messages sur les dates de\n"
                              "cliché, sans question ni fichier d'annulation.")),
        Option({QStringLiteral("y"), QStringLiteral("yes")},
               QStringLiteral("Répondre oui à toutes les questions (la confirmation, l'écrasement\n"
                              "d'un fichier d'annulation existant).")),
        Option({QStringLiteral("json")},
               QStringLiteral("Au lieu du rapport, une ligne JSON par fichier : ancien et nouveau\n"
                              "nom, issue, date de prise de vue et sa source (voir le manuel).")),
        OptionDossierDonnees(QStringLiteral("Modeles.dat, Parametres.dat et exif.ini")),
        OptionAide(),
    };
    commande.arguments = {{QStringLiteral("DOSSIER"), QStringLiteral("Le dossier des photos.")}};
    return commande;
}

int CodeSortieRenommage(const ResultatRenommage& resultat, std::size_t nombreFichiersListes) {
    // Tested first, because all_of is true on an empty list and the tests below would not tell
    // this case apart. CommandeRenommer returns before this point when its filter matches nothing,
    // so there an empty selection gives SortieRienFait.
    if (nombreFichiersListes == 0)
        return SortieReussie;
    // A run that never started, for example after a question answered no, has changed nothing
    // whatever else the result holds.
    if (!resultat.lance)
        return SortieRienFait;
    // Stopped before its first file (an undo file that the folder refuses, a stop at once):
    // nothing was done either.
    if (resultat.interrompu &&
        std::all_of(resultat.fichiers.begin(), resultat.fichiers.end(),
                    [](const auto& fichier) { return fichier.issue == IssueFichier::NonTraite; }))
        return SortieRienFait;
    // The result holds a line for every listed file and for each file associated that followed
    // one: more lines than listed files where companions came along.
    const bool tousRenommes =
        resultat.fichiers.size() >= nombreFichiersListes &&
        std::all_of(resultat.fichiers.begin(), resultat.fichiers.end(), [](const auto& fichier) {
            // A file that already bears its name counts as a success. With 3 listed files and one
            // companion, 4 lines all renamed or already named give SortieReussie; one name already
            // taken gives SortiePartielle, and so do only 2 lines for the 3 files.
            return fichier.issue == IssueFichier::Renomme ||
                   fichier.issue == IssueFichier::DejaSelonModele;
        });
    return tousRenommes ? SortieReussie : SortiePartielle;
}

namespace {

// Each report line goes out as the run adds it, so that a run stopped or killed has shown the
// files it did; the line of a stop follows the last file, before the run's closing message.
// With --json (`demandeJson`), the report is the files' JSON lines, written when they are
// processed.
class ProgressionAvecRapport : public ProgressionTerminal {
public:
    // A null `demandeJson` selects the text report. The terminal and the request are kept by
    // reference and by pointer, so both must outlive this object; CommandeRenommer declares its
    // request first for that reason.
    ProgressionAvecRapport(Terminal& terminal, const DemandeRenommage* demandeJson)
        : ProgressionTerminal(terminal), terminal_(terminal), demandeJson_(demandeJson) {}

    void ligneRapport(const QString& texte) override {
        // With --json the text lines are dropped, so that standard output carries nothing but JSON
        // objects; fichiersTraites writes those.
        if (demandeJson_)
            return;
        // The progress line is on the error stream. It has to go only when standard output is a
        // terminal too, where both would share a row; with the report sent to a file or a pipe it
        // can stay up.
        if (terminal_.sortieInteractive)
            ligne().efface();
        // A file name may hold a line feed or other control characters. Escaping them keeps the
        // report at one line per file and keeps them from acting on the terminal.
        EcritLigne(terminal_.sortie, EchappeControles(texte));
    }
    // A dry run's message goes where the run's own would: the error stream.
    void messageSimulation(const QString& message) override {
        ligne().efface();
        EcritLigne(terminal_.erreurs, message);
    }
    void fichiersTraites(const ResultatRenommage& resultat) override {
        ligne().efface(); // a run stopped early leaves it up
        // CommandeRenommer calls this once more after the run, to cover a run that ended without
        // doing so. `ecrit_` then keeps the JSON lines and the stop message from being written
        // twice, while the progress line is still erased each time.
        if (ecrit_)
            return;
        ecrit_ = true;
        if (demandeJson_)
            for (const QString& ligneJson : LignesJsonRenommage(*demandeJson_, resultat))
                EcritLigne(terminal_.sortie, ligneJson);
        // An empty text means that there is no stop to tell. The line goes to the error stream, so
        // it doesn't mix with the JSON objects on standard output.
        if (const QString arret = LigneArret(resultat); !arret.isEmpty())
            EcritLigne(terminal_.erreurs, arret);
    }

private:
    Terminal& terminal_;
    const DemandeRenommage* demandeJson_;
    bool ecrit_ = false;
};

} // namespace

// The wording and values of the command line are judged before the data files are looked at, so a
// typing mistake is reported as such even where those files are missing.
int CommandeRenommer(const QStringList& arguments, Terminal& terminal) {
    const DescriptionCommande commande = DescriptionRenommer();
    QCommandLineParser analyseur;
    // A value here means that the command line is already dealt with, and it is the exit code to
    // return; otherwise `analyseur` is ready to be read.
    if (const std::optional<int> fin = AnalyseOuAide(analyseur, commande, arguments, terminal))
        return *fin;
    const QStringList positionnels = analyseur.positionalArguments();
    if (positionnels.isEmpty())
        return ErreurUtilisation(terminal, commande.nom,
                                 QStringLiteral("Le dossier des photos manque."));
    // This test comes before the one on the number of arguments: a pattern expanded by the shell
    // gives many files, and "un seul dossier" would not tell the user what happened. A path that
    // isn't an existing file passes here and is left to FichiersDuDossier.
    const bool fichiersDonnes =
        std::any_of(positionnels.begin(), positionnels.end(), [](const QString& argument) {
            return GenreDuChemin(CheminAbsolu(argument)) == GenreChemin::Fichier;
        });
    if (fichiersDonnes)
        return ErreurUtilisation(terminal, commande.nom, MessageFichiersDonnes(positionnels));
    if (positionnels.size() > 1)
        return ErreurUtilisation(terminal, commande.nom,
                                 QStringLiteral("Un seul dossier à la fois."));
    const QString nomTri = analyseur.value(QStringLiteral("sort"));
    // The word is looked up only if --sort was given, so `--sort ""` is looked up as a word, while
    // an absent option takes the first order of the table. The video time below follows the same
    // scheme.
    const std::optional<TriFichiers> tri =
        analyseur.isSet(QStringLiteral("sort")) ? TriDuMotCli(nomTri) : kOrdresTri.front().tri;
    if (!tri)
        return ErreurUtilisation(
            terminal, commande.nom,
            QStringLiteral("Tri inconnu : « %1 » (%2).").arg(nomTri, MotsDesTris()));
    const QString motHeure = analyseur.value(QStringLiteral("video-time"));
    const std::optional<HeureFilm> heureFilm = analyseur.isSet(QStringLiteral("video-time"))
                                                   ? HeureFilmDuMot(motHeure)
                                                   : kHeuresFilm.front().heure;
    if (!heureFilm)
        return ErreurUtilisation(
            terminal, commande.nom,
            QStringLiteral("Heure des vidéos inconnue : « %1 » (utc ou local).").arg(motHeure));
    // Without --replace there is no text to look for, so --by alone is refused instead of being
    // dropped silently.
    if (analyseur.isSet(QStringLiteral("by")) && !analyseur.isSet(QStringLiteral("replace")))
        return ErreurUtilisation(terminal, commande.nom,
                                 QStringLiteral("L'option --by va avec --replace."));
    ReglagesModele optionsNommage;
    if (const std::optional<QString> erreur = LitOptionsNommage(analyseur, optionsNommage))
        return ErreurUtilisation(terminal, commande.nom, *erreur);

    // The window's start-up checks, in its order.
    const CheminNatif donnees = DossierDonneesChoisi(analyseur);
    // Both names are passed whatever the options, so Modeles.dat is part of the check even when -t
    // gives the template.
    if (!VerifieFichiersDonnees(donnees, {NomFichierModeles, NomFichierParametres}, terminal))
        return SortieRienFait;
    const CheminNatif cheminParametres = donnees.enfant(QString(NomFichierParametres));
    const std::optional<QString> modele =
        ModeleChoisi(analyseur, donnees.enfant(QString(NomFichierModeles)), terminal);
    if (!modele)
        return SortieRienFait;

    const CheminNatif dossier = DossierDesPhotos(positionnels.first());
    DemandeRenommage demande;
    demande.reglages =
        ReglagesDesOptions(analyseur, optionsNommage, *modele, dossier.texte(), cheminParametres);
    // Set after the assignment above, which replaces the whole settings object and would wipe out
    // an earlier value.
    demande.reglages.heureFilm = *heureFilm;
    // The command reads the catalogue once: for this judgement and for the run.
    const CatalogueLu catalogue = LitCatalogue(cheminParametres);
    // The settings must be complete by now, as the example name is made from them. Judging the
    // template before the folder is listed means that an imprecise one is refused whatever the
    // folder holds.
    if (!ModeleAssezPrecis(catalogue, demande.reglages, terminal))
        return SortieRienFait;
    // Set for certain here: without a catalogue, ModeleAssezPrecis has returned false.
    demande.catalogue = catalogue.catalogue;

    // A filter given as an empty text is passed on as it is; only an absent option brings in
    // FiltreParDefaut.
    const QString filtre = analyseur.isSet(QStringLiteral("filter"))
                               ? analyseur.value(QStringLiteral("filter"))
                               : QString(FiltreParDefaut);
    std::optional<std::vector<NomNatif>> fichiers = FichiersDuDossier(dossier, filtre, terminal);
    if (!fichiers)
        return SortieRienFait;
    if (fichiers->empty()) {
        EcritLigne(terminal.erreurs,
                   QStringLiteral("Aucun fichier du dossier ne correspond au filtre « %1 ».")
                       .arg(EchappeControles(filtre)));
        return SortieRienFait;
    }

    demande.dossier = dossier;
    // The list is moved out, so `fichiers` must not be read after this; the count for the exit
    // code comes from `demande.fichiers`.
    demande.fichiers = std::move(*fichiers);
    demande.tri = *tri;
    demande.fichierAnnulation = analyseur.isSet(QStringLiteral("undo"));
    demande.fichiersAssocies = !analyseur.isSet(QStringLiteral("no-companions"));
    demande.simulation = analyseur.isSet(QStringLiteral("dry-run"));
    // The report goes out line by line as the run gives it; only --json reads it again at the end.
    demande.gardeRapport = analyseur.isSet(QStringLiteral("json"));
    demande.cheminExifIni = donnees.enfant(QString(NomFichierExifIni));
    const bool ouiATout = analyseur.isSet(QStringLiteral("yes"));
    // Kept under its own name because reponduNon() is asked of it after the run, although the run
    // speaks to it through `dialoguesSurLigne`.
    DialoguesTerminal dialogues(terminal, ouiATout);
    // From here until the function returns, Ctrl-C is noted by the base class instead of ending
    // the program at once, so the closing messages below are still written after a stop.
    ProgressionAvecRapport progression(terminal, analyseur.isSet(QStringLiteral("json")) ? &demande
                                                                                         : nullptr);
    DialoguesSurLigne dialoguesSurLigne(dialogues, progression.ligne());
    const ResultatRenommage resultat =
        RenommeFichiers(demande, dialoguesSurLigne, progression, SystemeFichiersLocal());
    progression.fichiersTraites(resultat);
    // The question that --yes answered without asking: what came of it is said.
    if (ouiATout && resultat.annulationRemplacee)
        EcritLigne(terminal.erreurs, QStringLiteral("Les fichiers d'annulation du renommage "
                                                    "précédent ont été remplacés."));
    // Both conditions are needed. A run can fail to start without any question refused, and a
    // question can be refused in a run that goes on, where this sentence could be false.
    if (!resultat.lance && dialogues.reponduNon())
        EcritLigne(terminal.erreurs, QStringLiteral("Aucun fichier n'a été renommé."));
    // A stopped run: the way back for the files it renamed.
    const bool renommes = std::any_of(
        resultat.fichiers.begin(), resultat.fichiers.end(),
        [](const ResultatFichier& fichier) { return fichier.issue == IssueFichier::Renomme; });
    // The hint is given only if there is something to undo and the means to do it: at least one
    // file renamed, an undo file in the result and POSIX scripts available. The path shown is
    // `dossierDeplace` when the result holds one, otherwise the folder as it was given.
    if (resultat.interrompu && renommes && !resultat.fichierAnnulation.isEmpty() &&
        ScriptPosixDisponible)
        EcritLigne(terminal.erreurs,
                   QStringLiteral("Pour rendre leurs noms aux fichiers déjà renommés : "
                                  "kalvimbra-cli undo %1")
                       .arg(EchappeControles(PourLeShell(
                           (resultat.dossierDeplace.estVide() ? dossier : resultat.dossierDeplace)
                               .texte()))));
    // The number of listed files is passed, not the number of result lines, which companions may
    // raise.
    return CodeSortieRenommage(resultat, demande.fichiers.size());
}

} // namespace kalvimbra
