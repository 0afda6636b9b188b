// SPDX-License-Identifier: GPL-3.0-or-later
// The naming options beside the template: the counter's start, the extension's case, photos
// without a shot date (and the date-in-name patterns), the clock shift, the EXIF and sub-second
// variables and the unknown tokens; each through a dry run on an in-memory folder.

#include "engine/batch_rename.h"
#include "engine/date_in_name.h"
#include "engine/naming_options.h"
#include "engine/new_name.h"

#include "common/engine_fixtures.h"
#include "common/exif_builder.h"
#include "common/fake_dialogs.h"
#include "common/fake_file_system.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::ConstructeurExif;
using test::Ifd;

// Files are added, listed and renamed under this same text; a different spelling in one place
// could make the fake folder look empty.
const QString kDossier = QStringLiteral("/photos");

// A catalogue of the tests' own, a line of each new kind among the old ones.
QStringList Lignes() {
    // Fields are separated by tabs: the kind, a label, the token and, for some kinds, a format or
    // an EXIF tag. The EXIF lines cover each way to write the tag: its name, its number in
    // hexadecimal, its name in another case, and a name that is no tag at all.
    return {
        QStringLiteral("NumFichier\tNuméro\t<N>"),
        QStringLiteral("NomFichier\tNom\t<NOM>"),
        QStringLiteral("DateCliché\tDate\t<DC>\tyyyymmdd"),
        QStringLiteral("HeureCliché\tHeure\t<HC>\thhnnss"),
        QStringLiteral("SousSecondesCliché\tCentièmes\t<SS>"),
        QStringLiteral("EXIF\tAppareil\t<APP>\tModel"),
        QStringLiteral("EXIF\tMarque\t<MAR>\t0x010f"),
        QStringLiteral("EXIF\tObjectif\t<OBJ>\tlensmodel"),
        QStringLiteral("EXIF\tAucune\t<RIEN>\tPasUneBalise"),
        QStringLiteral("Doublon\tDoublon\t<D>"),
    };
}

// Tests fill this by position in braces, so a change in the order of the fields changes what each
// of them means without a compile error.
struct Photo {
    QByteArray date;     // DateTimeDigitized, none when empty
    QByteArray modele;   // Model, none when empty
    QByteArray sousSec;  // SubsecTimeOriginal, none when empty
    QByteArray objectif; // LensModel, none when empty
};

// An empty field leaves its tag out of the block instead of writing an empty value. A field with
// text is written as it is, even an impossible date, which lets a test tell "no date" from "a date
// that cannot be".
QByteArray Jpeg(const Photo& photo) {
    ConstructeurExif exif;
    if (!photo.modele.isEmpty())
        exif.ascii(Ifd::Zero, 0x0110, photo.modele);
    // Written for each photo, so even one with all fields empty has an EXIF block. The two spaces
    // at the end must not reach the new names.
    exif.ascii(Ifd::Zero, 0x010F, "Kalvi  "); // padded, as makers do
    if (!photo.date.isEmpty())
        exif.ascii(Ifd::Exif, 0x9004, photo.date);
    if (!photo.sousSec.isEmpty())
        exif.ascii(Ifd::Exif, 0x9291, photo.sousSec);
    if (!photo.objectif.isEmpty())
        exif.ascii(Ifd::Exif, 0xA434, photo.objectif);
    return test::JpegAvecSegment(exif.segment());
}

// A test fills the in-memory folder with ajoute(), then compares the lines of rapport() with the
// names it expects. The folder and dialogs are new for each test, but stay the same between two
// calls of rapport() in one test.
class OptionsDeNommage : public testing::Test {
protected:
    // The default modification date is neither a shot date used by the tests nor the default day
    // of 2000, so it would show at once in a name that took it by mistake.
    void ajoute(const QString& nom, const QByteArray& contenu,
                const QDateTime& modification = QDateTime(QDate(2003, 12, 1), QTime(15, 50))) {
        systeme_.ajouteFichier(kDossier, nom, contenu).modification = modification;
    }

