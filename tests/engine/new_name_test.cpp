// SPDX-License-Identifier: GPL-3.0-or-later
// NouveauNom and DateCliche: the running number, the file's dates, the old name, and the shot
// date read from the EXIF block with its two messages.

#include "common/engine_fixtures.h"
#include "common/exif_builder.h"
#include "common/exif_corpus.h"
#include "common/fake_dialogs.h"
#include "common/fake_file_system.h"
#include "engine/new_name.h"
#include "kept/new_name_reading.h"
#include "kept/shot_date_reading.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::LocaleImposee;

// Runs NouveauNom and DateCliche on photos built in memory and compares the names, dates, error
// texts and messages they give. The fixture NommageFichier holds the fake file system, the fake
// dialogs, the settings and the list's length; its helpers build a new context from that state at
// the call. A test therefore adds its files and sets Modele first, calls nouveauNom or dateCliche,
// then reads the result and what the fakes recorded. The table-driven classes derive from the same
// fixture and add one row of data per test. The photos' bytes come from the EXIF builders, so a
// date is known down to the tag it sits in.
const QString kRepert = QStringLiteral("/photos/vacances/");
// The shot date given to a photo without one.
const QDateTime kAn2000(QDate(2000, 1, 1), QTime(0, 0, 0));

// State shared by the tests below. GoogleTest makes a new object for each test, so files, injected
// failures and recorded messages never pass from one test to the next.
class NommageFichier : public testing::Test {
protected:
    // Dossier is the same folder as the one the helpers pass to the calls. A test that needs
    // another folder has to change both.
    void SetUp() override { reglages_.Dossier = kRepert; }

    // The context of one call, the catalogue in memory and no display rules.
    ContexteNommage contexte() {
        // Built at the call and not kept, so a change to reglages_ or nombreFichiers_ between two
        // calls of the same test counts for the second one.
        ContexteNommage contexte(reglages_, nombreFichiers_,
                                 {test::CatalogueEnMemoire(test::LignesCatalogueDeTest()), {}},
                                 nullptr, systeme_);
        // The context holds a plain pointer to a member of the fixture, so it must not outlive the
        // test. Null means that nobody can be told: the date falls back without a message.
        contexte.dialogues = avecDialogues_ ? &dialogues_ : nullptr;
        return contexte;
    }

    // t is the position in the list, from 0: t = 0 writes number 1. The default suits tests with a
    // single file.
    NomGenere nouveauNom(const QString& nom, qint32 t = 0) {
        return NouveauNom(contexte(), kRepert, NomNatif::depuisTexte(nom), t);
    }

    // Reads the shot date alone, without expanding a template, so Modele can stay empty.
    QDateTime dateCliche(const QString& nom) {
        return DateCliche(contexte(), kRepert, NomNatif::depuisTexte(nom));
    }

    // Also counts the calls it gets; the tests use appels() to prove that a photo was not opened,
    // or was read only once.
    test::SystemeFichiersFactice systeme_;
    test::DialoguesFactices dialogues_;
    ReglagesModele reglages_;
    // Sets the width of the running number: 1 gives no leading zero, 10 gives two digits.
    int nombreFichiers_ = 1;
    // Looked at by contexte() on each call, so it has to be cleared before the call that must stay
    // silent.
    bool avecDialogues_ = true;
    // In force as long as the fixture lives, so that the expected texts do not depend on the
    // locale of the machine running the tests.
    LocaleImposee locale_{test::LocaleFrancaise()};
};

