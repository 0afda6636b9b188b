// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/files.h"

#include "common/temporary_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
using namespace Qt::StringLiterals;
namespace {

// --- Path rules ---

struct CasChemin {
    // Becomes the last part of the generated test name, so it may hold only ASCII letters, digits
    // and underscores and must be unique within its suite.
    const char* nom;
    QString chemin;
    // A null and an empty QString compare equal, so a case expecting QString() checks for empty
    // text and not for nullness.
    QString attendu;
};

// Generic on purpose: it serves each suite whose parameter has a nom member. Racine passes tuples,
// which have none, and so brings its own lambda.
auto NomDuCas = [](const auto& info) { return std::string(info.param.nom); };

// Uses a tuple where the other suites use CasChemin, because each case also carries the expected
// address flag.
class Racine : public ::testing::TestWithParam<std::tuple<const char*, QString, QString, bool>> {};

TEST_P(Racine, GivesRootAndAddressFlag) {
    const auto& [nom, chemin, racine, adresse] = GetParam();
    // Starts as the opposite of the expected flag, so the check passes only if RacineChemin writes
    // it in both directions. For "lecteur" it goes in true and must come back false.
    bool estAdresse = !adresse;
    EXPECT_EQ(RacineChemin(chemin, estAdresse), racine);
    EXPECT_EQ(estAdresse, adresse);
    // The standalone test must agree with the flag RacineChemin gives for the same text.
    EXPECT_EQ(EstAdresseInternet(chemin), adresse);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Racine,
    ::testing::Values(std::tuple("lecteur", u"C:\\Photos\\a.jpg"_s, u"C:\\"_s, false),
                      std::tuple("lecteur_seul", u"C:"_s, u"C:"_s, false),
                      std::tuple("reseau", u"\\\\serveur\\partage\\a.jpg"_s, u"\\\\serveur\\"_s,
                                 false),
                      std::tuple("reseau_serveur_seul", u"\\\\serveur"_s, u"\\\\serveur"_s, false),
                      std::tuple("https", u"https://exemple.fr/a"_s, u"https://"_s, true),
                      std::tuple("http_majuscules", u"HTTP://x"_s, u"HTTP://"_s, true),
                      std::tuple("mailto", u"Mailto:z"_s, u"Mailto:"_s, true),
                      std::tuple("ftp", u"ftp://x"_s, u"ftp://"_s, true),
                      std::tuple("telnet", u"telnet://x"_s, u"telnet://"_s, true),
                      std::tuple("news", u"news://x"_s, u"news://"_s, true),
                      std::tuple("relatif", u"Photos\\a.jpg"_s, QString(), false),
                      std::tuple("barre_inverse_initiale", u"\\a.jpg"_s, QString(), false),
                      std::tuple("posix_racine", u"/home/a.jpg"_s, u"/"_s, false),
                      std::tuple("vide", QString(), QString(), false)),
    [](const auto& info) { return std::string(std::get<0>(info.param)); });

class Separateur : public ::testing::TestWithParam<CasChemin> {};
TEST_P(Separateur, EndsWithItsSeparator) {
    EXPECT_EQ(AjouteSeparateur(GetParam().chemin), GetParam().attendu);
}
// The kind of path picks the separator: a backslash after a drive, a slash after an internet
// address, the system's own otherwise. An address ending in a backslash still gets its slash.
// Empty text becomes a lone separator, so on a POSIX system joining a name to it gives a path from
// the root.
INSTANTIATE_TEST_SUITE_P(
    Cas, Separateur,
    ::testing::Values(
        CasChemin{"barre_inverse", u"C:\\Photos"_s, u"C:\\Photos\\"_s},
        CasChemin{"deja_termine", u"C:\\Photos\\"_s, u"C:\\Photos\\"_s},
        CasChemin{"adresse", u"http://exemple.fr"_s, u"http://exemple.fr/"_s},
        CasChemin{"adresse_terminee", u"http://exemple.fr/"_s, u"http://exemple.fr/"_s},
        CasChemin{"adresse_barre_inverse", u"http://exemple.fr\\"_s, u"http://exemple.fr\\/"_s},
        CasChemin{"natif", u"/home/photos"_s, u"/home/photos"_s + QDir::separator()},
        CasChemin{"natif_termine", u"/home/photos/"_s, u"/home/photos/"_s},
        CasChemin{"vide", QString(), QString(QDir::separator())}),
    NomDuCas);

class Repertoire : public ::testing::TestWithParam<CasChemin> {};
TEST_P(Repertoire, KeepsTheFolderWithItsSeparator) {
    EXPECT_EQ(RepertoireDuChemin(GetParam().chemin), GetParam().attendu);
}
// The cut falls just after the last separator of either kind: "Photos/2004\a.jpg" is cut at the
// backslash although a slash comes earlier. Without a separator the result is empty, not the
// current folder.
INSTANTIATE_TEST_SUITE_P(
    Cas, Repertoire,
    ::testing::Values(
        CasChemin{"profond", u"C:\\Photos\\2004\\a.jpg"_s, u"C:\\Photos\\2004\\"_s},
        CasChemin{"racine_lecteur", u"C:\\a.jpg"_s, u"C:\\"_s},
        CasChemin{"sans_dossier", u"a.jpg"_s, QString()},
        CasChemin{"reseau", u"\\\\serveur\\partage\\a.jpg"_s, u"\\\\serveur\\partage\\"_s},
        CasChemin{"adresse", u"http://exemple.fr/a/b.html"_s, u"http://exemple.fr/a/"_s},
        CasChemin{"posix", u"/home/photos/a.jpg"_s, u"/home/photos/"_s},
        CasChemin{"posix_racine", u"/a.jpg"_s, u"/"_s},
        CasChemin{"relatif_mixte", u"Photos/2004\\a.jpg"_s, u"Photos/2004\\"_s}),
    NomDuCas);

class NomSeul : public ::testing::TestWithParam<CasChemin> {};
TEST_P(NomSeul, DropsTheFolder) {
    EXPECT_EQ(NomSansRepertoire(GetParam().chemin), GetParam().attendu);
}
// A single leading backslash and a single leading slash differ here: "\a.jpg" gives empty text,
// while "/a.jpg" gives "a.jpg".
INSTANTIATE_TEST_SUITE_P(
    Cas, NomSeul,
    ::testing::Values(CasChemin{"lecteur", u"C:\\Photos\\a.jpg"_s, u"a.jpg"_s},
                      CasChemin{"sans_dossier", u"a.jpg"_s, u"a.jpg"_s},
                      CasChemin{"barre_inverse_initiale", u"\\a.jpg"_s, QString()},
                      CasChemin{"termine_par_separateur", u"C:\\Photos\\"_s, QString()},
                      CasChemin{"posix", u"/home/a.jpg"_s, u"a.jpg"_s},
                      CasChemin{"posix_racine_garde_le_nom", u"/a.jpg"_s, u"a.jpg"_s}),
    NomDuCas);

class Extension : public ::testing::TestWithParam<CasChemin> {};
TEST_P(Extension, IsUpperCasedWithoutPoint) {
    EXPECT_EQ(ExtensionFichier(GetParam().chemin), GetParam().attendu);
}
// The last point is sought in the whole text, folders included, hence "B\C" for "C:\a.b\c". A
// closing quote is dropped, and upper-casing reaches accented letters.
INSTANTIATE_TEST_SUITE_P(Cas, Extension,
                         ::testing::Values(CasChemin{"simple", u"a.jpg"_s, u"JPG"_s},
                                           CasChemin{"dernier_point", u"a.b.Jpeg"_s, u"JPEG"_s},
                                           CasChemin{"sans_point", u"a"_s, QString()},
                                           CasChemin{"point_final", u"a."_s, QString()},
                                           CasChemin{"entre_guillemets", u"\"a.txt\""_s, u"TXT"_s},
                                           CasChemin{"accent_majuscule", u"a.é"_s, u"É"_s},
                                           CasChemin{"dossier_pointe", u"C:\\a.b\\c"_s, u"B\\C"_s}),
                         NomDuCas);

TEST(SepareGuillemets, SplitsTheQuotedPathFromTheRest) {
    QString texte = u"\"C:\\Mes documents\\x.exe\" /p"_s;
    // Filled beforehand to prove that the old content is replaced, not appended to. The space
    // after the closing quote stays in the rest.
    QString reste = "x";
    SepareGuillemets(texte, reste);
    EXPECT_EQ(texte, u"C:\\Mes documents\\x.exe"_s);
    EXPECT_EQ(reste, u" /p"_s);
}

TEST(SepareGuillemets, LeavesUnquotedOrUnclosedTextsAlone) {
    // The second text opens a quote and never closes it, so its opening quote must stay in place.
    for (const QString& avant : {u"C:\\x.exe /p"_s, u"\"C:\\x.exe /p"_s}) {
        QString texte = avant;
        // Refilled on each pass: the rest must come back empty even when nothing is split off.
        QString reste = "x";
        SepareGuillemets(texte, reste);
        EXPECT_EQ(texte, avant);
        EXPECT_EQ(reste, QString());
    }
}

TEST(EstCheminReseau, NeedsTwoBackslashes) {
    EXPECT_TRUE(EstCheminReseau(u"\\\\serveur"_s));
    EXPECT_FALSE(EstCheminReseau(u"\\serveur"_s));
    EXPECT_FALSE(EstCheminReseau(u"C:\\"_s));
}

// --- Files on disk ---

using test::Fichiers;

TEST_F(Fichiers, ExistenceCountsFilesFoldersAndDanglingLinks) {
    ecrit("a.jpg", "x");
    // The target is never created, so the link dangles. QFile::exists would follow it and answer
    // false, whereas FichierExiste must count the link itself.
    ASSERT_TRUE(QFile::link(chemin("absent"), chemin("lien")));
    EXPECT_TRUE(FichierExiste(chemin("a.jpg")));
    EXPECT_TRUE(FichierExiste(dossier.path()));
    EXPECT_TRUE(FichierExiste(chemin("lien")));
    EXPECT_FALSE(FichierExiste(chemin("absent")));
    // "a.jpg" would match this pattern, so a true result would mean that wildcards are expanded
    // instead of taken literally.
    EXPECT_FALSE(FichierExiste(chemin("*.jpg")));
    EXPECT_FALSE(FichierExiste(QString()));
}

} // namespace
} // namespace kalvimbra