    // The report of a dry run over the folder's files, in name order.
    QStringList rapport(const QString& modele, const ReglagesModele& options = {}) {
        DemandeRenommage demande;
        demande.dossier = CheminNatif::depuisTexte(kDossier);
        demande.fichiers = systeme_.noms(kDossier);
        demande.reglages = options;
        // Set after the options are copied, so a template or a folder put in the options by a test
        // has no effect.
        demande.reglages.Modele = modele;
        demande.reglages.Dossier = kDossier;
        demande.catalogue = test::CatalogueEnMemoire(Lignes());
        // Nothing is renamed, which is why a test can call this several times with other options
        // and find the same files again.
        demande.simulation = true;
        demande.filsLecture = 1;
        SansProgression progression;
        const ResultatRenommage resultat =
            RenommeFichiers(demande, dialogues_, progression, systeme_);
        EXPECT_TRUE(dialogues_.echanges().empty()) << "a dry run shows nothing";
        // Replaced at each call, so a test must look at the messages before it asks for another
        // report.
        messages_ = resultat.messages;
        return resultat.rapport.lignes();
    }

    test::SystemeFichiersFactice systeme_;
    test::DialoguesFactices dialogues_;
    QStringList messages_; // those the last dry run gives
};

// With default options the counter starts at 1, the extension goes to upper case, and a file with
// no shot date takes 2000-01-01 at midnight. The template does not use the model, sub-seconds or
// lens, and they leave no trace.
TEST_F(OptionsDeNommage, ParDefautRienNeChange) {
    ajoute("a.jpg", Jpeg({"2003:11:29 07:55:00", "K-1", "5", "Zoom"}));
    ajoute("b.png", "pas une photo");
    EXPECT_EQ(rapport("<DC> <HC> <N>"),
              QStringList({"a.jpg -> 20031129 075500 1.JPG", "b.png -> 20000101 000000 2.PNG"}));
}

struct CasPremierNumero {
    const char* nom;
    qint64 premier;
    int fichiers;
    QStringList attendus; // the first and the last line
};

// OptionsDeNommage already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class PremierNumero : public OptionsDeNommage,
                      public testing::WithParamInterface<CasPremierNumero> {};

// The width comes from the last number, not from the count of files or the first number. The
// source names are padded to three digits so that their order by name is also their order by
// number.
TEST_P(PremierNumero, NumeroteDepuisLuiLargeurDuDernier) {
    for (int index = 0; index < GetParam().fichiers; ++index)
        ajoute(QStringLiteral("f%1.jpg").arg(index, 3, 10, QChar(u'0')), "x");
    ReglagesModele options;
    options.PremierNumero = GetParam().premier;
    const QStringList lignes = rapport("<N>", options);
    ASSERT_EQ(lignes.size(), GetParam().fichiers);
    // Only the two ends are compared: the first line shows the padding and the last one the number
    // that sets the width.
    EXPECT_EQ(QStringList({lignes.front(), lignes.back()}), GetParam().attendus);
}

