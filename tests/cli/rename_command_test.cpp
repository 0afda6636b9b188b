// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-cli rename: its options, its exit statuses, its questions and its dry run, on real
// folders.

#include "cli_fixture.h"

#include "cli/command_line.h"
#include "cli/rename_command.h"
#include "common/exif_corpus.h"

#include "common/folder_snapshot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Runs the rename command inside the test process, on a photo folder and a data folder made by
// CliTest, and checks the three things a user can observe: the report on standard output, the
// error stream and the exit status. Tables of cases cover the options, the statuses and the data
// files, while single tests cover shot dates, questions, the dry run, undo and interruption. Most
// tests go through renomme, which supplies both folders; those that need other paths call
// LanceCli, and those that need a special error stream build a Terminal themselves. Folder
// snapshots taken before and after show that renaming loses no content.
QString Lignes(const QStringList& lignes) {
    // The last line gets its line break too, and an empty list gives an empty text, which is what
    // a run without a report writes.
    QString texte;
    for (const QString& ligne : lignes)
        texte += ligne + u'\n';
    return texte;
}

// Names that a run with --undo adds to the photo folder. Snapshots leave them out when the photos'
// contents before and after such a run are compared.
const std::set<QByteArray> kFichiersAnnulation = {"Annuler renommage.bat", "Annuler renommage.sh"};

// --- The options, each shown by the report of a run answered Yes ---

struct CasOption {
    const char* nom;
    // Added after --yes, so a case does not have to answer the confirmation itself.
    QStringList options;
    QStringList fichiers; // in the photo folder, content = name, unless a photo date is given
    // In the order of the renames, which need not be the order in which the files were created:
    // b.jpg is written before a.jpg in the first case, yet a.jpg comes first here.
    QStringList rapport;
};

// GoogleTest looks this up in the type's own namespace. Without it, a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const CasOption& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class OptionRenommage : public CliTest, public ::testing::WithParamInterface<CasOption> {};

TEST_P(OptionRenommage, DonneLeRapportAttendu) {
    const CasOption& cas = GetParam();
    // Each file holds its own name as content, so two files of a case never hold the same bytes.
    for (const QString& fichier : cas.fichiers)
        ecrit(fichier);
    // The snapshot still compares equal after the names have changed, so it rests on contents. A
    // file overwritten by another would make it differ.
    const auto avant = ContenusDuDossier(photos());

    const ExecutionCli execution = renomme(QStringList{QStringLiteral("--yes")} + cas.options);

    EXPECT_EQ(execution.sortie, Lignes(cas.rapport));
    // Any warning, question or usage error would show up here, so the options of these cases must
    // be accepted silently.
    EXPECT_EQ(execution.erreurs, QString());
    EXPECT_EQ(execution.code, 0);
    EXPECT_EQ(ContenusDuDossier(photos()), avant);
}

