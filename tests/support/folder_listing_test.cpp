// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/folder_listing.h"

#include "common/disk_fixtures.h"
#include "support/text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kalvimbra {
using namespace Qt::StringLiterals;
using namespace kalvimbra::test;
namespace {

// Checks the wildcard filter on file names and the folder listings that use it. The parameterised
// half gives FiltreFichiers one name and one filter at a time and needs no disk. The other half
// fills a temporary folder with files, links and other entries, then compares the raw name bytes
// that ListeFichiers and ListeSousDossiers return. Those expected lists are ordered, so one
// comparison covers both the selection and the sort.
struct CasFiltre {
    const char* cas;
    const char16_t* nom;
    const char16_t* filtre;
    bool correspond;
};

class FiltreDeNoms : public ::testing::TestWithParam<CasFiltre> {};

TEST_P(FiltreDeNoms, MatchesWildcardsWithCaseIgnored) {
    const QString nom = QString::fromUtf16(GetParam().nom);
    const QString filtre = QString::fromUtf16(GetParam().filtre);
    // Only the name is upper-cased here; the filter goes in as written. The rows pass for "*.jpg"
    // and "*.JPEG" alike, so FiltreFichiers has to fold its own patterns in a compatible way.
    EXPECT_EQ(FiltreFichiers(filtre).correspondNomPlie(MajusculesSimples(nom)),
              GetParam().correspond);
}

// "*.tif" does not cover "scan.TIFF", because a pattern must reach the end of the name; the longer
// spelling needs its own entry.
constexpr const char16_t* kFiltreImages = u"*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.bmp;*.raw";

// Some rows guard less obvious rules. "*.*" needs a real dot, so "photo" is refused. The emoji is
// two UTF-16 units, yet one "?" must take it whole. Blank or empty patterns between semicolons are
// dropped, but a filter with nothing else in it accepts every name. The long run of "a" against
// many stars and a final "b" would take exponential time in a matcher that retries every star. The
// first field becomes the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, FiltreDeNoms,
    ::testing::Values(
        CasFiltre{"extension_exacte", u"photo.jpg", u"*.jpg", true},
        CasFiltre{"extension_en_majuscules", u"PHOTO.JPG", u"*.jpg", true},
        CasFiltre{"motif_en_majuscules", u"photo.jpeg", u"*.JPEG", true},
        CasFiltre{"accents_sans_casse", u"ÉTÉ.jpg", u"été*", true},
        CasFiltre{"autre_extension", u"photo.png", kFiltreImages, false},
        CasFiltre{"filtre_par_defaut_tiff", u"scan.TIFF", kFiltreImages, true},
        CasFiltre{"extension_plus_longue", u"photo.jpgx", u"*.jpg", false},
        CasFiltre{"extension_en_milieu_de_nom", u"photo.jpg.txt", u"*.jpg", false},
        CasFiltre{"point_seul_dans_le_motif", u"photo", u"*.*", false},
        CasFiltre{"etoile_seule", u"sans extension", u"*", true},
        CasFiltre{"etoile_vide", u"a.jpg", u"a*.jpg", true},
        CasFiltre{"point_d_interrogation", u"img1.jpg", u"img?.jpg", true},
        CasFiltre{"point_d_interrogation_pas_vide", u"img.jpg", u"img?.jpg", false},
        CasFiltre{"point_d_interrogation_un_seul", u"img12.jpg", u"img?.jpg", false},
        CasFiltre{"interrogation_sur_paire_de_substitution", u"a😀.jpg", u"a?.jpg", true},
        CasFiltre{"blancs_autour_des_motifs", u"a.gif", u"  *.jpg ;  *.gif  ", true},
        CasFiltre{"motifs_vides_ignores", u"a.gif", u";;*.gif;", true},
        CasFiltre{"filtre_vide_tout", u"a.txt", u"", true},
        CasFiltre{"filtre_blanc_tout", u"a.txt", u" ; ;", true},
        CasFiltre{"sans_joker_nom_entier", u"a.jpg", u"A.JPG", true},
        CasFiltre{"sans_joker_autre_nom", u"ab.jpg", u"a.jpg", false},
        CasFiltre{"etoiles_repetees", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                  u"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", false},
        CasFiltre{"retour_en_arriere", u"abcabcabd.jpg", u"*abd.jpg", true}),
    [](const auto& info) { return std::string(info.param.cas); });

class ListeDuDossier : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    void ecrit(const QByteArray& nom) { ASSERT_TRUE(EcritFichier(dossier.path(), nom, "x")); }
    // Returns bytes rather than text, so names that are not valid UTF-8 still compare exactly.
    std::vector<QByteArray> liste(const QString& filtre, bool* ok = nullptr) {
        std::vector<QByteArray> noms;
        for (const NomNatif& nom :
             ListeFichiers(CheminNatif::depuisTexte(dossier.path()), filtre, ok))
            noms.push_back(nom.octets);
        return noms;
    }
    QTemporaryDir dossier;
};