// Ten files from 95 end at 104, so the first is 095. Nine from 91 end at 99 and stay at two
// digits. Eleven from 0 end at 10, so zero is written 00.
INSTANTIATE_TEST_SUITE_P(
    Cas, PremierNumero,
    testing::Values(
        CasPremierNumero{"UnCommeAujourdhui", 1, 10, {"f000.jpg -> 01.JPG", "f009.jpg -> 10.JPG"}},
        CasPremierNumero{"CarteSuivante", 95, 10, {"f000.jpg -> 095.JPG", "f009.jpg -> 104.JPG"}},
        CasPremierNumero{
            "DernierSansChiffreDePlus", 91, 9, {"f000.jpg -> 91.JPG", "f008.jpg -> 99.JPG"}},
        CasPremierNumero{"Zero", 0, 11, {"f000.jpg -> 00.JPG", "f010.jpg -> 10.JPG"}}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasExtension {
    const char* nom;
    CasseExtension casse;
    const char* ancien;
    const char* attendu;
};

class Extension : public testing::TestWithParam<CasExtension> {};

// Calls the function directly, with no folder: the base is fixed, and only the old name and the
// case rule vary.
TEST_P(Extension, PriseDeLAncienNom) {
    EXPECT_EQ(NomAvecExtension("Base", QString::fromUtf8(GetParam().ancien), GetParam().casse),
              QString::fromUtf8(GetParam().attendu));
}

// The extension is what follows the last dot, so a.b.JpG gives JpG. A name without a dot adds
// nothing, not even a dot. The change of case also covers accented letters, and a quote at the end
// of the old name is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cas, Extension,
    testing::Values(
        CasExtension{"Majuscules", CasseExtension::Majuscules, "a.Jpeg", "Base.JPEG"},
        CasExtension{"Minuscules", CasseExtension::Minuscules, "a.JPG", "Base.jpg"},
        CasExtension{"TelleQuelle", CasseExtension::TelleQuelle, "a.b.JpG", "Base.JpG"},
        CasExtension{"AccentsMinuscules", CasseExtension::Minuscules, "a.ÉTÉ", "Base.été"},
        CasExtension{"SansPointMajuscules", CasseExtension::Majuscules, "sans", "Base"},
        CasExtension{"SansPointTelleQuelle", CasseExtension::TelleQuelle, "sans", "Base"},
        CasExtension{"GuillemetFinal", CasseExtension::TelleQuelle, "a.jpg\"", "Base.jpg"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The same photo is reported twice to show that the option reaches the whole renaming, not just
// NomAvecExtension(): .Jpg becomes .jpg, then stays .Jpg.
TEST_F(OptionsDeNommage, ExtensionDansLeRapport) {
    ajoute("a.Jpg", Jpeg({"2003:11:29 07:55:00", {}, {}, {}}));
    ReglagesModele options;
    options.Extension = CasseExtension::Minuscules;
    EXPECT_EQ(rapport("<DC>", options), QStringList({"a.Jpg -> 20031129.jpg"}));
    options.Extension = CasseExtension::TelleQuelle;
    EXPECT_EQ(rapport("<DC>", options), QStringList({"a.Jpg -> 20031129.Jpg"}));
}

struct CasDateDansNom {
    const char* nom;
    const char* fichier;
    const char* attendu; // "yyyy-MM-dd HH:mm:ss", empty for none
};

class DateDansLeNom : public testing::TestWithParam<CasDateDansNom> {};

// A refused name gives an empty text, so one comparison covers both outcomes and a wrong date
// shows in full when the test fails.
TEST_P(DateDansLeNom, LueOuRefusee) {
    const std::optional<DateDansNom> date =
        DateEcriteDansNom(QString::fromUtf8(GetParam().fichier));
    const QString lue =
        date ? QDateTime(date->jour, date->heure).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
             : QString();
    EXPECT_EQ(lue, QString::fromUtf8(GetParam().attendu));
}

// Nine digits after the date are a time with milliseconds, which are dropped; ten digits are
// refused, as is a digit stuck before the date. The time's separators must agree, so 12.00-01
// fails. A day alone counts only in the WA form and gives midnight. In the last row month 13
// fails, and the search goes on to the next date in the name.
INSTANTIATE_TEST_SUITE_P(
    Motifs, DateDansLeNom,
    testing::Values(
        CasDateDansNom{"Img", "IMG_20180725_163423", "2018-07-25 16:34:23"},
        CasDateDansNom{"Vid", "VID_20180725_163423", "2018-07-25 16:34:23"},
        CasDateDansNom{"PixelMillisecondes", "PXL_20231001_123456789", "2023-10-01 12:34:56"},
        CasDateDansNom{"PixelAvecSuffixe", "PXL_20231001_123456789.MP", "2023-10-01 12:34:56"},
        CasDateDansNom{"Chiffres", "20190304_120001", "2019-03-04 12:00:01"},
        CasDateDansNom{"CaptureAndroid", "Screenshot_20200101-120000", "2020-01-01 12:00:00"},
        CasDateDansNom{"Capture", "Screenshot_2020-01-01-12-00-00", "2020-01-01 12:00:00"},
        CasDateDansNom{"WhatsApp", "WhatsApp Image 2019-03-04 at 12.00.01", "2019-03-04 12:00:01"},
        CasDateDansNom{"WhatsAppCasse", "whatsapp image 2019-03-04 AT 12.00.01",
                       "2019-03-04 12:00:01"},
        CasDateDansNom{"Points", "2019-03-04 12.00.01", "2019-03-04 12:00:01"},
        CasDateDansNom{"Tirets", "2019-03-04_12-00-01", "2019-03-04 12:00:01"},
        CasDateDansNom{"WhatsAppRecue", "IMG-20190304-WA0001", "2019-03-04 00:00:00"},
        CasDateDansNom{"MoisTreize", "IMG_20181325_163423", ""},
        CasDateDansNom{"TrenteFevrier", "IMG_20190230_120000", ""},
        CasDateDansNom{"HeureImpossible", "IMG_20180725_256100", ""},
        CasDateDansNom{"SeparateursMelanges", "2019-03-04 12.00-01", ""},
        CasDateDansNom{"CompteurPasDate", "00010101_000000", ""},
        CasDateDansNom{"ChiffresCollesAvant", "920180725_163423", ""},
        CasDateDansNom{"ChiffresCollesApres", "20180725_1634231234", ""},
        CasDateDansNom{"DateSansHeure", "2019-03-04 Anniversaire", ""},
        CasDateDansNom{"SansDate", "IMG_0042", ""},
        CasDateDansNom{"PremiereVraieDate", "IMG_20191399_000000 IMG_20180725_163423",
                       "2018-07-25 16:34:23"}),
    [](const auto& info) { return std::string(info.param.nom); });

// One folder goes through the three choices. The first file has a date in its name and another as
// its modification date, the second has only the latter, and z.jpg has a real shot date, which no
// choice may change.
TEST_F(OptionsDeNommage, PhotosSansDate) {
    ajoute("IMG_20180725_163423.jpg", Jpeg({{}, {}, {}, {}}),
           QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)));
    ajoute("sans.png", "png", QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)));
    ajoute("z.jpg", Jpeg({"2003:11:29 07:55:00", {}, {}, {}}));
    ReglagesModele options;
    EXPECT_EQ(rapport("<DC> <HC>", options),
              QStringList({"IMG_20180725_163423.jpg -> 20000101 000000.JPG",
                           "sans.png -> 20000101 000000.PNG", "z.jpg -> 20031129 075500.JPG"}));
    // The name's date wins over the modification date: 2018 for the first file, not 2021. sans.png
    // has no date in its name and falls back to its modification date.
    options.SansDate = PhotosSansDate::DateDuNom;
    EXPECT_EQ(rapport("<DC> <HC>", options),
              QStringList({"IMG_20180725_163423.jpg -> 20180725 163423.JPG",
                           "sans.png -> 20210203 040506.PNG", "z.jpg -> 20031129 075500.JPG"}));
    // These files get no new name at all, and the report says why, even though one of them has a
    // usable date in its name.
    options.SansDate = PhotosSansDate::GarderNom;
    EXPECT_EQ(rapport("<DC> <HC>", options),
              QStringList({"IMG_20180725_163423.jpg garde son nom : pas de date de prise de vue.",
                           "sans.png garde son nom : pas de date de prise de vue.",
                           "z.jpg -> 20031129 075500.JPG"}));
}

