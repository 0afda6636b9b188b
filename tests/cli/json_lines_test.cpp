// SPDX-License-Identifier: GPL-3.0-or-later
// --json: JSON Lines that a strict parser reads, one object per file, and names that are not
// valid UTF-8 given losslessly.

#include "cli_fixture.h"

#include "cli/json_lines.h"
#include "common/disk_fixtures.h"
#include "common/exif_builder.h"
#include "support/native_name.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <unistd.h>

// Readable objects in the failure reports.
inline void PrintTo(const QJsonObject& objet, std::ostream* flux) {
    *flux << QJsonDocument(objet).toJson(QJsonDocument::Compact).toStdString();
}

namespace kalvimbra::test {
namespace {

// Each line of the output as a JSON object; a line that is not one fails the test.
std::vector<QJsonObject> Objets(const QString& sortie) {
    // The checks in the loop do not stop it: the function returns a value, where GoogleTest's
    // ASSERT macros do not compile. A line that fails to parse still adds an empty object, so the
    // size of the result equals the number of non-empty lines and callers can check it before
    // indexing.
    std::vector<QJsonObject> objets;
    // The newline that ends the last line would otherwise give an empty part, which is no JSON.
    // Splitting here also checks that a newline inside a value is written escaped: a raw one would
    // cut its object in two.
    for (const QString& ligne : sortie.split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError erreur{};
        const QJsonDocument document = QJsonDocument::fromJson(ligne.toUtf8(), &erreur);
        EXPECT_EQ(erreur.error, QJsonParseError::NoError) << ligne.toStdString();
        EXPECT_TRUE(document.isObject()) << ligne.toStdString();
        objets.push_back(document.object());
    }
    return objets;
}

struct CasChaine {
    const char* nom;
    QString texte;
    // The expected text includes the surrounding quotes.
    QString json;
};

void PrintTo(const CasChaine& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class ChaineJsonEchappee : public ::testing::TestWithParam<CasChaine> {};

TEST_P(ChaineJsonEchappee, CommeLeVeutJson) {
    EXPECT_EQ(ChaineJson(GetParam().texte), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ChaineJsonEchappee,
    ::testing::Values(
        CasChaine{"Simple", QStringLiteral("été.jpg"), QStringLiteral("\"été.jpg\"")},
        CasChaine{"GuillemetEtBarre", QStringLiteral("a\"b\\c"), QStringLiteral("\"a\\\"b\\\\c\"")},
        CasChaine{"Controles", QStringLiteral("a\nb\tc\x01\x7f"),
                  QStringLiteral("\"a\\nb\\tc\\u0001\\u007f\"")},
        CasChaine{"PaireGardee", QString::fromUtf8("\xf0\x90\x82\x80"),
                  u'"' + QString::fromUtf8("\xf0\x90\x82\x80") + u'"'},
        CasChaine{"SurrogatSeulRemplace", QString(QChar(0xDCFF)), QStringLiteral("\"\uFFFD\"")}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(ObjetJson, UnNomHorsUtf8EstEchappeSansPerte) {
    // The name holds an invalid byte, ff, followed by a real backslash, so that both kinds of
    // escape meet in one string.
    const QString nom = TexteDepuisOctets("a\xff\\b.jpg");
    const QString ligne = ObjetJson().nom("old", nom).ligne();
    // Two layers of escaping add up. The name layer writes the byte as \xff and doubles the real
    // backslash, so that the two cannot be confused; the JSON layer then doubles each of those
    // backslashes. The key old_escaped tells the reader that the first layer has to be undone.
    EXPECT_EQ(ligne, QStringLiteral("{\"old\":\"a\\\\xff\\\\\\\\b.jpg\",\"old_escaped\":true}"));
    const QJsonObject objet = QJsonDocument::fromJson(ligne.toUtf8()).object();
    // A JSON parser removes only the outer layer: one backslash before xff, two for the real one.
    EXPECT_EQ(objet.value(QStringLiteral("old")).toString(), QStringLiteral("a\\xff\\\\b.jpg"));

    // A valid name stays as it is, its backslash and the second half of a pair included.
    const QString valide = TexteDepuisOctets("a\\\xf0\x90\x82\x80.jpg");
    // No old_escaped key appears, and the backslash is doubled by JSON alone. A reader can
    // therefore tell a name that really contains a backslash from an escaped one. The pair here is
    // D800 DC80, whose second half lies among the low surrogates, like the lone DCFF in the cases
    // above, and only its partner shows that it belongs to a valid character.
    EXPECT_EQ(ObjetJson().nom("old", valide).ligne(),
              QStringLiteral("{\"old\":") + ChaineJson(valide) + u'}');
}

class RenommageJson : public CliTest {};

TEST_F(RenommageJson, UnePhotoSansDateGardeSonNom) {
    ecrit(QStringLiteral("b.jpg"));
    const ExecutionCli execution =
        renomme({QStringLiteral("-n"), QStringLiteral("--json"), QStringLiteral("--undated"),
                 QStringLiteral("keep"), QStringLiteral("-t"), QStringLiteral("<Num>")});
    const std::vector<QJsonObject> vus = Objets(execution.sortie);
    ASSERT_EQ(vus.size(), 1u) << execution.sortie.toStdString();
    EXPECT_EQ(vus[0].value(QStringLiteral("outcome")), QStringLiteral("undated-kept"));
    // A missing key would give Undefined, which differs from Null, so this also checks that the
    // key is written when there is no new name.
    EXPECT_EQ(vus[0].value(QStringLiteral("new")), QJsonValue::Null);
    EXPECT_EQ(vus[0].value(QStringLiteral("report")),
              QStringLiteral("b.jpg garde son nom : pas de date de prise de vue."));
}

// With --undated name, a photo without a shot date is named from the date of its name or of its
// modification: that date and its source are the object's, not the fallback's "none".
TEST_F(RenommageJson, UnePhotoSansDateDonneLaDateQueLuiPreteSonNom) {
    // The first name carries a date, 2018-07-25 at 16:34:23; the second carries none, which leaves
    // its modification time as the source.
    ecrit(QStringLiteral("IMG_20180725_163423.jpg"));
    ecrit(QStringLiteral("vacances.jpg"));
    QFile modifiee(dansPhotos(QStringLiteral("vacances.jpg")));
    // setFileTime works only on an open file. ReadWrite keeps the content, where WriteOnly alone
    // would truncate it.
    ASSERT_TRUE(modifiee.open(QIODevice::ReadWrite));
    ASSERT_TRUE(modifiee.setFileTime(QDateTime(QDate(2019, 3, 4), QTime(12, 0, 1)),
                                     QFileDevice::FileModificationTime));
    modifiee.close();

    const QStringList options{QStringLiteral("-n"), QStringLiteral("--json"), QStringLiteral("-t"),
                              QStringLiteral("<Num>")};
    const std::vector<QJsonObject> dates = Objets(
        renomme(options + QStringList{QStringLiteral("--undated"), QStringLiteral("name")}).sortie);
    // The objects are expected in the order of the names, IMG_ before vacances, and are indexed on
    // that basis below.
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0].value(QStringLiteral("shot_date")), QStringLiteral("2018-07-25T16:34:23"));
    EXPECT_EQ(dates[0].value(QStringLiteral("shot_date_source")), QStringLiteral("file-name"));
    EXPECT_EQ(dates[1].value(QStringLiteral("shot_date")), QStringLiteral("2019-03-04T12:00:01"));
    EXPECT_EQ(dates[1].value(QStringLiteral("shot_date_source")),
              QStringLiteral("modification-date"));

    // Without the option, both take the fallback: no date, no source.
    for (const QJsonObject& objet : Objets(renomme(options).sortie)) {
        EXPECT_EQ(objet.value(QStringLiteral("shot_date")), QJsonValue::Null);
        EXPECT_EQ(objet.value(QStringLiteral("shot_date_source")), QStringLiteral("none"));
    }
}

// The same two photos go through a simulation, then a real run in another order, with one target
// name already in use. Which photo gets the free number depends on the order.
TEST_F(RenommageJson, UneLigneParFichierAvecSonIssueEtSaDateDePriseDeVue) {
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:11:29 07:55:00"));
    ecrit(QStringLiteral("b.jpg"));
    // The filter below leaves this file out of the renaming, but its name still blocks the number
    // 2.
    ecrit(QStringLiteral("2.JPG"), QByteArray("pris"));
    const QStringList options{QStringLiteral("-y"), QStringLiteral("--json"),
                              QStringLiteral("-f"), QStringLiteral("a.jpg;b.jpg"),
                              QStringLiteral("-t"), QStringLiteral("<Num>")};

    // The options also contain -y, yet -n wins: a.jpg is still there after this run.
    const ExecutionCli simulation = renomme(QStringList{QStringLiteral("-n")} + options);
    const std::vector<QJsonObject> vus = Objets(simulation.sortie);
    ASSERT_EQ(vus.size(), 2u) << simulation.sortie.toStdString();
    // The whole object is compared, so an added or missing key fails the test, while the order of
    // the keys does not matter. Here a.jpg comes first and takes 1.JPG; b.jpg would take 2.JPG,
    // which exists.
    EXPECT_EQ(vus[0], QJsonObject({{"old", "a.jpg"},
                                   {"new", "1.JPG"},
                                   {"outcome", "would-rename"},
                                   {"shot_date", "2003-11-29T07:55:00"},
                                   {"shot_date_source", "exif-datetimedigitized"},
                                   {"report", "a.jpg -> 1.JPG"}}));
    EXPECT_EQ(vus[1].value(QStringLiteral("outcome")), QStringLiteral("name-taken"));
    EXPECT_EQ(vus[1].value(QStringLiteral("shot_date")), QJsonValue::Null); // no EXIF date
    EXPECT_EQ(vus[1].value(QStringLiteral("report")), QStringLiteral("2 existe déjà !"));
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));

    // Sorted by shot date, the date and where it came from.
    const ExecutionCli reel =
        renomme(options + QStringList{QStringLiteral("-s"), QStringLiteral("shot")});
    const std::vector<QJsonObject> faits = Objets(reel.sortie);
    ASSERT_EQ(faits.size(), 2u) << reel.sortie.toStdString();
    // A photo without a shot date sorts before the dated ones, so the roles are exchanged: b.jpg
    // becomes 1.JPG and a.jpg meets the existing 2.JPG.
    EXPECT_EQ(faits[0].value(QStringLiteral("old")), QStringLiteral("b.jpg"));
    EXPECT_EQ(faits[0].value(QStringLiteral("shot_date_source")), QStringLiteral("none"));
    EXPECT_EQ(faits[1].value(QStringLiteral("old")), QStringLiteral("a.jpg"));
    EXPECT_EQ(faits[1].value(QStringLiteral("outcome")), QStringLiteral("name-taken"));
    EXPECT_EQ(faits[1].value(QStringLiteral("shot_date")), QStringLiteral("2003-11-29T07:55:00"));
    EXPECT_EQ(faits[1].value(QStringLiteral("shot_date_source")),
              QStringLiteral("exif-datetimedigitized"));
    EXPECT_EQ(faits[0].value(QStringLiteral("outcome")), QStringLiteral("renamed"));
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("1.JPG"))));
    // One refused name is enough for code 1, even though the other photo was renamed.
    EXPECT_EQ(reel.code, 1);
}