// Numbers count the files kept by the filter: b.txt is left out, so c.TIFF is 2. The width follows
// the last number used: ten files give 01 to 10, and two files from 99 give 099 and 100. A
// companion shares its photo's number, so a.xmp becomes k1 and b.jpg still gets k2. Replacement
// applies to the template's own text as well, as Photo becoming Image shows. A photo without a
// date shows 1 January 2000 at midnight, and a shift of one hour back leaves that as it is.
INSTANTIATE_TEST_SUITE_P(
    Cli, OptionRenommage,
    ::testing::Values(
        CasOption{"ModeleParDefautLePremierDeModelesDat",
                  {},
                  {"b.jpg", "a.jpg"},
                  {"a.jpg -> Photo 1.JPG", "b.jpg -> Photo 2.JPG"}},
        CasOption{"ModeleCourt", {"-t", "<Nom>-<Num>"}, {"a.jpg"}, {"a.jpg -> a-1.JPG"}},
        CasOption{
            "ModeleLongAvecEgal", {"--template=<Num> <Nom>"}, {"a.jpg"}, {"a.jpg -> 1 a.JPG"}},
        CasOption{"FiltreParDefautSansCachesNiAutresTypes",
                  {},
                  {"a.jpg", "b.txt", "c.TIFF", ".cache.jpg", "d.raw"},
                  {"a.jpg -> Photo 1.JPG", "c.TIFF -> Photo 2.TIFF", "d.raw -> Photo 3.RAW"}},
        CasOption{"FiltreDonneCasseIgnoree",
                  {"-f", "*.png;*.GIF"},
                  {"a.jpg", "b.png", "c.gif"},
                  {"b.png -> Photo 1.PNG", "c.gif -> Photo 2.GIF"}},
        CasOption{"EnleveLesAccents",
                  {"--strip-accents", "-t", "Été <Num>"},
                  {"a.jpg"},
                  {"a.jpg -> ete 1.JPG"}},
        CasOption{
            "RemplaceLesEspaces", {"--replace-spaces", "_"}, {"a.jpg"}, {"a.jpg -> Photo_1.JPG"}},
        CasOption{"RemplaceLesEspacesParRien",
                  {"--replace-spaces", ""},
                  {"a.jpg"},
                  {"a.jpg -> Photo1.JPG"}},
        CasOption{"RemplaceUnTexte",
                  {"--replace", "Photo", "--by", "Image"},
                  {"a.jpg"},
                  {"a.jpg -> Image 1.JPG"}},
        CasOption{
            "RemplaceUnTexteParRienSansBy", {"--replace", "Photo "}, {"a.jpg"}, {"a.jpg -> 1.JPG"}},
        CasOption{"RemplacementSensibleALaCasse",
                  {"--replace", "photo", "--by", "Image"},
                  {"a.jpg"},
                  {"a.jpg -> Photo 1.JPG"}},
        CasOption{"TriParNomExplicite",
                  {"-s", "name", "-t", "<Num><Nom>"},
                  {"b.jpg", "a.jpg"},
                  {"a.jpg -> 1a.JPG", "b.jpg -> 2b.JPG"}},
        CasOption{"NumeroSurDeuxChiffres",
                  {"-t", "<Num>"},
                  {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.jpg", "i.jpg",
                   "j.jpg"},
                  {"a.jpg -> 01.JPG", "b.jpg -> 02.JPG", "c.jpg -> 03.JPG", "d.jpg -> 04.JPG",
                   "e.jpg -> 05.JPG", "f.jpg -> 06.JPG", "g.jpg -> 07.JPG", "h.jpg -> 08.JPG",
                   "i.jpg -> 09.JPG", "j.jpg -> 10.JPG"}},
        CasOption{
            "VariableDuDossier", {"-t", "<Dossier> <Num>"}, {"a.jpg"}, {"a.jpg -> photos 1.JPG"}},
        CasOption{"SansExtension", {"-f", "*", "-t", "<Num>"}, {"LISEZMOI"}, {"LISEZMOI -> 1"}},
        CasOption{"PremierNumero",
                  {"--start", "99", "-t", "<Num>"},
                  {"a.jpg", "b.jpg"},
                  {"a.jpg -> 099.JPG", "b.jpg -> 100.JPG"}},
        CasOption{"ExtensionEnMinuscules",
                  {"--extension", "lower", "-t", "<Num>"},
                  {"a.JPG"},
                  {"a.JPG -> 1.jpg"}},
        CasOption{"ExtensionTelleQuelle",
                  {"--extension=keep", "-t", "<Num>"},
                  {"a.JpG"},
                  {"a.JpG -> 1.JpG"}},
        CasOption{"SansDateDepuisLeNom",
                  {"--undated", "name", "-t", "<DateCliche> <HeureCliche>"},
                  {"IMG_20180725_163423.jpg"},
                  {"IMG_20180725_163423.jpg -> 2018-07-25 16h34.JPG"}},
        // The sidecar that the filter leaves out follows its photo; the option keeps it out.
        CasOption{"LesFichiersAssociesSuivent",
                  {"-t", "k<Num>"},
                  {"a.jpg", "a.xmp", "b.jpg"},
                  {"a.jpg -> k1.JPG", "a.xmp -> k1.XMP", "b.jpg -> k2.JPG"}},
        CasOption{"SansLesFichiersAssocies",
                  {"--no-companions", "-t", "k<Num>"},
                  {"a.jpg", "a.xmp", "b.jpg"},
                  {"a.jpg -> k1.JPG", "b.jpg -> k2.JPG"}},
        CasOption{"DecalageSansDateNeChangeRien",
                  {"--shift", "-01:00", "-t", "<DateCliche> <HeureCliche>"},
                  {"a.jpg"},
                  {"a.jpg -> 2000-01-01 00h00.JPG"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// By name the order would be a, b, c; by shot date it is the reverse, so a sort that fell back on
// names could not pass.
TEST_F(CliTest, TriParDateDeClicheNumeroteDansLOrdreDesPrisesDeVue) {
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:12:25 18:30:00"));
    ecrit(QStringLiteral("b.jpg"), PhotoPriseLe("2003:11:29 07:55:00"));
    // The default date is older than both photos' dates, which puts this file first and gives it
    // number 1.
    ecrit(QStringLiteral("c.gif")); // no shot date: 1 January 2000

    const ExecutionCli execution =
        renomme({QStringLiteral("-y"), QStringLiteral("-s"), QStringLiteral("shot"),
                 QStringLiteral("-t"), QStringLiteral("<Num> <DateCliche> <HeureCliche>")});

    EXPECT_EQ(execution.sortie,
              Lignes({"c.gif -> 1 2000-01-01 00h00.GIF", "b.jpg -> 2 2003-11-29 07h55.JPG",
                      "a.jpg -> 3 2003-12-25 18h30.JPG"}));
    EXPECT_EQ(execution.code, 0);
}

// The shot dates that real photos hold past the first 4096 bytes, in DateTimeOriginal alone, and
// in .jpeg and .jpe files; the dry run gives them as the run does.
TEST_F(CliTest, DatesDeClicheAuDelaDe4096OctetsOriginalesEtJpeg) {
    // Each file puts its date in a different place or under a different tag, so one failing name
    // in the report points to one way of reading.
    ecrit(QStringLiteral("a.jpg"), JpegExifApresApp13("2003:11:29 07:55:00"));
    ecrit(QStringLiteral("b.JPEG"), JpegSousIfdApresMakerNote("2004:01:02 03:04:05"));
    ecrit(QStringLiteral("c.jpe"), JpegDateApresMakerNote("2005:06:07 08:09:10"));
    // Also the case in Motorola byte order, where the most significant byte comes first.
    ecrit(QStringLiteral("d.jpg"), JpegExifApresApp13("2006:07:08 09:10:11", Ordre::Motorola,
                                                      /*originale=*/true));

    // The filter is given in full because .jpeg and .jpe are what this test is about. There is no
    // --yes: the empty error stream expected below shows that a dry run asks nothing.
    const ExecutionCli execution =
        renomme({QStringLiteral("-n"), QStringLiteral("-f"), QStringLiteral("*.jpg;*.jpeg;*.jpe"),
                 QStringLiteral("-t"), QStringLiteral("<DateCliche> <HeureCliche>")});

    // The template shows hours and minutes, so the seconds are dropped: 07:55:00 gives 07h55.
    // Extensions go to capitals but keep their length, .jpe becoming .JPE.
    EXPECT_EQ(execution.sortie,
              Lignes({"a.jpg -> 2003-11-29 07h55.JPG", "b.JPEG -> 2004-01-02 03h04.JPEG",
                      "c.jpe -> 2005-06-07 08h09.JPE", "d.jpg -> 2006-07-08 09h10.JPG"}));
    EXPECT_EQ(execution.erreurs, QString());
}

TEST_F(CliTest, LaDateDeClicheSuitLesReglesDExifIniDuDossierDeDonnees) {
    QFile ini(donnees() + QStringLiteral("/exif.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Under the tag's section, the left side is the date as the photo holds it and the right side
    // is the date to use instead.
    ini.write("[DateTimeDigitized]\r\n2003:11:29 07:55:00=2004:01:02 03:04:05\r\n");
    // Closing flushes the buffered rule to disk; the run opens the file by its own means and would
    // otherwise find it empty.
    ini.close();
    // Exactly the date on the left side of the rule, so the new name shows whether the rule was
    // applied.
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:11:29 07:55:00"));

    const ExecutionCli execution = renomme(
        {QStringLiteral("-y"), QStringLiteral("-t"), QStringLiteral("<DateCliche> <HeureCliche>")});

    EXPECT_EQ(execution.sortie, QStringLiteral("a.jpg -> 2004-01-02 03h04.JPG\n"));
}

TEST_F(CliTest, UneDateDeClicheImpossibleEstSignaleeSansArreterLeRenommage) {
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:13:45 10:00:00"));
    ecrit(QStringLiteral("b.jpg"), PhotoPriseLe("2003:11:29 07:55:00"));

    // The shot date is needed twice here, once to sort and once for the name, which gives the bad
    // date two chances to be reported.
    const QStringList options = {QStringLiteral("-y"), QStringLiteral("-s"), QStringLiteral("shot"),
                                 QStringLiteral("-t"), QStringLiteral("<Num> <DateCliche>")};
    // The dry run has to come first: the real run renames a.jpg, and the message quotes the path
    // with the old name.
    const ExecutionCli simulation = renomme(options + QStringList{QStringLiteral("-n")});
    const ExecutionCli execution = renomme(options);

    // The dry run says what the run says, on the same streams.
    EXPECT_EQ(simulation.erreurs, execution.erreurs);
    // Equal streams also mean that the simulation numbers the photos as the run does, with the bad
    // date in the same place.
    EXPECT_EQ(simulation.sortie, execution.sortie);
    const QString message = QStringLiteral("Kalvimbra n'a pas réussi à convertir la date de la "
                                           "photo %1 qui est '2003:13:45 10:00:00'.\n")
                                .arg(dansPhotos(QStringLiteral("a.jpg")));
    // Once, for the sort key: the new name does not show it again.
    EXPECT_EQ(execution.erreurs, message);
    // The unusable date falls back to 1 January 2000, so a.jpg sorts before b.jpg and takes number
    // 1.
    EXPECT_EQ(execution.sortie, Lignes({"a.jpg -> 1 2000-01-01.JPG", "b.jpg -> 2 2003-11-29.JPG"}));
    // A bad date is a warning: both files got their new names, so the status stays 0.
    EXPECT_EQ(execution.code, 0);
}

// --- Exit statuses ---

// The judgement, then what would make the template precise.
const QString kPasAssezPrecis = QStringLiteral(
    "Renommage pas assez précis\n"
    "Pour que chaque fichier ait un nom à lui, le modèle doit contenir un numéro, l'ancien nom,\n"
    "ou la date et l'heure à la seconde (« kalvimbra-cli variables » liste les variables).\n");

// A usage error's line, then where the help is.
QString ErreurDUsage(const char* ligne) {
    // The second line is the same for each usage error, so a case gives the first one alone. The
    // text goes through fromUtf8 because of its accents and quotation marks.
    return QString::fromUtf8(ligne) +
           QStringLiteral("\n« kalvimbra-cli rename --help » décrit la commande et ses options.\n");
}

// One run, described by the folder it starts from and by what it must leave on the error stream
// and as a status.
struct CasSortie {
    const char* nom;
    QStringList options;
    // Files that must exist before the run. Most cases need just one, since an empty list would
    // end the run for a different reason.
    QStringList fichiers;
    QStringList dossiers; // sub-folders of the photo folder, which take names too
    // 0 when every file has the name the template gives, 1 when some file kept its own, 2 when the
    // run was refused before any file was handled.
    int code;
    QString erreurs; // the exact error stream; "*" for "not checked"
};

void PrintTo(const CasSortie& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class CodeDeSortie : public CliTest, public ::testing::WithParamInterface<CasSortie> {};

TEST_P(CodeDeSortie, DitCeQuiEstArrive) {
    const CasSortie& cas = GetParam();
    // Files and folders are made first, then the snapshot is taken, so a difference can come from
    // the run alone.
    for (const QString& fichier : cas.fichiers)
        ecrit(fichier);
    for (const QString& dossier : cas.dossiers)
        ASSERT_TRUE(QDir(photos()).mkdir(dossier));
    const auto avant = ContenusDuDossier(photos());

    // No --yes is added here: a case gives it or leaves it out, which is what SansOuiNiTerminal
    // relies on.
    const ExecutionCli execution = renomme(cas.options);

    EXPECT_EQ(execution.code, cas.code) << execution.erreurs.toStdString();
    // The marker skips the text and not the status, which is checked in every case.
    if (cas.erreurs != QStringLiteral("*")) {
        EXPECT_EQ(execution.erreurs, cas.erreurs);
    }
    // Holds for refused runs as well as for those that rename, whether or not a name was already
    // taken.
    EXPECT_EQ(ContenusDuDossier(photos()), avant);
}

// In UnNomPris the folder 1.JPG holds the name meant for a.jpg, so that file keeps its own and the
// status is 1. NomRefuse turns the P of Photo into a/b, and a slash cannot be part of a file name.
// In DeuxDossiers the dot is a second folder next to the one renomme supplies. The value -1 after
// --start is taken as its argument and then refused, not read as another option. An unknown
// variable is named on the error stream but does not stop the run.
INSTANTIATE_TEST_SUITE_P(
    Cli, CodeDeSortie,
    ::testing::Values(
        CasSortie{"ListeVide",
                  {"-y", "-f", "*.jpg"},
                  {"a.txt"},
                  {},
                  2,
                  "Aucun fichier du dossier ne correspond au filtre « *.jpg ».\n"},
        CasSortie{"TousRenommes", {"-y"}, {"a.jpg", "b.jpg"}, {}, 0, ""},
        CasSortie{"DejaSelonLeModele", {"-y", "-t", "<Nom>"}, {"a.jpg"}, {}, 0, ""},
        CasSortie{"UnNomPris", {"-y", "-t", "<Num>"}, {"a.jpg", "b.jpg"}, {"1.JPG"}, 1, ""},
        // A sidecar the filter leaves out follows its photo: every file has its new name.
        CasSortie{"FichierAssocieRenommeAvecSaPhoto",
                  {"-y", "-t", "<Num>"},
                  {"a.jpg", "a.xmp", "b.jpg"},
                  {},
                  0,
                  ""},
        CasSortie{"NomDUnFichierAssociePris",
                  {"-y", "-t", "<Num>"},
                  {"a.jpg", "a.xmp", "b.jpg"},
                  {"1.XMP"},
                  1,
                  ""},
        CasSortie{"NomRefuse", {"-y", "--replace", "P", "--by", "a/b"}, {"a.jpg"}, {}, 1, ""},
        CasSortie{"PasAssezPrecis", {"-y", "-t", "fixe"}, {"a.jpg"}, {}, 2, kPasAssezPrecis},
        CasSortie{"DateSansHeurePasAssezPrecis",
                  {"-y", "-t", "<DateCliche>"},
                  {"a.jpg"},
                  {},
                  2,
                  kPasAssezPrecis},
        CasSortie{"ModeleVide", {"-y", "-t", ""}, {"a.jpg"}, {}, 2, kPasAssezPrecis},
        CasSortie{"TriInconnu",
                  {"-y", "-s", "date"},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage("Tri inconnu : « date » (name, shot ou creation).")},
        CasSortie{"HeureDeVideosLocale", {"-y", "--video-time", "local"}, {"a.jpg"}, {}, 0, ""},
        CasSortie{"HeureDeVideosInconnue",
                  {"-y", "--video-time", "UTC"},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage("Heure des vidéos inconnue : « UTC » (utc ou local).")},
        CasSortie{"OptionInconnue",
                  {"-y", "--frobnicate"},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage("Option inconnue : « --frobnicate ».")},
        CasSortie{"BySansReplace",
                  {"-y", "--by", "x"},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage("L'option --by va avec --replace.")},
        CasSortie{"DeuxDossiers",
                  {"-y", "."},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage("Un seul dossier à la fois.")},
        CasSortie{"SansOuiNiTerminal", {}, {"a.jpg"}, {}, 2, "*"},
        CasSortie{"VariableInconnueNommeeSansArreter",
                  {"-y", "-t", "<Num> <Numero> <x>"},
                  {"a.jpg"},
                  {},
                  0,
                  "Variables inconnues : <Numero>, <x>\n"},
        CasSortie{"SansDateGardeSonNom",
                  {"-y", "--undated", "keep", "-t", "<DateCliche> <HeureCliche>"},
                  {"a.jpg"},
                  {},
                  1,
                  ""},
        CasSortie{"PremierNumeroInvalide",
                  {"-y", "--start", "-1"},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage(
                      "Premier numéro invalide : « -1 » (un nombre entier de 0 à 999999999999).")},
        CasSortie{"ExtensionInconnue",
                  {"-y", "--extension", "UPPER"},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage("Extension inconnue : « UPPER » (upper, lower ou keep).")},
        CasSortie{"SansDateInconnu",
                  {"-y", "--undated", "1970"},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage("Choix inconnu pour --undated : « 1970 » (2000, name ou keep).")},
        CasSortie{
            "DecalageInvalide",
            {"-y", "--shift", "1h"},
            {"a.jpg"},
            {},
            2,
            ErreurDUsage("Décalage invalide : « 1h » (±HH:MM ou ±HH:MM:SS, par exemple -01:00).")},
        CasSortie{"ModeleDecaleSansDecalage",
                  {"-y", "--shift-model", "K-1"},
                  {"a.jpg"},
                  {},
                  2,
                  ErreurDUsage("L'option --shift-model va avec --shift.")}),
    [](const auto& info) { return std::string(info.param.nom); });

// The exit status of a run from what it did, whatever stopped it.
struct CasCode {
    const char* nom;
    // False when the renaming never began, for instance after a refusal.
    bool lance;
    // True when the run was stopped before its end. By itself this does not settle the status: the
    // two stopped cases below expect 1 and 2.
    bool interrompu;
    // One outcome for each file of the run, in order; empty when nothing was launched.
    std::vector<IssueFichier> issues;
    // The number of files listed, given apart from the result: when nothing was launched, 0 files
    // listed gives status 0 and 2 files listed gives status 2.
    std::size_t listes;
    int code;
};

void PrintTo(const CasCode& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class CodeDuResultat : public ::testing::TestWithParam<CasCode> {};

TEST_P(CodeDuResultat, SelonCeQuiAEteFait) {
    // The result is filled in by hand, which reaches combinations that would be hard to bring
    // about on a disk, such as a stop before the first file.
    ResultatRenommage resultat;
    resultat.lance = GetParam().lance;
    resultat.interrompu = GetParam().interrompu;
    // All entries carry the same name and no new one, because the cases differ by outcome and not
    // by name.
    for (const IssueFichier issue : GetParam().issues)
        resultat.fichiers.push_back({NomNatif::depuisTexte(QStringLiteral("a.jpg")), {}, issue});
    EXPECT_EQ(CodeSortieRenommage(resultat, GetParam().listes), GetParam().code);
}

using enum IssueFichier;
// A file already named as the template wants counts as done, so Renomme with DejaSelonModele gives
// 0. One file that keeps its name because another has it gives 1. A stop gives 1 when a file was
// renamed before it, and 2 when both are still NonTraite.
INSTANTIATE_TEST_SUITE_P(
    Cli, CodeDuResultat,
    ::testing::Values(
        CasCode{"RienALister", false, false, {}, 0, 0}, CasCode{"PasLance", false, false, {}, 2, 2},
        CasCode{"TousRenommes", true, false, {Renomme, DejaSelonModele}, 2, 0},
        CasCode{"UnGardeSonNom", true, false, {Renomme, ExisteDeja}, 2, 1},
        CasCode{"ArreteApresUnFichier", true, true, {Renomme, NonTraite}, 2, 1},
        // The undo files refused by a folder that cannot be written, at the first rename.
        CasCode{"ArreteAvantLePremier", true, true, {NonTraite, NonTraite}, 2, 2}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(CliTest, SansDossierEstUneErreurDUtilisation) {
    // Calls LanceCli directly, because renomme would add the photo folder whose absence is tested.
    const ExecutionCli execution = LanceCli({QStringLiteral("rename"), QStringLiteral("-y")});
    EXPECT_EQ(execution.code, 2);
    // Compares the beginning, since more text may follow this first line.
    EXPECT_TRUE(execution.erreurs.startsWith(QStringLiteral("Le dossier des photos manque.\n")));
}

TEST_F(CliTest, UnDossierInexistantEstSignale) {
    // Below an existing folder, so the last part of the path alone is missing.
    const QString absent = photos() + QStringLiteral("/absent");
    // The data folder is valid, so the error can concern nothing but the photo folder.
    const ExecutionCli execution = LanceCli({QStringLiteral("rename"), QStringLiteral("-y"),
                                             QStringLiteral("--data-dir"), donnees(), absent});
    EXPECT_EQ(execution.code, 2);
    EXPECT_EQ(execution.erreurs, QStringLiteral("Dossier %1 inexistant !\n").arg(absent));
}

TEST_F(CliTest, UnDossierRelatifSePrendDansLeDossierCourant) {
    ecrit(QStringLiteral("a.jpg"));
    // The current folder belongs to the whole process, so it is kept here to be put back after the
    // run.
    const QString ancien = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(donnees()));
    // Both paths are relative to the data folder: the dot is that folder itself, and ../photos is
    // its neighbour.
    const ExecutionCli execution =
        LanceCli({QStringLiteral("rename"), QStringLiteral("-y"), QStringLiteral("--data-dir"),
                  QStringLiteral("."), QStringLiteral("../photos")});
    // Put back before the checks, so that later tests do not start in the data folder, whatever
    // these checks give.
    QDir::setCurrent(ancien);
    EXPECT_EQ(execution.sortie, QStringLiteral("a.jpg -> Photo 1.JPG\n"));
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("Photo 1.JPG"))));
}

// --- The data files, checked as the window checks them at start-up ---

struct CasDonnees {
    const char* nom;
    // Removed from the data folder before the run. The files not listed stay, so one absence can
    // be tested at a time.
    QStringList absents;
    const char* signale; // the one message
};

void PrintTo(const CasDonnees& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class FichierDeDonneesManquant : public CliTest,
                                 public ::testing::WithParamInterface<CasDonnees> {};

TEST_P(FichierDeDonneesManquant, ArreteAvantToutAvecLeMessageDeLaFenetre) {
    // The fixture provides both files. A failed removal must end the test, since the run would
    // otherwise succeed and the failure would point to the wrong place.
    for (const QString& absent : GetParam().absents)
        ASSERT_TRUE(QFile::remove(donnees() + u'/' + absent));
    ecrit(QStringLiteral("a.jpg"));

    // The template comes from -t, so the run has no need of the first one in Modeles.dat; its
    // absence stops the run all the same.
    const ExecutionCli execution =
        renomme({QStringLiteral("-y"), QStringLiteral("-t"), QStringLiteral("<Num>")});

    EXPECT_EQ(execution.code, 2);
    // The whole stream is compared, so a second message about the other file would fail the test.
    EXPECT_EQ(execution.erreurs, QStringLiteral("Fichier %1/%2 inexistant !\n")
                                     .arg(donnees(), QLatin1String(GetParam().signale)));
    EXPECT_EQ(execution.sortie, QString());
    // The run stopped before renaming: the photo still has its old name.
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
}

// With both files absent, Modeles.dat alone is named: the check stops at the first file it misses.
INSTANTIATE_TEST_SUITE_P(Cli, FichierDeDonneesManquant,
                         ::testing::Values(CasDonnees{"Modeles", {"Modeles.dat"}, "Modeles.dat"},
                                           CasDonnees{
                                               "Parametres", {"Parametres.dat"}, "Parametres.dat"},
                                           CasDonnees{"LesDeuxModelesDAbord",
                                                      {"Modeles.dat", "Parametres.dat"},
                                                      "Modeles.dat"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Modeles.dat is there but is no file: the check lets it pass, and reading the first template
// says why it cannot.
TEST_F(CliTest, ModelesDatIllisibleDonneLaRaisonDeSaLecture) {
    const QString chemin = donnees() + QStringLiteral("/Modeles.dat");
    // The file has to go first, or mkdir could not take its name.
    ASSERT_TRUE(QFile::remove(chemin));
    ASSERT_TRUE(QDir().mkdir(chemin));
    ecrit(QStringLiteral("a.jpg"));

    // No -t here: the template must come from Modeles.dat, which is what makes the program try to
    // read it.
    const ExecutionCli execution = renomme({QStringLiteral("-y")});

    EXPECT_EQ(execution.code, 2);
    // The reason is part of the message, which sets this case apart from the one where the file
    // does not exist.
    EXPECT_EQ(execution.erreurs,
              QStringLiteral("Impossible de lire le fichier %1 : c'est un dossier\n").arg(chemin));
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
}

// --- Questions ---

TEST_F(CliTest, LaConfirmationSeDemandeAuTerminal) {
    ecrit(QStringLiteral("a.jpg"));
    // The last two arguments are what is typed and whether the input is a terminal. The capital O
    // checks that the answer's case does not matter.
    const ExecutionCli execution = renomme({}, "O\n", true);
    // The question ends with a space and no line break, because the answer is typed on the same
    // line.
    EXPECT_EQ(execution.erreurs,
              QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ? (o/n) "));
    EXPECT_EQ(execution.sortie, QStringLiteral("a.jpg -> Photo 1.JPG\n"));
    EXPECT_EQ(execution.code, 0);
}

TEST_F(CliTest, UneReponseNonNeRenommeRien) {
    ecrit(QStringLiteral("a.jpg"));
    // A plain no, a word that merely begins like oui, and an input that ends without an answer:
    // none of the three may count as consent.
    for (const QByteArray& reponse : {QByteArray("n\n"), QByteArray("ouais\n"), QByteArray()}) {
        // The folder can serve all three rounds because a refusal leaves a.jpg in place.
        const ExecutionCli execution = renomme({}, reponse, true);
        EXPECT_EQ(execution.code, 2) << reponse.constData();
        EXPECT_EQ(execution.sortie, QString());
        // Compares the end, as the question stands before this sentence on the same stream.
        EXPECT_TRUE(execution.erreurs.endsWith(QStringLiteral("Aucun fichier n'a été renommé.\n")))
            << execution.erreurs.toStdString();
    }
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
}

// The shell expands "rename *.jpg" into the files: the message says how to name a folder's files.
TEST_F(CliTest, DesFichiersAuLieuDUnDossierDisentQuoiFaire) {
    ecrit(QStringLiteral("a.jpg"));
    ecrit(QStringLiteral("b.jpg"));
    // The advice is the same for one file and for several, so each check below adds just its own
    // first sentence. The apostrophes in it keep the shell from expanding the pattern.
    const QString conseil = QStringLiteral(
        "\nPour ne renommer que certains fichiers d'un dossier, donnez le dossier et un filtre\n"
        "entre apostrophes : kalvimbra-cli rename -f '*.jpg' DOSSIER\n"
        "« kalvimbra-cli rename --help » décrit la commande et ses options.\n");
    // Already holds --yes, so that no question can mix with the messages compared.
    const QStringList debut{QStringLiteral("rename"), QStringLiteral("--data-dir"), donnees(),
                            QStringLiteral("-y")};
    const ExecutionCli deux =
        LanceCli(debut + QStringList{dansPhotos("a.jpg"), dansPhotos("b.jpg")});
    // With several files the message gives their number and hints at the shell, since a typed
    // pattern arrives as separate arguments.
    EXPECT_EQ(deux.erreurs, QStringLiteral("kalvimbra-cli rename prend un dossier : 2 fichiers ont "
                                           "été donnés (le shell a-t-il développé un motif comme "
                                           "*.jpg ?).") +
                                conseil);
    EXPECT_EQ(deux.code, 2);
    // A single file can be named in full, so this message quotes its path instead of a count.
    const ExecutionCli un = LanceCli(debut + QStringList{dansPhotos("a.jpg")});
    EXPECT_EQ(un.erreurs,
              QStringLiteral("kalvimbra-cli rename prend un dossier : %1 est un fichier.")
                      .arg(dansPhotos("a.jpg")) +
                  conseil);
    EXPECT_EQ(un.code, 2);
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
    // Two folders stay "one at a time".
    ASSERT_TRUE(QDir(photos()).mkdir(QStringLiteral("x")));
    // The kind of the arguments decides: two existing folders get the message about one folder at
    // a time, not the advice about patterns.
    EXPECT_TRUE(LanceCli(debut + QStringList{photos(), dansPhotos("x")})
                    .erreurs.startsWith(QStringLiteral("Un seul dossier à la fois.\n")));
}

TEST_F(CliTest, SansTerminalLaQuestionVautNonSansLireLEntree) {
    ecrit(QStringLiteral("a.jpg"));
    // The input holds a yes on purpose. As it is not a terminal, that yes must not be taken for an
    // answer.
    const ExecutionCli execution = renomme({}, "o\n", false);
    EXPECT_EQ(execution.code, 2);
    // Not one byte is consumed, so data piped to the program for another purpose is left alone.
    EXPECT_EQ(execution.octetsLusEnEntree, 0);
    // The refusal is written after the question as if it had been typed, so a log shows which
    // answer was assumed.
    EXPECT_TRUE(execution.erreurs.startsWith(
        QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ? (o/n) n\n")));
    // The stream also names the option that lets a script go ahead without a terminal.
    EXPECT_TRUE(execution.erreurs.contains(QStringLiteral("--yes")));
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
}

TEST_F(CliTest, UnModelePasAssezPrecisArreteAvantLaQuestion) {
    ecrit(QStringLiteral("a.jpg"));
    const ExecutionCli execution =
        renomme({QStringLiteral("-t"), QStringLiteral("<HeureCliche>")}, "o\n", true);
    EXPECT_EQ(execution.code, 2);
    // The exact text holds no question: the judgement on the template comes first.
    EXPECT_EQ(execution.erreurs, kPasAssezPrecis);
    // Confirms the order from the other side, as the waiting answer was never read.
    EXPECT_EQ(execution.octetsLusEnEntree, 0);
}

TEST_F(CliTest, UnFichierDAnnulationExistantNEstEcraseQueSurOui) {
    ecrit(QStringLiteral("a.jpg"));
    // The content is one that the program would not write, so an overwritten file can be told from
    // one left alone.
    ecrit(QStringLiteral("Annuler renommage.bat"), "ancien");

    // Two answers for two questions: yes to the renaming, no to overwriting the undo file. The
    // second cancels the whole run, not just the undo.
    const ExecutionCli refus = renomme({QStringLiteral("--undo")}, "o\nn\n", true);
    EXPECT_EQ(refus.code, 2);
    // The typed answers are not part of this stream, which is why each question is followed
    // directly by the next text.
    EXPECT_EQ(refus.erreurs,
              QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ? (o/n) "
                             "Le fichier permettant d'annuler le renommage existe déjà.\n"
                             "Si vous l'écrasez, le renommage précédent ne pourra plus être "
                             "annulé.\n"
                             "Souhaitez-vous l'écraser ? (o/n) Aucun fichier n'a été renommé.\n"));
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
    QFile ancien(dansPhotos(QStringLiteral("Annuler renommage.bat")));
    ASSERT_TRUE(ancien.open(QIODevice::ReadOnly));
    // The old content is intact, so the file was not emptied before the question was answered.
    EXPECT_EQ(ancien.readAll(), QByteArray("ancien"));
    // Closed so that the same object can be opened again after the second run and read from the
    // start.
    ancien.close();

    // --yes answers both questions, the one about overwriting included.
    const ExecutionCli accord = renomme({QStringLiteral("--undo"), QStringLiteral("--yes")});
    EXPECT_EQ(accord.code, 0);
    EXPECT_EQ(accord.sortie, QStringLiteral("a.jpg -> Photo 1.JPG\n"));
    EXPECT_FALSE(accord.erreurs.contains(QStringLiteral("Souhaitez-vous")));
    ASSERT_TRUE(ancien.open(QIODevice::ReadOnly));
    // The beginning of a Windows batch file, with its CR LF line ending, in place of the old
    // content.
    EXPECT_TRUE(ancien.readAll().startsWith("echo off\r\n"));
}

// --- Dry run and undo ---

// 2.jpg frees its name before a.jpg takes it; the sub-folder 3.JPG keeps b.jpg from its name.
TEST_F(CliTest, LaSimulationAfficheExactementCeQueFaitLeRenommage) {
    // Numbered in name order: 2.jpg is 1, a.jpg is 2 and b.jpg is 3.
    for (const char* nom : {"2.jpg", "a.jpg", "b.jpg"})
        ecrit(QString::fromLatin1(nom));
    ASSERT_TRUE(QDir(photos()).mkdir(QStringLiteral("3.JPG")));
    const QStringList options = {QStringLiteral("-t"), QStringLiteral("<Num>"),
                                 QStringLiteral("--undo"), QStringLiteral("--yes")};
    // Two snapshots for two purposes: the state must be unchanged after the dry run, while after
    // the real run the contents alone must be the same.
    const auto etatInitial = EtatDossier(photos());
    const auto contenusInitiaux = ContenusDuDossier(photos());

    const ExecutionCli simulation = renomme(options + QStringList{QStringLiteral("--dry-run")});
    // Checked between the two runs, as the real one changes the folder. It also covers the undo
    // files, which --dry-run must not create although --undo is given.
    EXPECT_EQ(EtatDossier(photos()), etatInitial);
    const ExecutionCli reel = renomme(options);

    // The refused file has no arrow line: the report gives the name that was taken, without its
    // extension.
    EXPECT_EQ(simulation.sortie, Lignes({"2.jpg -> 1.JPG", "a.jpg -> 2.JPG", "3 existe déjà !"}));
    EXPECT_EQ(simulation.sortie, reel.sortie);
    // One file out of three keeps its name, and the simulation already gives the status that the
    // run will give.
    EXPECT_EQ(simulation.code, 1);
    EXPECT_EQ(reel.code, 1);
    // The two undo files are new since the first snapshot and are left out of the comparison.
    EXPECT_EQ(ContenusDuDossier(photos(), kFichiersAnnulation), contenusInitiaux);
}

// What a new user does: a dry run, the real run by shot date with the undo option, then the
// POSIX script, started as the closing message says, which puts every name back.
TEST_F(CliTest, RenommageParDateDeClicheAnnuleParLeScript) {
    ecrit(QStringLiteral("IMG_0001.jpg"), PhotoPriseLe("2004:07:14 22:05:10"));
    ecrit(QStringLiteral("IMG_0002.JPG"), PhotoPriseLe("2003:11:29 07:55:00"));
    // The apostrophe, the dollar sign and the backquotes each mean something to a shell, so the
    // script has to quote this name to give it back exactly.
    ecrit(QStringLiteral("l'été $HOME `x`.jpg"), PhotoPriseLe("2003:12:01 15:50:00"));
    // Begins with a dash, so a command in the script could take it for an option.
    ecrit(QStringLiteral("-n.jpg"), PhotoPriseLe("2005:01:01 00:00:01"));
    const auto etatInitial = EtatDossier(photos());
    const QStringList options = {
        QStringLiteral("-s"),     QStringLiteral("shot"),
        QStringLiteral("-t"),     QStringLiteral("<DateCliche> <HeureCliche>"),
        QStringLiteral("--undo"), QStringLiteral("--yes")};

    const ExecutionCli simulation = renomme(options + QStringList{QStringLiteral("-n")});
    const ExecutionCli reel = renomme(options);

    // Ordered by shot date, from November 2003 to January 2005. The template has no number: the
    // names differ because the minutes do.
    const QString rapport = Lignes(
        {"IMG_0002.JPG -> 2003-11-29 07h55.JPG", "l'été $HOME `x`.jpg -> 2003-12-01 15h50.JPG",
         "IMG_0001.jpg -> 2004-07-14 22h05.JPG", "-n.jpg -> 2005-01-01 00h00.JPG"});
    EXPECT_EQ(simulation.sortie, rapport);
    // The dry run says nothing about undo files, since it creates none.
    EXPECT_EQ(simulation.erreurs, QString());
    EXPECT_EQ(reel.sortie, rapport);
    EXPECT_EQ(reel.code, 0);
    const QString script = dansPhotos(QStringLiteral("Annuler renommage.sh"));
    // The script's path stands between apostrophes because the file name contains a space.
    EXPECT_EQ(
        reel.erreurs,
        QStringLiteral("Deux fichiers permettant d'annuler le renommage ont été créés dans le "
                       "répertoire des photos.\nSur ce système, lancez '%1' ; sous Windows, "
                       "Annuler renommage.bat.\n")
            .arg(script));
    ASSERT_TRUE(QFile::exists(script));
    ASSERT_TRUE(QFile::exists(dansPhotos(QStringLiteral("Annuler renommage.bat"))));

    // The command is taken from the message itself. Adding 7 skips the word lancez and its space.
    const qsizetype debut = reel.erreurs.indexOf(QStringLiteral("lancez ")) + 7;
    // Stops one character before the semicolon, to drop the space in front of it. The apostrophes
    // stay, as they are part of the command.
    const QString commande = reel.erreurs.mid(debut, reel.erreurs.indexOf(u';') - 1 - debut);
    const QString shell = this->shell();
    ASSERT_FALSE(shell.isEmpty());
    QProcess sh;
    sh.setWorkingDirectory(QDir::rootPath()); // the script goes to its own folder
    // Passed through -c so that the shell reads the apostrophes, as it would if a user pasted the
    // command.
    sh.start(shell, {QStringLiteral("-c"), commande});
    // Answers the script's pause. The channel is then closed, so a further read would find the end
    // of the input instead of waiting.
    sh.write("\n");
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    // Compared with the state from before both runs, so the odd names must come back character for
    // character.
    EXPECT_EQ(EtatDossier(photos()), etatInitial);
}

// --- A run stopped by Ctrl-C ---

// An error stream that raises SIGINT, as Ctrl-C would, when a text passes through it.
class ErreursQuiInterrompent : public QBuffer {
public:
    explicit ErreursQuiInterrompent(QString declencheur) : declencheur_(std::move(declencheur)) {}

protected:
    qint64 writeData(const char* octets, qint64 taille) override {
        // The search covers one write at a time: a trigger text split over two writes would not be
        // found. The bytes are decoded first because the trigger has accents.
        if (QString::fromUtf8(octets, taille).contains(declencheur_))
            std::raise(SIGINT);
        // raise returns once the signal has been handled in this thread, so the message is still
        // written in full after the interruption.
        return QBuffer::writeData(octets, taille);
    }

private:
    // A piece of a message, chosen to fix the moment of the stop at one given file, with no timing
    // involved.
    QString declencheur_;
};

TEST_F(CliTest, UnArretParCtrlCSeDitSurLaSortieDErreur) {
    // With no sort by shot date, this date is read when the file's new name is made, so the stop
    // falls during the first rename and not before it.
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:13:45 10:00:00")); // its message stops
    ecrit(QStringLiteral("b.jpg"));
    ecrit(QStringLiteral("c.jpg"));
    QBuffer entree;
    QBuffer sortie;
    // A fixed part of the message is enough; the path and the date around it may vary.
    ErreursQuiInterrompent erreurs(QStringLiteral("n'a pas réussi à convertir la date"));
    entree.open(QIODevice::ReadOnly);
    sortie.open(QIODevice::WriteOnly);
    erreurs.open(QIODevice::WriteOnly);
    // Built by hand because the error stream has to be the one that raises the signal.
    Terminal terminal{entree, sortie, erreurs, false};

    const int code = LanceKalvimbraCli({QStringLiteral("kalvimbra-cli"), QStringLiteral("rename"),
                                        QStringLiteral("-y"), QStringLiteral("-t"),
                                        QStringLiteral("<Num> <DateCliche>"),
                                        QStringLiteral("--data-dir"), donnees(), photos()},
                                       terminal);

    // The file being handled is finished and reported, with the default date in its name. The stop
    // takes effect before the next file.
    EXPECT_EQ(QString::fromUtf8(sortie.data()), Lignes({"a.jpg -> 1 2000-01-01.JPG"}));
    // Two of the three files are left, b.jpg and c.jpg, which matches the single report line.
    EXPECT_TRUE(QString::fromUtf8(erreurs.data())
                    .endsWith(QStringLiteral("Renommage arrêté : 2 fichiers non traités.\n")))
        << erreurs.data().constData();
    // Status 1 and not 2, because one file was renamed before the stop.
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("b.jpg"))));
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("c.jpg"))));
}

// With the undo files, the stop says how to put the names back; the command it gives does.
TEST_F(CliTest, UnArretAvecAnnulationDitCommentRendreLesNoms) {
    // The same bad date as in the test before, so that a.jpg is renamed and the run stops with
    // b.jpg still to do.
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:13:45 10:00:00"));
    ecrit(QStringLiteral("b.jpg"));
    QBuffer entree;
    QBuffer sortie;
    ErreursQuiInterrompent erreurs(QStringLiteral("n'a pas réussi à convertir la date"));
    entree.open(QIODevice::ReadOnly);
    sortie.open(QIODevice::WriteOnly);
    erreurs.open(QIODevice::WriteOnly);
    Terminal terminal{entree, sortie, erreurs, false};

    LanceKalvimbraCli({QStringLiteral("kalvimbra-cli"), QStringLiteral("rename"),
                       QStringLiteral("-y"), QStringLiteral("--undo"), QStringLiteral("-t"),
                       QStringLiteral("<Num> <DateCliche>"), QStringLiteral("--data-dir"),
                       donnees(), photos()},
                      terminal);

    // The message gives the resolved path. If the test folder is reached through a symbolic link,
    // photos() as it stands would not match.
    const QString dossier = QFileInfo(photos()).canonicalFilePath();
    EXPECT_TRUE(QString::fromUtf8(erreurs.data())
                    .endsWith(QStringLiteral("Pour rendre leurs noms aux fichiers déjà renommés : "
                                             "kalvimbra-cli undo %1\n")
                                  .arg(dossier)))
        << erreurs.data().constData();
    // Makes sure that a.jpg really lost its name; without this, the last check would pass even if
    // the undo did nothing.
    EXPECT_FALSE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
    // A second command in the same process, after the signal: the earlier stop must not carry over
    // into it.
    EXPECT_EQ(LanceCli({QStringLiteral("undo"), dossier}).code, 0);
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
}

} // namespace
} // namespace kalvimbra::test