// A date of zeros counts as no shot date, so the one in the name is used. The message about it is
// still given, since the photo did carry a date that could not be read.
TEST_F(OptionsDeNommage, DateImpossibleGardeSonMessageEtCompteSansDate) {
    ajoute("IMG_20180725_163423.jpg", Jpeg({"0000:00:00 00:00:00", {}, {}, {}}));
    ReglagesModele options;
    options.SansDate = PhotosSansDate::DateDuNom;
    EXPECT_EQ(rapport("<DC> <HC>", options),
              QStringList({"IMG_20180725_163423.jpg -> 20180725 163423.JPG"}));
    ASSERT_EQ(messages_.size(), 1);
}

// nullopt in the last field means that the text must be refused, which is not the same as a shift
// of 0.
struct CasDecalage {
    const char* nom;
    const char* texte;
    std::optional<qint64> secondes;
};

class TexteDuDecalage : public testing::TestWithParam<CasDecalage> {};

// The way back from seconds to text is checked only for rows with a sign and two colons, the form
// TexteDecalage() writes. "2:00" is read as 7200 but would not come back as typed.
TEST_P(TexteDuDecalage, LuOuRefuse) {
    EXPECT_EQ(DecalageDepuisTexte(QString::fromUtf8(GetParam().texte)), GetParam().secondes);
    if (GetParam().secondes && QByteArray(GetParam().texte).count(':') == 2 &&
        (GetParam().texte[0] == '+' || GetParam().texte[0] == '-')) {
        EXPECT_EQ(TexteDecalage(*GetParam().secondes), QString::fromUtf8(GetParam().texte));
    }
}