TEST_F(RenommageJson, UnNomHorsUtf8SeRetrouveOctetPourOctet) {
    // The byte e9 followed by a letter or a dot is not valid UTF-8, so the file is created from
    // raw bytes.
    ASSERT_TRUE(EcritFichier(photos(), "\xe9t\xe9.jpg", "x"));
    const ExecutionCli execution = renomme({QStringLiteral("-n"), QStringLiteral("--json"),
                                            QStringLiteral("-t"), QStringLiteral("<Nom>_<Num>")});
    const std::vector<QJsonObject> objets = Objets(execution.sortie);
    ASSERT_EQ(objets.size(), 1u);
    EXPECT_EQ(objets[0].value(QStringLiteral("old")), QStringLiteral("\\xe9t\\xe9.jpg"));
    EXPECT_EQ(objets[0].value(QStringLiteral("old_escaped")), true);
    // <Nom> carries the old name's bytes into the new one, so the new name needs the same escaping
    // and its own flag.
    EXPECT_EQ(objets[0].value(QStringLiteral("new")), QStringLiteral("\\xe9t\\xe9_1.JPG"));
    EXPECT_EQ(objets[0].value(QStringLiteral("new_escaped")), true);
    ::unlink(CheminOctets(photos(), "\xe9t\xe9.jpg").constData()); // QTemporaryDir cannot
}

