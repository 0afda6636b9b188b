// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/native_path.h"

#include "common/disk_fixtures.h"
#include "support/file_opening.h"
#include "support/native_name.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra {
namespace {

// Checks that a path keeps its exact bytes when it is turned into text and back, joined to a child
// name or cut to its parent folder, and that opening it for reading gives either a usable
// descriptor or the reason for the failure. The first three groups compare bytes from tables and
// never touch the disk. The opening tests first create a file, link, folder, pipe or nothing in a
// temporary folder, then open that path and compare the failure kind and its message.
struct CasOctetsChemin {
    const char* nom;
    QByteArray octets;
};

class CheminDepuisOctets : public ::testing::TestWithParam<CasOctetsChemin> {};

// A path read from the system, shown in a message, then named again from that text: the same
// bytes, whatever they are.
TEST_P(CheminDepuisOctets, SonTexteRedonneLesMemesOctets) {
    const CheminNatif chemin = CheminNatif::depuisOctets(GetParam().octets);
    EXPECT_EQ(chemin.texte(), TexteDepuisOctets(GetParam().octets));
    // Text made from a path has to undo its own escapes: 0xE9 is U+DCE9 in the text and must be
    // 0xE9 again in the rebuilt path.
    EXPECT_EQ(CheminNatif::depuisTexte(chemin.texte()), chemin);
    EXPECT_EQ(QByteArray(chemin.natif()), GetParam().octets);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, CheminDepuisOctets,
    ::testing::Values(CasOctetsChemin{"ascii", "/photos/a.jpg"},
                      CasOctetsChemin{"utf8", "/photos/\xc3\xa9t\xc3\xa9/a.jpg"},
                      CasOctetsChemin{"latin1", "/photos/\xe9t\xe9/a.jpg"},
                      CasOctetsChemin{"octets_ff_fe", "/\xff\xfe/\x80.jpg"},
                      CasOctetsChemin{"substitut_encode", "/a/\xed\xb3\xa9.jpg"},
                      CasOctetsChemin{"marque_d_ordre", "\xef\xbb\xbf/a"}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasEnfant {
    const char* nom;
    QByteArray dossier;
    QByteArray enfant;
    // Expected bytes of the joined path, the same whether the child is given as a native name or
    // as text.
    QByteArray attendu;
};

class CheminEnfant : public ::testing::TestWithParam<CasEnfant> {};

TEST_P(CheminEnfant, UnSeulSeparateurEntreLeDossierEtLeNom) {
    const CasEnfant& cas = GetParam();
    const CheminNatif dossier = CheminNatif::depuisOctets(cas.dossier);
    EXPECT_EQ(dossier.enfant(NomNatif{cas.enfant}).octets(), cas.attendu);
    // The child goes through text here, so the name \xff.jpg is escaped and must be encoded back
    // before it is joined.
    EXPECT_EQ(dossier.enfant(TexteDepuisOctets(cas.enfant)).octets(), cas.attendu);
}

// A final backslash counts as a separator too, so no slash follows it. An empty folder adds none
// either: "a.dat" stays relative, where "/a.dat" would point to the root.
INSTANTIATE_TEST_SUITE_P(
    Cas, CheminEnfant,
    ::testing::Values(
        CasEnfant{"sans_separateur", "/donnees", "Modeles.dat", "/donnees/Modeles.dat"},
        CasEnfant{"avec_separateur", "/donnees/", "Modeles.dat", "/donnees/Modeles.dat"},
        CasEnfant{"barre_inverse", "C:\\donnees\\", "a.dat", "C:\\donnees\\a.dat"},
        CasEnfant{"racine", "/", "a.dat", "/a.dat"},
        CasEnfant{"dossier_vide", "", "a.dat", "a.dat"},
        CasEnfant{"nom_non_utf8", "/\xe9t\xe9", "\xff.jpg", "/\xe9t\xe9/\xff.jpg"}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasParent {
    const char* nom;
    QByteArray chemin;
    // Keeps its final separator, and is empty when the path has none.
    QByteArray parent;
};

class CheminParent : public ::testing::TestWithParam<CasParent> {};

// With the separator kept, "/b.dat" gives "/" and "b.dat" gives "", two results that would
// otherwise be hard to tell apart. Joining the name to either one with enfant gives the first path
// again.
TEST_P(CheminParent, JusquAuDernierSeparateur) {
    EXPECT_EQ(CheminNatif::depuisOctets(GetParam().chemin).dossierParent().octets(),
              GetParam().parent);
}

INSTANTIATE_TEST_SUITE_P(Cas, CheminParent,
                         ::testing::Values(CasParent{"fichier", "/a/b.dat", "/a/"},
                                           CasParent{"a_la_racine", "/b.dat", "/"},
                                           CasParent{"relatif_seul", "b.dat", ""},
                                           CasParent{"non_utf8", "/\xff/\xfe", "/\xff/"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// --- Opening from the path ---

struct CasOuverture {
    const char* nom;
    // Returns false if the setup itself failed, which stops the test before the opening is judged.
    std::function<bool(const QByteArray&)> prepare; // puts something at the path
    // Several causes may share one kind, so the message below is checked as well.
    EchecOuverture echec;
    QString raison; // empty: opened
};

// Creates or empties the file and writes the content in one call; a short write counts as a
// failure.
bool Ecrit(const QByteArray& chemin, const QByteArray& contenu) {
    const int fd = ::open(chemin.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    const bool ecrit =
        fd >= 0 && ::write(fd, contenu.constData(), size_t(contenu.size())) == contenu.size();
    // The close comes before ecrit in the condition so that the descriptor is released even when
    // the write failed.
    return fd >= 0 && ::close(fd) == 0 && ecrit;
}

class OuvertureFichier : public ::testing::TestWithParam<CasOuverture> {};

TEST_P(OuvertureFichier, OuvreOuDitPourquoiSansAttendre) {
    const CasOuverture& cas = GetParam();
    QTemporaryDir dossier;
    // The name holds bytes that are not UTF-8, so each case of the table also shows that the raw
    // bytes reach the system unchanged.
    const QByteArray chemin = QFile::encodeName(dossier.path()) + "/\xe9t\xe9 \xff.dat";
    ASSERT_TRUE(cas.prepare(chemin));

    const FichierLecture fichier = FichierLecture::ouvre(CheminNatif::depuisOctets(chemin));

    EXPECT_EQ(fichier.echec(), cas.echec);
    EXPECT_EQ(fichier.raison(), cas.raison);
    // An empty reason and an open file must go together.
    EXPECT_EQ(fichier.ouvert(), cas.raison.isEmpty());
    if (fichier.ouvert()) {
        // Both cases that open write "abcde", hence 5; a new case that opens needs content of the
        // same length. Through a link, this is the size of the target.
        EXPECT_EQ(fichier.taille(), 5);
        char octets[8] = {};
        // The buffer is larger than the file, so reading exactly 5 bytes shows that the descriptor
        // still stands at the start and that nothing follows the content.
        EXPECT_EQ(::read(fichier.descripteur(), octets, sizeof octets), 5);
    }
}

// The pipe has no writer, so a plain blocking open for reading would hang the test. The device is
// reached through a link, which shows that the kind of file is judged on the target.
INSTANTIATE_TEST_SUITE_P(
    Cas, OuvertureFichier,
    ::testing::Values(
        CasOuverture{"FichierOrdinaire", [](const QByteArray& c) { return Ecrit(c, "abcde"); },
                     EchecOuverture::Aucun, QString()},
        CasOuverture{"LienVersUnFichier",
                     [](const QByteArray& c) {
                         return Ecrit(c + ".cible", "abcde") &&
                                ::symlink((c + ".cible").constData(), c.constData()) == 0;
                     },
                     EchecOuverture::Aucun, QString()},
        CasOuverture{"Absent", [](const QByteArray&) { return true; }, EchecOuverture::Absent,
                     QStringLiteral("fichier introuvable")},
        CasOuverture{"LienSansCible",
                     [](const QByteArray& c) {
                         // The system reports ENOENT for this link as for a missing file, but
                         // something does exist at the path, so the expected kind is Refuse and
                         // not Absent.
                         return ::symlink((c + ".absent").constData(), c.constData()) == 0;
                     },
                     EchecOuverture::Refuse, QStringLiteral("lien symbolique sans cible")},
        CasOuverture{"Dossier",
                     [](const QByteArray& c) { return ::mkdir(c.constData(), 0700) == 0; },
                     EchecOuverture::Dossier, QStringLiteral("c'est un dossier")},
        CasOuverture{"Tube", [](const QByteArray& c) { return ::mkfifo(c.constData(), 0600) == 0; },
                     EchecOuverture::PasOrdinaire,
                     QStringLiteral("ce n'est pas un fichier ordinaire")},
        CasOuverture{"LienVersUnPeripherique",
                     [](const QByteArray& c) { return ::symlink("/dev/zero", c.constData()) == 0; },
                     EchecOuverture::PasOrdinaire,
                     QStringLiteral("ce n'est pas un fichier ordinaire")}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(OuvertureFichier, UnDossierDuCheminManquant) {
    QTemporaryDir dossier;
    // filePath only builds the name and creates nothing, so the folder "absent" is missing as well
    // as the file. The kind and code are those of a missing file; the message alone names the
    // folder.
    const FichierLecture fichier = FichierLecture::ouvre(
        CheminNatif::depuisTexte(dossier.filePath(QStringLiteral("absent/a.dat"))));
    EXPECT_EQ(fichier.echec(), EchecOuverture::Absent);
    EXPECT_EQ(fichier.raison(), QStringLiteral("dossier introuvable"));
    EXPECT_EQ(fichier.code(), ENOENT);
}

TEST(OuvertureFichier, UnFichierSansDroitDeLecture) {
    // Root is not held back by permission bits, so the open would succeed and the expected refusal
    // never come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir dossier;
    const QByteArray chemin = QFile::encodeName(dossier.filePath(QStringLiteral("a.dat")));
    ASSERT_TRUE(Ecrit(chemin, "abcde"));
    // Rights are removed only after the content is written. The temporary folder can still be
    // cleaned up, since deleting a file depends on the rights of its folder.
    ASSERT_EQ(::chmod(chemin.constData(), 0), 0);
    const FichierLecture fichier = FichierLecture::ouvre(CheminNatif::depuisOctets(chemin));
    // The same kind as a link without a target; the message and EACCES tell the two apart.
    EXPECT_EQ(fichier.echec(), EchecOuverture::Refuse);
    EXPECT_EQ(fichier.raison(), QStringLiteral("accès refusé"));
    EXPECT_EQ(fichier.code(), EACCES);
}

} // namespace
} // namespace kalvimbra