// The sign covers the whole shift: -01:30 is -(3600 + 1800) = -5400. Hours have no limit of 24, so
// 26280 of them, three years of 365 days, are accepted, while minutes stop at 59. Hours alone are
// refused.
INSTANTIATE_TEST_SUITE_P(Cas, TexteDuDecalage,
                         testing::Values(CasDecalage{"UneHeure", "+01:00:00", 3600},
                                         CasDecalage{"MoinsTrenteSecondes", "-00:00:30", -30},
                                         CasDecalage{"SansSecondes", "-01:30", -5400},
                                         CasDecalage{"SansSigne", "2:00", 7200},
                                         CasDecalage{"Zero", "+00:00:00", 0},
                                         CasDecalage{"DesAnnees", "+26280:00:00", 26280 * 3600},
                                         CasDecalage{"MinutesSoixante", "+01:60", std::nullopt},
                                         CasDecalage{"SansMinutes", "+01", std::nullopt},
                                         CasDecalage{"Texte", "une heure", std::nullopt},
                                         CasDecalage{"Vide", "", std::nullopt},
                                         CasDecalage{"DeuxSignes", "+-01:00", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.nom); });

// One hour after 23:30 on 31 December also changes the day, month and year. c.png has no shot
// date, and the default date it gets is not shifted.
TEST_F(OptionsDeNommage, DecalageDeLaDateDeClicheSeulement) {
    ajoute("a.jpg", Jpeg({"2003:12:31 23:30:00", "K-1", {}, {}}));
    ajoute("b.jpg", Jpeg({"2003:11:29 07:55:00", "Autre", {}, {}}));
    ajoute("c.png", "png");
    ReglagesModele options;
    options.DecalageCliche = 3600;
    EXPECT_EQ(rapport("<DC> <HC> <NOM>", options),
              QStringList({"a.jpg -> 20040101 003000 a.JPG", "b.jpg -> 20031129 085500 b.JPG",
                           "c.png -> 20000101 000000 c.PNG"}));
    // With a model set, only its photos are shifted, so b.jpg goes back to 07:55. The model is
    // compared without regard to case or to the spaces around it: " k-1 " matches "K-1".
    options.ModeleDecale = QStringLiteral(" k-1 ");
    EXPECT_EQ(rapport("<DC> <HC> <NOM>", options),
              QStringList({"a.jpg -> 20040101 003000 a.JPG", "b.jpg -> 20031129 075500 b.JPG",
                           "c.png -> 20000101 000000 c.PNG"}));
}

// The shift must be applied before the sort. As written, b.jpg (07:30) comes before a.jpg (08:00);
// one hour less puts a.jpg at 07:00, so it comes first and takes number 1.
TEST_F(OptionsDeNommage, DecalageDansLeTriParDateDeCliche) {
    ajoute("a.jpg", Jpeg({"2003:11:29 08:00:00", "K-1", {}, {}}));
    ajoute("b.jpg", Jpeg({"2003:11:29 07:30:00", "Autre", {}, {}}));
    ReglagesModele options;
    options.DecalageCliche = -3600;
    options.ModeleDecale = QStringLiteral("K-1");
    // The request is built here because rapport() has no way to ask for a sort.
    DemandeRenommage demande;
    demande.dossier = CheminNatif::depuisTexte(kDossier);
    demande.fichiers = systeme_.noms(kDossier);
    demande.reglages = options;
    demande.reglages.Modele = QStringLiteral("<N> <HC>");
    demande.catalogue = test::CatalogueEnMemoire(Lignes());
    demande.simulation = true;
    demande.tri = TriFichiers::ParDateCliche;
    SansProgression progression;
    EXPECT_EQ(RenommeFichiers(demande, dialogues_, progression, systeme_).rapport,
              QStringList({"a.jpg -> 1 070000.JPG", "b.jpg -> 2 073000.JPG"}));
}