class ExifJson : public CliTest {};

TEST_F(ExifJson, LeFichierSonEtatEtSesBalises) {
    ConstructeurExif exif;
    // The newline and the quotes in Make are there to test the escaping: written raw, either would
    // break the line that Objets parses.
    exif.ascii(Ifd::Zero, 0x010F, "Canon\n\"X\"").ascii(Ifd::Exif, 0x9003, "2003:11:29 07:55:00");
    ecrit(QStringLiteral("photo.jpg"), JpegAvecSegment(exif.segment()));
    ecrit(QStringLiteral("sans.jpg"), JpegSansExif());
    const QStringList debut{QStringLiteral("exif"), QStringLiteral("--data-dir"), donnees(),
                            QStringLiteral("--json")};

    const ExecutionCli execution =
        LanceCli(debut + QStringList{dansPhotos("photo.jpg"), dansPhotos("sans.jpg"),
                                     dansPhotos("non.jpg")});
    const std::vector<QJsonObject> objets = Objets(execution.sortie);
    // Each file gets an object, even one without EXIF or one that cannot be opened, whereas the
    // text output leaves those to the error stream.
    ASSERT_EQ(objets.size(), 3u) << execution.sortie.toStdString();
    EXPECT_EQ(objets[0].value(QStringLiteral("file")), dansPhotos("photo.jpg"));
    EXPECT_EQ(objets[0].value(QStringLiteral("status")), QStringLiteral("read"));
    const QJsonArray balises = objets[0].value(QStringLiteral("tags")).toArray();
    // The three tags are Make, the ExifOffset pointer to the Exif directory, and DateTimeOriginal.
    ASSERT_EQ(balises.size(), 3);
    EXPECT_EQ(balises[0].toObject(),
              QJsonObject({{"tag", 271}, {"name", "Make"}, {"text", "Canon\n\"X\""}}));
    EXPECT_EQ(objets[1].value(QStringLiteral("status")), QStringLiteral("no-exif"));
    EXPECT_EQ(objets[2].value(QStringLiteral("status")), QStringLiteral("unreadable"));
    // The sentence is the one of the text output, without its final newline.
    EXPECT_EQ(
        objets[2].value(QStringLiteral("error")),
        QStringLiteral("Impossible d'ouvrir %1 : fichier introuvable.").arg(dansPhotos("non.jpg")));
    // The key is present with an empty array, so a reader can loop over the tags without looking
    // at the status first.
    EXPECT_EQ(objets[2].value(QStringLiteral("tags")), QJsonArray());
    // The absent file's code 2 outweighs the 1 that the file without EXIF would give.
    EXPECT_EQ(execution.code, 2);

    const ExecutionCli uneBalise =
        LanceCli(debut + QStringList{QStringLiteral("--tag"), QStringLiteral("DateTimeOriginal"),
                                     dansPhotos("photo.jpg")});
    const std::vector<QJsonObject> seule = Objets(uneBalise.sortie);
    ASSERT_EQ(seule.size(), 1u);
    // With --tag, the tags are still an array, now with a single object. The number is a JSON
    // number, so 0x9003 is written as 36867.
    EXPECT_EQ(
        seule[0].value(QStringLiteral("tags")).toArray(),
        QJsonArray({QJsonObject(
            {{"tag", 0x9003}, {"name", "DateTimeOriginal"}, {"text", "2003:11:29 07:55:00"}})}));
}

} // namespace
} // namespace kalvimbra::test