// One list length and one position. nombreFichiers sets the width, t the number, and they are free
// to disagree: a position past the end of the list is a case too.
struct CasNumero {
    const char* nom;
    int nombreFichiers;
    qint32 t;
    QString attendu;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// struct. Without it a failure would print the raw bytes of the row.
void PrintTo(const CasNumero& cas, std::ostream* flux) {
    *flux << cas.nom;
}

// WithParamInterface and not TestWithParam: NommageFichier already derives from testing::Test, and
// TestWithParam would bring in a second copy of that base.
class NumeroCourant : public NommageFichier, public testing::WithParamInterface<CasNumero> {};

// The number is t + 1, filled with zeros on the left up to the number of digits of the list's
// length. With 100 files, t = 0 gives "001" and t = 99 gives "100".
TEST_P(NumeroCourant, CompleteAuNombreDeChiffresDeLaListe) {
    // Needed even though the template holds the number alone: the file's dates are read for any
    // template, and a file that is absent gives an error and no name.
    systeme_.ajouteFichier(kRepert, QStringLiteral("a.jpg"));
    reglages_.Modele = QStringLiteral("<Num>");
    nombreFichiers_ = GetParam().nombreFichiers;
    EXPECT_EQ(nouveauNom(QStringLiteral("a.jpg"), GetParam().t).nom, GetParam().attendu);
}

// The lengths 9, 10 and 100 stand on both sides of a change of width. With 9 files and t = 11 the
// number 12 is wider than the list's single digit and is written whole. With an empty list, t = 4
// still gives "5".
INSTANTIATE_TEST_SUITE_P(Largeurs, NumeroCourant,
                         testing::Values(CasNumero{"NeufFichiersPremier", 9, 0, "1"},
                                         CasNumero{"NeufFichiersDernier", 9, 8, "9"},
                                         CasNumero{"DixFichiersPremier", 10, 0, "01"},
                                         CasNumero{"DixFichiersDernier", 10, 9, "10"},
                                         CasNumero{"CentFichiersPremier", 100, 0, "001"},
                                         CasNumero{"CentFichiersDernier", 100, 99, "100"},
                                         CasNumero{"UnFichier", 1, 0, "1"},
                                         CasNumero{"NumeroPlusLongJamaisCoupe", 9, 11, "12"},
                                         CasNumero{"AucunFichierListe", 0, 4, "5"}),
                         [](const testing::TestParamInfo<CasNumero>& info) {
                             // Becomes part of the test's name, so each nom must be unique in its
                             // table and hold only letters, digits or underscores, as GoogleTest
                             // requires.
                             return std::string(info.param.nom);
                         });

// The two dates differ in every field and are written with different patterns, so a mix-up of
// modification and creation, or of day and month, would change the text.
TEST_F(NommageFichier, LesDatesDuFichierEtLeNomSansExtension) {
    // A reference to the entry inside the fake system: the dates set through it are those the call
    // will read, which is why they are set before nouveauNom.
    test::FichierFactice& fichier = systeme_.ajouteFichier(kRepert, QStringLiteral("IMG_0042.JPG"));
    fichier.modification = QDateTime(QDate(2004, 2, 3), QTime(4, 5, 6));
    fichier.creation = QDateTime(QDate(2001, 7, 8), QTime(9, 10, 11));
    reglages_.Modele = QStringLiteral("<Nom> <DateModif> <HeureModif> <DateCrea> <HeureCrea>");
    const NomGenere resultat = nouveauNom(QStringLiteral("IMG_0042.JPG"));
    ASSERT_TRUE(resultat.ok());
    // The extension is gone from the old name, and the creation time stops at the minutes:
    // 09:10:11 becomes "09h10".
    EXPECT_EQ(resultat.nom, QStringLiteral("IMG_0042 03-02-2004 04-05-06 2001-07-08 09h10"));
    EXPECT_TRUE(resultat.assezPrecis);
}

// fichier is the name on disk, attendu what <Nom> makes of it.
struct CasAncienNom {
    const char* nom;
    QString fichier;
    QString attendu;
};

// Same role as the overload for CasNumero: a failure shows the name of the row.
void PrintTo(const CasAncienNom& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class AncienNom : public NommageFichier, public testing::WithParamInterface<CasAncienNom> {};

// The template is <Nom> alone, so the result is the old name and nothing else.
TEST_P(AncienNom, PerdSaDerniereExtension) {
    systeme_.ajouteFichier(kRepert, GetParam().fichier);
    reglages_.Modele = QStringLiteral("<Nom>");
    EXPECT_EQ(nouveauNom(GetParam().fichier).nom, GetParam().attendu);
}

// Only the text after the last dot goes: "archive.tar.gz" keeps ".tar", and a name without a dot
// stays whole. A backslash is an ordinary character in a POSIX file name, but it comes out as a
// dash in the new name, so "a\b.jpg" gives "a-b".
INSTANTIATE_TEST_SUITE_P(
    Noms, AncienNom,
    testing::Values(CasAncienNom{"AvecExtension", "IMG_0042.jpg", "IMG_0042"},
                    CasAncienNom{"SansPoint", "sans point", "sans point"},
                    CasAncienNom{"DeuxExtensions", "archive.tar.gz", "archive.tar"},
                    CasAncienNom{"BarreObliqueInverseDuNomPosix", "a\\b.jpg", "a-b"}),
    [](const testing::TestParamInfo<CasAncienNom>& info) { return std::string(info.param.nom); });

// No file is added, so reading its dates fails. The template asks only for the number, which shows
// that the dates are read whatever the template needs.
TEST_F(NommageFichier, DatesIllisiblesDonnentUneErreurSansLireLaPhoto) {
    reglages_.Modele = QStringLiteral("<Num>");
    const NomGenere resultat = nouveauNom(QStringLiteral("absent.jpg"));
    EXPECT_EQ(
        resultat.erreur,
        QStringLiteral("Impossible de lire les dates du fichier /photos/vacances/absent.jpg."));
    // The kind of error is checked apart from its text, so callers can tell the cases apart
    // without comparing French sentences.
    EXPECT_EQ(resultat.genreErreur, ErreurNom::DatesIllisibles);
    EXPECT_TRUE(resultat.nom.isEmpty());
    EXPECT_FALSE(resultat.assezPrecis);
    // The error comes back before the photo is touched: with no open and no read, a file whose
    // dates are unreadable cannot also bring up a message about its shot date.
    EXPECT_EQ(systeme_.appels(QStringLiteral("ouvre")), 0);
    EXPECT_EQ(systeme_.appels(QStringLiteral("litDebut")), 0);
}

// The injected failure is used up by the first call that meets it. The same call made again
// succeeds, so no error is remembered from one call to the next.
TEST_F(NommageFichier, UnEchecDeLectureDesDatesInjecteDonneLErreur) {
    systeme_.ajouteFichier(kRepert, QStringLiteral("a.jpg"));
    systeme_.injecteEchec(test::OperationFichier::Dates, test::ResultatAccesRefuse());
    reglages_.Modele = QStringLiteral("<Num>");
    EXPECT_FALSE(nouveauNom(QStringLiteral("a.jpg")).ok());
    EXPECT_TRUE(nouveauNom(QStringLiteral("a.jpg")).ok());
}

// The date travels the whole way: EXIF text, date-time, pattern, name. The seconds are read but
// this pattern does not write them.
TEST_F(NommageFichier, LaDateDuClicheArriveDansLeNom) {
    systeme_.ajouteFichier(kRepert, QStringLiteral("p.jpg"),
                           test::JpegAvecDateNumerisation("2003:11:29 07:55:00"));
    reglages_.Modele = QStringLiteral("<DateCli> <HeureCli>");
    const NomGenere resultat = nouveauNom(QStringLiteral("p.jpg"));
    EXPECT_EQ(resultat.nom, QStringLiteral("2003-11-29 07 55"));
    EXPECT_TRUE(resultat.assezPrecis);
}

// In France the clocks went from 02:00 to 03:00 on that night, so 02:30 does not exist there as a
// local time. The camera's digits must still reach the name unshifted.
TEST_F(NommageFichier, UneHeureDuSautDeLEteGardeSesChiffres) {
    systeme_.ajouteFichier(kRepert, QStringLiteral("p.jpg"),
                           test::JpegAvecDateNumerisation("2003:03:30 02:30:00"));
    reglages_.Modele = QStringLiteral("<DateCli> <HeureCli>");
    EXPECT_EQ(nouveauNom(QStringLiteral("p.jpg")).nom, QStringLiteral("2003-03-30 02 30"));
    // Date and time are compared apart: a local QDateTime built for the comparison could itself be
    // moved out of the gap and hide a shift.
    const QDateTime date = dateCliche(QStringLiteral("p.jpg"));
    EXPECT_EQ(date.date(), QDate(2003, 3, 30));
    EXPECT_EQ(date.time(), QTime(2, 30));
    EXPECT_TRUE(dialogues_.echanges().empty());
}

// contenu is the whole file. A null attendu goes with two outcomes: no message when the photo
// holds no date to speak of, a message when it holds a text that is not a date.
struct CasCliche {
    const char* nom;
    QByteArray contenu;
    QDateTime attendu; // null: the fallback
    QString message;   // empty: none
};

void PrintTo(const CasCliche& cas, std::ostream* flux) {
    *flux << cas.nom;
}

// A row needs nothing from the fixture but the file and the dialogs; Modele is not used here.
class DateDuCliche : public NommageFichier, public testing::WithParamInterface<CasCliche> {};

// Each row writes its bytes under the same name, photo.jpg, because the expected messages quote
// that path.
TEST_P(DateDuCliche, LitLaDateOuSeReplie) {
    const CasCliche& cas = GetParam();
    systeme_.ajouteFichier(kRepert, QStringLiteral("photo.jpg"), cas.contenu);
    const QDateTime date = dateCliche(QStringLiteral("photo.jpg"));
    EXPECT_EQ(date, cas.attendu.isNull() ? kAn2000 : cas.attendu);
    if (cas.message.isEmpty()) {
        // echanges() and not messages(): no dialog of another kind may appear either.
        EXPECT_TRUE(dialogues_.echanges().empty());
    } else {
        // ASSERT and not EXPECT, since the next lines read element 0 and must not run on an empty
        // list.
        ASSERT_EQ(dialogues_.messages().size(), 1u);
        EXPECT_EQ(dialogues_.messages()[0], cas.message);
        EXPECT_EQ(dialogues_.iconesMessages()[0], IconeMessage::Aucune);
    }
}

// A JPEG whose Exif sub-IFD holds DateTimeOriginal (0x9003) and, when given, DateTimeDigitized
// (0x9004) before it.
QByteArray JpegDeuxDates(const QByteArray& originale,
                         std::optional<QByteArray> numerisation = std::nullopt) {
    // An absent optional leaves the tag out, while an empty QByteArray writes the tag with an
    // empty value. The table has rows for both, and they are not the same case for the reader.
    test::ConstructeurExif exif;
    if (numerisation)
        exif.ascii(test::Ifd::Exif, 0x9004, *numerisation);
    exif.ascii(test::Ifd::Exif, 0x9003, originale);
    return test::JpegAvecSegment(exif.segment());
}

// A JPEG with Make alone.
QByteArray JpegSansDate() {
    // The Exif block is there and readable but has no date tag, unlike a photo without any Exif
    // block. Both end in the silent fallback.
    test::ConstructeurExif exif;
    exif.ascii(test::Ifd::Zero, 0x010F, "Kalvi");
    return test::JpegAvecSegment(exif.segment());
}

// The message for a text of the wrong shape: too short, too long, or without colons between year,
// month and day. The value stands bare, with no quotes around it.
QString MessageA(const char* valeur) {
    return QStringLiteral("Kalvimbra n'a pas réussi à convertir la date de la photo "
                          "/photos/vacances/photo.jpg qui est ") +
           QString::fromLatin1(valeur) + u'.';
}

// The message for a text that has the right shape but names no date that is accepted, such as
// February 30. Here the value stands between single quotes, the only difference from MessageA.
QString MessageB(const char* valeur) {
    return QStringLiteral("Kalvimbra n'a pas réussi à convertir la date de la photo "
                          "/photos/vacances/photo.jpg qui est '") +
           QString::fromLatin1(valeur) + QStringLiteral("'.");
}

// The rows follow one order of choice. DateTimeOriginal is used when it is a date; when it is
// zero, blank, empty or "?", DateTimeDigitized takes its place. If neither gives a date, the
// fallback comes with a message, or silently when there is no tag or an empty value. Years run
// from 100 to 9999, so "0099:11:29 07:55:00" is refused with MessageB. Dashes in the date part
// give MessageA, but dashes in the time part give MessageB: the shape test looks at the length and
// the date's separators, not at the time's.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, DateDuCliche,
    testing::Values(
        CasCliche{"DateValide",
                  test::JpegAvecDateNumerisation("2003:11:29 07:55:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"DerniereAnneeAdmise",
                  test::JpegAvecDateNumerisation("9999:12:31 23:59:59"),
                  QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
                  {}},
        CasCliche{"PremiereAnneeAdmise",
                  test::JpegAvecDateNumerisation("0100:01:01 00:00:00"),
                  QDateTime(QDate(100, 1, 1), QTime(0, 0, 0)),
                  {}},
        CasCliche{"OriginaleSansNumerisation",
                  JpegDeuxDates("2003:11:29 07:55:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        // The two dates differ: DateTimeOriginal, the moment the picture was taken, wins (a
        // scanned slide, a phone writing a fixed false DateTimeDigitized).
        CasCliche{"OriginaleAvantNumerisation",
                  JpegDeuxDates("2001:01:01 10:00:00", "2003:11:29 07:55:00"),
                  QDateTime(QDate(2001, 1, 1), QTime(10, 0, 0)),
                  {}},
        CasCliche{"NumerisationQuandOriginaleAZero",
                  JpegDeuxDates("0000:00:00 00:00:00", "2003:11:29 07:55:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"NumerisationQuandOriginaleBlanche",
                  JpegDeuxDates("                   ", "2003:11:29 07:55:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"NumerisationQuandOriginaleVide",
                  JpegDeuxDates("", "2003:11:29 07:55:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"NumerisationQuandOriginalePointDInterrogation",
                  JpegDeuxDates("?", "2003:11:29 07:55:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        // Neither is a date: the message of DateTimeOriginal.
        CasCliche{"DeuxDatesAZero",
                  JpegDeuxDates("0000:00:00 00:00:00", "0000:00:00 00:00:00"),
                  {},
                  MessageB("0000:00:00 00:00:00")},
        CasCliche{"OriginaleBlancheSansNumerisation",
                  JpegDeuxDates("                   "),
                  {},
                  MessageA("                   ")},
        // A DateTimeDigitized of another shape behind a good DateTimeOriginal is not looked at.
        CasCliche{"NumerisationMalFormeeDerriereOriginale",
                  JpegDeuxDates("2003:11:29 07:55:00", "2003-11-29"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"OriginaleQuandNumerisationVide",
                  JpegDeuxDates("2003:11:29 07:55:00", ""),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"OriginaleQuandNumerisationPointDInterrogation",
                  JpegDeuxDates("2003:11:29 07:55:00", "?"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        // A zero DateTimeDigitized behind a good DateTimeOriginal: the original, no message.
        CasCliche{"NumerisationAZeroMaisOriginale",
                  JpegDeuxDates("2003:11:29 07:55:00", "0000:00:00 00:00:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"OriginaleDeMauvaiseForme",
                  JpegDeuxDates("2003-11-29 07:55:00"),
                  {},
                  MessageA("2003-11-29 07:55:00")},
        CasCliche{"OriginaleImpossible",
                  JpegDeuxDates("2003:02:30 10:00:00"),
                  {},
                  MessageB("2003:02:30 10:00:00")},
        CasCliche{"NiLUneNiLAutre", JpegSansDate(), {}, {}},
        // Past the first 4096 bytes of the file.
        CasCliche{"ExifApresApp13",
                  test::JpegExifApresApp13("2003:11:29 07:55:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"OriginaleApresApp13",
                  test::JpegExifApresApp13("2003:11:29 07:55:00", test::Ordre::Intel, true),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"SousIfdApresMakerNote",
                  test::JpegSousIfdApresMakerNote("2003:11:29 07:55:00", test::Ordre::Motorola),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"DateApresMakerNote",
                  test::JpegDateApresMakerNote("2003:11:29 07:55:00"),
                  QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)),
                  {}},
        CasCliche{"DateApresMakerNoteImpossible",
                  test::JpegDateApresMakerNote("0000:00:00 00:00:00"),
                  {},
                  MessageB("0000:00:00 00:00:00")},
        CasCliche{"SansBlocExif", QByteArray("\xFF\xD8\xFF\xD9", 4), {}, {}},
        CasCliche{"FichierVide", QByteArray(), {}, {}},
        CasCliche{"ValeurVide", test::JpegAvecDateNumerisation(""), {}, {}},
        CasCliche{"ZerosPourLaDate",
                  test::JpegAvecDateNumerisation("0000:00:00 00:00:00"),
                  {},
                  MessageB("0000:00:00 00:00:00")},
        CasCliche{"EspaceFinal",
                  test::JpegAvecDateNumerisation("2003:11:29 07:55:00 "),
                  {},
                  MessageA("2003:11:29 07:55:00 ")},
        CasCliche{"TiretsAuLieuDeDeuxPoints",
                  test::JpegAvecDateNumerisation("2003-11-29 07:55:00"),
                  {},
                  MessageA("2003-11-29 07:55:00")},
        CasCliche{
            "TropCourte", test::JpegAvecDateNumerisation("2003:11:29"), {}, MessageA("2003:11:29")},
        CasCliche{"HeureImpossible",
                  test::JpegAvecDateNumerisation("2003:11:29 24:00:00"),
                  {},
                  MessageB("2003:11:29 24:00:00")},
        CasCliche{"TrenteFevrier",
                  test::JpegAvecDateNumerisation("2003:02:30 10:00:00"),
                  {},
                  MessageB("2003:02:30 10:00:00")},
        CasCliche{"LettreDansLeMois",
                  test::JpegAvecDateNumerisation("2003:1a:29 07:55:00"),
                  {},
                  MessageB("2003:1a:29 07:55:00")},
        CasCliche{"HeureAvecTirets",
                  test::JpegAvecDateNumerisation("2003:11:29 07-55-00"),
                  {},
                  MessageB("2003:11:29 07-55-00")},
        CasCliche{"AnneeAvantCent",
                  test::JpegAvecDateNumerisation("0099:11:29 07:55:00"),
                  {},
                  MessageB("0099:11:29 07:55:00")}),
    [](const testing::TestParamInfo<CasCliche>& info) { return std::string(info.param.nom); });

// lu tells which bytes the test puts in the file, and so whether a date must come out of it.
struct CasExtension {
    const char* nom;
    QString fichier;
    bool lu;
};

void PrintTo(const CasExtension& cas, std::ostream* flux) {
    *flux << cas.nom;
}

// Crosses names and contents: JPEG bytes under many names, and plain text under a JPEG's name.
class ExtensionDuCliche : public NommageFichier,
                          public testing::WithParamInterface<CasExtension> {};

// The first bytes of the file tell its container; the extension plays no part.
TEST_P(ExtensionDuCliche, LeContenuDecideEtNonLExtension) {
    // The same date for all the JPEG rows, so a difference between two rows can come only from the
    // name.
    const QByteArray contenu = GetParam().lu ? test::JpegAvecDateNumerisation("2003:11:29 07:55:00")
                                             : QByteArray("Une liste de courses, pas une photo.\n");
    systeme_.ajouteFichier(kRepert, GetParam().fichier, contenu);
    const QDateTime date = dateCliche(GetParam().fichier);
    if (GetParam().lu)
        EXPECT_EQ(date, QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)));
    else
        EXPECT_EQ(date, kAn2000);
    // A file that is not a photo falls back without a word; a message is kept for a date text that
    // was found and could not be used.
    EXPECT_TRUE(dialogues_.echanges().empty());
}

// "a.tif" and "jpg", a name without any extension, are read because their bytes are a JPEG's.
// "liste.jpg" gives the fallback because its bytes are not.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ExtensionDuCliche,
    testing::Values(
        CasExtension{"Minuscules", "a.jpg", true}, CasExtension{"Majuscules", "a.JPG", true},
        CasExtension{"CasseMelee", "a.jPg", true}, CasExtension{"Jpeg", "a.jpeg", true},
        CasExtension{"JpegMajuscules", "a.JPEG", true}, CasExtension{"Jpe", "a.jpe", true},
        CasExtension{"JpeCasseMelee", "a.JpE", true}, CasExtension{"Jfif", "a.jfif", true},
        CasExtension{"JpgDansLeNom", "a.jpg.tif", true}, CasExtension{"Tif", "a.tif", true},
        CasExtension{"SansExtension", "jpg", true},
        CasExtension{"TexteNommeJpg", "liste.jpg", false}),
    [](const testing::TestParamInfo<CasExtension>& info) { return std::string(info.param.nom); });

// The first 4096 bytes are read once; the rest of the Exif segment only when the date lies
// past them.
TEST_F(NommageFichier, LaSuiteDuSegmentExifNEstLueQuAuBesoin) {
    // Two files with the same date, one near the start and one behind a MakerNote, so that only
    // the place of the date can change the count of reads.
    systeme_.ajouteFichier(kRepert, QStringLiteral("pres.jpg"),
                           test::JpegAvecDateNumerisation("2003:11:29 07:55:00"));
    systeme_.ajouteFichier(kRepert, QStringLiteral("loin.jpeg"),
                           test::JpegDateApresMakerNote("2003:11:29 07:55:00"));
    EXPECT_EQ(dateCliche(QStringLiteral("pres.jpg")),
              QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)));
    EXPECT_EQ(systeme_.appels(QStringLiteral("ouvre pres.jpg")), 1);
    // One read is enough when the date lies in the first block.
    EXPECT_EQ(systeme_.appels(QStringLiteral("litOctets pres.jpg")), 1);
    EXPECT_EQ(dateCliche(QStringLiteral("loin.jpeg")),
              QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)));
    EXPECT_EQ(systeme_.appels(QStringLiteral("ouvre loin.jpeg")), 1);
    // The second read uses the file already opened: two reads for one open.
    EXPECT_EQ(systeme_.appels(QStringLiteral("litOctets loin.jpeg")), 2);
}

// The two dates of o.jpg differ by five minutes and sit under different tags; the source names the
// tag whose value was kept.
TEST_F(NommageFichier, LesFaitsDisentDOuVientLaDateDuCliche) {
    systeme_.ajouteFichier(kRepert, QStringLiteral("o.jpg"),
                           JpegDeuxDates("2003:11:29 07:55:00", "2003:11:29 08:00:00"));
    systeme_.ajouteFichier(kRepert, QStringLiteral("n.jpg"),
                           test::JpegAvecDateNumerisation("2003:11:29 07:55:00"));
    systeme_.ajouteFichier(kRepert, QStringLiteral("zero.jpg"),
                           test::JpegAvecDateNumerisation("0000:00:00 00:00:00"));
    systeme_.ajouteFichier(kRepert, QStringLiteral("sans.jpg"), test::JpegSansExif());
    // LitFaits gives all the facts of one file; only the source of the shot date is kept here.
    // Each call builds its own context, like the other helpers.
    const auto source = [&](const char* nom) {
        return LitFaits(contexte(), CheminNatif::depuisTexte(kRepert),
                        NomNatif::depuisTexte(QString::fromLatin1(nom)))
            .sourceCliche;
    };
    EXPECT_EQ(source("o.jpg"), SourceDateCliche::ExifDateTimeOriginal);
    EXPECT_EQ(source("n.jpg"), SourceDateCliche::ExifDateTimeDigitized);
    EXPECT_EQ(source("zero.jpg"), SourceDateCliche::Aucune); // the fallback, after its message
    // Aucune covers both a date that was refused and a photo without Exif, so the source alone
    // does not tell whether a message was shown.
    EXPECT_EQ(source("sans.jpg"), SourceDateCliche::Aucune);
    EXPECT_EQ(LibelleSourceDateCliche(SourceDateCliche::ExifDateTimeOriginal),
              QStringLiteral("EXIF, date de prise de vue (DateTimeOriginal)"));
}

// The same photo as in the message tests, but with a null dialog pointer: the fallback must be
// reached without using it.
TEST_F(NommageFichier, SansDialoguesAucunMessageEtLaDateParDefaut) {
    avecDialogues_ = false;
    systeme_.ajouteFichier(kRepert, QStringLiteral("photo.jpg"),
                           test::JpegAvecDateNumerisation("0000:00:00 00:00:00"));
    EXPECT_EQ(dateCliche(QStringLiteral("photo.jpg")), kAn2000);
}

// The photo holds a good date, so the year 2000 can come only from the failure. It is made to fail
// first at the opening, then at the reading, and neither brings up a message.
TEST_F(NommageFichier, UnePhotoIllisibleDonneLaDateParDefautSansMessage) {
    systeme_.ajouteFichier(kRepert, QStringLiteral("photo.jpg"),
                           test::JpegAvecDateNumerisation("2003:11:29 07:55:00"));
    for (const auto operation :
         {test::OperationFichier::Ouvre, test::OperationFichier::LitOctets}) {
        // One failure per turn, used up by the call on the next line, so the second turn does
        // reach the read.
        systeme_.injecteEchec(operation, test::ResultatAccesRefuse());
        EXPECT_EQ(dateCliche(QStringLiteral("photo.jpg")), kAn2000);
    }
    EXPECT_TRUE(dialogues_.echanges().empty());
}

// The template does not ask for the shot date, yet the photo is read and its message shown.
// Nothing is remembered between calls: two names asked for the same file give two messages.
TEST_F(NommageFichier, LeMessageArriveAChaqueLecture) {
    systeme_.ajouteFichier(kRepert, QStringLiteral("photo.jpg"),
                           test::JpegAvecDateNumerisation("0000:00:00 00:00:00"));
    reglages_.Modele = QStringLiteral("<Num>");
    nouveauNom(QStringLiteral("photo.jpg"));
    nouveauNom(QStringLiteral("photo.jpg"));
    EXPECT_EQ(dialogues_.messages().size(), 2u);
}

} // namespace
} // namespace kalvimbra