// Spaces at the end of EXIF texts are dropped, but the leading zero of 047 stays. The slash of the
// lens becomes a hyphen, as it cannot be in a file name.
TEST_F(OptionsDeNommage, VariablesExifEtSousSecondes) {
    ajoute("a.jpg", Jpeg({"2003:11:29 07:55:00", "PowerShot A70\0\0", "047  ", "Zoom 5.4/16"}));
    ajoute("b.jpg", Jpeg({"2003:11:29 07:55:00", {}, {}, {}}));
    ajoute("c.png", "png");
    // A variable with no value gives an empty text, and the spaces around it stay: c.png has three
    // in a row after its time. <RIEN> has no usable tag, so it stays in the name with its brackets
    // turned into spaces; the replacement at the end puts that into the expected lines.
    EXPECT_EQ(rapport("<HC><SS> <MAR> <APP> <OBJ><RIEN> <NOM>"),
              QStringList({"a.jpg -> 075500047 Kalvi PowerShot A70 Zoom 5.4-16<RIEN> a.JPG",
                           "b.jpg -> 075500 Kalvi  <RIEN> b.JPG", "c.png -> 000000   <RIEN> c.PNG"})
                  .replaceInStrings("<RIEN>", " RIEN "));
}

// The tags keep the order of the catalogue's lines. "lensmodel" is found whatever its case, 0x010f
// is read as a number, and the line whose name is no tag adds nothing to the list.
TEST(CatalogueExif, LesBalisesDesLignesExif) {
    const auto catalogue = test::CatalogueEnMemoire(Lignes());
    EXPECT_EQ(catalogue->tagsExif, (std::vector<qint32>{0x0110, 0x010F, 0xA434}));
    EXPECT_TRUE(catalogue->sousSecondes);
}

// A model, a maker or hundredths can be the same for several photos, so they do not make a
// template precise, even beside the day.
TEST(CatalogueExif, NiLesVariablesExifNiLesSousSecondesNeRendentPrecis) {
    const auto catalogue = test::CatalogueEnMemoire(Lignes());
    ReglagesModele reglages;
    for (const char* modele : {"<APP> <SS> <MAR>", "<DC> <SS>"}) {
        reglages.Modele = QString::fromUtf8(modele);
        EXPECT_FALSE(NomFichierGenere(*catalogue, reglages, FaitsExemple()).assezPrecis) << modele;
    }
    // <D> is enough to make it precise, because it gives a suffix to names that would be the same.
    reglages.Modele = QStringLiteral("<DC><D>");
    EXPECT_TRUE(NomFichierGenere(*catalogue, reglages, FaitsExemple()).assezPrecis);
}

// The expected tokens are in the order in which the template first uses them, with the brackets
// and the case it wrote.
struct CasInconnues {
    const char* nom;
    const char* modele;
    QStringList inconnues;
};

class VariablesInconnuesDuModele : public testing::TestWithParam<CasInconnues> {};

// Only the catalogue and the template matter here; no file is read.
TEST_P(VariablesInconnuesDuModele, SontNommees) {
    const auto catalogue = test::CatalogueEnMemoire(Lignes());
    EXPECT_EQ(VariablesInconnues(*catalogue, QString::fromUtf8(GetParam().modele)),
              GetParam().inconnues);
}