// Apart from notes.txt, each entry ends in .jpg, so only its type or its leading dot can keep it
// out.
TEST_F(ListeDuDossier, KeepsOnlyVisibleRegularFilesThatMatch) {
    ecrit("photo.jpg");
    ecrit("notes.txt");
    ecrit(".cachee.jpg");
    ASSERT_TRUE(CreeDossier(dossier.path(), "album.jpg"));
    // The target decides for a link: this one leads to a regular file and is listed, while the
    // dangling one and the one to a folder are not.
    ASSERT_TRUE(CreeLien(dossier.path(), "lien.jpg", "photo.jpg"));
    ASSERT_TRUE(CreeLien(dossier.path(), "pendant.jpg", "absent.jpg"));
    ASSERT_TRUE(CreeLien(dossier.path(), "vers-dossier.jpg", "album.jpg"));
    ASSERT_EQ(mkfifo(CheminOctets(dossier.path(), "tube.jpg").constData(), 0644), 0);
    // Starts at the opposite of the expected value, so the check proves that the listing wrote it.
    bool ok = false;
    EXPECT_EQ(liste("*.jpg", &ok), (std::vector<QByteArray>{"lien.jpg", "photo.jpg"}));
    EXPECT_TRUE(ok);
}

TEST_F(ListeDuDossier, ListsNamesThatAreNotUtf8FromTheirBytes) {
    // The byte 0xFF occurs nowhere in valid UTF-8. The name must keep it in octets, so that the
    // file can still be reached, while the displayed text shows U+FFFD in its place.
    ecrit("b\xff.jpg");
    ecrit("a.jpg");
    const std::vector<NomNatif> noms =
        ListeFichiers(CheminNatif::depuisTexte(dossier.path()), "*.jpg");
    ASSERT_EQ(noms.size(), 2u);
    EXPECT_EQ(noms[1].octets, "b\xff.jpg");
    EXPECT_EQ(noms[1].texteAffiche(), u"b\uFFFD.jpg"_s);
}

// The folder must tell case apart, or b.jpg and B.jpg would be one file. They tie once folded, so
// bytes decide: 0x42 comes before 0x62. Digits are compared as characters, not as numbers, which
// puts 10.jpg before 9.jpg.
TEST_F(ListeDuDossier, SortsWithCaseIgnoredAndBytesBreakingTies) {
    for (const char* nom : {"b.jpg", "B.jpg", "a.JPG", "C.jpg", "\xc3\xa9t\xc3\xa9.jpg",
                            "\xc3\x89t\xc3\xa9.jpg", "Z.jpg", "10.jpg", "9.jpg"})
        ecrit(nom);
    // Upper-cased: É (U+00C9) comes after Z.
    EXPECT_EQ(liste("*"),
              (std::vector<QByteArray>{"10.jpg", "9.jpg", "a.JPG", "B.jpg", "b.jpg", "C.jpg",
                                       "Z.jpg", "\xc3\x89t\xc3\xa9.jpg", "\xc3\xa9t\xc3\xa9.jpg"}));
}

TEST_F(ListeDuDossier, EmptyFilterListsEveryFile) {
    ecrit("a.txt");
    ecrit("b");
    EXPECT_EQ(liste(""), (std::vector<QByteArray>{"a.txt", "b"}));
}

TEST_F(ListeDuDossier, MissingFolderIsNotOk) {
    bool ok = true;
    EXPECT_TRUE(
        ListeFichiers(CheminNatif::depuisTexte(dossier.path() + "/absent"), "*", &ok).empty());
    EXPECT_FALSE(ok);
    // The same call without the flag: leaving it out must be accepted on the failure path too.
    EXPECT_TRUE(ListeFichiers(CheminNatif::depuisTexte(dossier.path() + "/absent"), "*").empty());
}

TEST_F(ListeDuDossier, SubfoldersAreTheVisibleFoldersAndLinksToFoldersInOrder) {
    ecrit("photo.jpg");
    for (const char* nom : {"b", "A", "\xff-vacances", ".cache"})
        ASSERT_TRUE(CreeDossier(dossier.path(), nom));
    // A link to a folder counts as a subfolder under its own name; the next one leads to a file
    // and is left out.
    ASSERT_TRUE(CreeLien(dossier.path(), "lien", "b"));
    ASSERT_TRUE(CreeLien(dossier.path(), "lien-photo", "photo.jpg"));
    bool ok = false;
    std::vector<QByteArray> noms;
    for (const NomNatif& nom : ListeSousDossiers(CheminNatif::depuisTexte(dossier.path()), &ok))
        noms.push_back(nom.octets);
    EXPECT_TRUE(ok);
    EXPECT_EQ(noms, (std::vector<QByteArray>{"A", "b", "lien", "\xff-vacances"}));
    QString raison;
    EXPECT_TRUE(
        ListeSousDossiers(CheminNatif::depuisTexte(dossier.path() + "/absent"), &ok, &raison)
            .empty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(raison.isEmpty());
}

// An empty list comes back for a missing folder as well; only the flag tells the two apart.
TEST_F(ListeDuDossier, EmptyFolderIsOk) {
    bool ok = false;
    EXPECT_TRUE(liste("*", &ok).empty());
    EXPECT_TRUE(ok);
}

} // namespace
} // namespace kalvimbra