// Case is ignored both for known tokens and for repeats: <n> is known, and <x> is not named again
// after <X>. A token runs from the last "<" before a ">", so "<<Num>" gives <Num>, and an open
// "<Num" is plain text. <RIEN> is in the catalogue but counts as unknown, since its tag does not
// exist.
INSTANTIATE_TEST_SUITE_P(
    Cas, VariablesInconnuesDuModele,
    testing::Values(CasInconnues{"Aucune", "<DC> <HC> <n>", {}},
                    CasInconnues{"Une", "<DC> <Numero>", {"<Numero>"}},
                    CasInconnues{"UneFoisChacune", "<X><DC><x><Y>", {"<X>", "<Y>"}},
                    CasInconnues{"DepuisLeDernierChevron", "<<Num> <N>", {"<Num>"}},
                    CasInconnues{"ChevronNonFerme", "<DC> <Num", {}},
                    CasInconnues{"PartieDUnJeton", "<N", {}},
                    CasInconnues{"LigneSansBalise", "<RIEN>", {"<RIEN>"}},
                    CasInconnues{"Vide", "<>", {"<>"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// An empty list gives an empty text, so a caller can show the result only when there is something
// in it; the wording turns to the plural from two tokens on.
TEST(VariablesInconnuesDuModele, Texte) {
    EXPECT_EQ(TexteVariablesInconnues({}), QString());
    EXPECT_EQ(TexteVariablesInconnues({"<Numero>"}), "Variable inconnue : <Numero>");
    EXPECT_EQ(TexteVariablesInconnues({"<A>", "<B>"}), "Variables inconnues : <A>, <B>");
}

} // namespace
} // namespace kalvimbra

namespace kalvimbra {
namespace {

// Suffixes follow the list's order and start at -2, the first file taking the bare name. That name
// goes to the file listed first, so P001 gets -2 and Pn gets n + 1, up to -201 for P200.
TEST_F(OptionsDeNommage, UneRafaleDe200PhotosPrendLesSuffixesDansLOrdreDeLaListe) {
    const QByteArray photo = Jpeg({"2003:11:29 15:47:53", {}, {}, {}});
    // Added from last to first, so the suffixes come out in order only if they follow the list by
    // name and not the order of creation.
    for (int index = 200; index >= 1; --index)
        ajoute(QStringLiteral("P%1.jpg").arg(index, 3, 10, QChar(u'0')), photo);
    ajoute("20031129 154753-3.JPG", photo); // listed first, it takes the first name
    const QStringList lignes = rapport("<DC> <HC><D>");
    // The other checks index the list, so a wrong size must stop the test here; the whole report
    // is printed to show why.
    ASSERT_EQ(lignes.size(), 201) << lignes.join(u'\n').toStdString();
    EXPECT_EQ(lignes[0], "20031129 154753-3.JPG -> 20031129 154753.JPG");
    EXPECT_EQ(lignes[1], "P001.jpg -> 20031129 154753-2.JPG");
    // The name ending in -3 was on disk at the start, but the first line of the plan frees it.
    // Without that, P002 would have to skip to -4 and each later number would move up by one.
    EXPECT_EQ(lignes[2], "P002.jpg -> 20031129 154753-3.JPG"); // its holder renamed first
    EXPECT_EQ(lignes[3], "P003.jpg -> 20031129 154753-4.JPG");
    EXPECT_EQ(lignes[200], "P200.jpg -> 20031129 154753-201.JPG");
    // A name counted as taken by mistake would show as an "existe déjà" line instead of a rename.
    EXPECT_EQ(lignes.filter(" existe déjà !").size(), 0) << lignes.join(u'\n').toStdString();
}

// The file ending in -2 is listed first, since "-" sorts before ".". Suffixes given in plain list
// order would swap the two names; instead a file whose name already fits the template keeps it,
// and x.jpg takes the first free one, -3.
TEST_F(OptionsDeNommage, DoublonLaisseEnPlaceLesNomsDejaDonnes) {
    const QByteArray photo = Jpeg({"2003:11:29 15:47:53", {}, {}, {}});
    ajoute("20031129 154753.JPG", photo);
    ajoute("20031129 154753-2.JPG", photo);
    ajoute("x.jpg", photo);
    EXPECT_EQ(rapport("<DC> <HC><D>"), QStringList({"20031129 154753-2 déjà selon le modèle.",
                                                    "20031129 154753 déjà selon le modèle.",
                                                    "x.jpg -> 20031129 154753-3.JPG"}));
    // Without the variable, the same folder gives today's verdicts.
    EXPECT_EQ(rapport("<DC> <HC>").last(), "20031129 154753 existe déjà !");
}

// The options take "-2" out of the finished name, so the second file's first suffix gives back the
// name a.jpg already took. The result after replacement must be the one compared, and the search
// must go on to -3 instead of stopping or reporting a clash.
TEST_F(OptionsDeNommage, UnSuffixeQueLesOptionsEnlevent) {
    const QByteArray photo = Jpeg({"2003:11:29 15:47:53", {}, {}, {}});
    ajoute("a.jpg", photo);
    ajoute("b.jpg", photo);
    ReglagesModele options;
    options.RemplTexte = true;
    options.TextRempla1 = QStringLiteral("-2");
    EXPECT_EQ(rapport("<DC> <HC><D>", options),
              QStringList({"a.jpg -> 20031129 154753.JPG", "b.jpg -> 20031129 154753-3.JPG"}));
}

} // namespace
} // namespace kalvimbra
