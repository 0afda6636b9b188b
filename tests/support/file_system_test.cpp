// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_system_posix.h"

#include "common/disk_fixtures.h"
#include "support/system_reason.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <tuple>

#include <sys/stat.h>

namespace kalvimbra {
using namespace Qt::StringLiterals;
using namespace kalvimbra::test;
using posix::EtapeRenommage;
using posix::OptionsRenommage;
using posix::RenommeSansEcraserDans;
namespace {

// Checks renaming that must not replace anything at the new name, and the local file system
// object, on real temporary folders. RenommeSansEcraserDans works inside an open folder descriptor
// and starts at the step given in options.premiere, which lets the suites force each of its three
// ways. Most tests that change a folder compare its whole state through EtatDossier, so a stray
// name is noticed as well as a lost one. The object keeps a folder open between calls, so the
// tests that move or replace folders depend on their order of calls and on relacheDossier.
const char* NomEtape(EtapeRenommage etape) {
    switch (etape) {
    case EtapeRenommage::RenommageExclusif:
        return "renameat2";
    case EtapeRenommage::LienPuisSuppression:
        return "lien";
    case EtapeRenommage::Reservation:
        return "reservation";
    }
    return "?";
}

// Shared by the three suites that cross a rename with its starting step; their test names come
// from NomEtape, so two steps must not share a name there.
const auto kEtapes =
    ::testing::Values(EtapeRenommage::RenommageExclusif, EtapeRenommage::LienPuisSuppression,
                      EtapeRenommage::Reservation);

// A temporary folder with its descriptor open, as the local file system holds it.
class DossierOuvert : public ::testing::Test {
protected:
    // Opened before the test body: the rename tests pass this descriptor and bare names, not
    // paths. O_DIRECTORY makes the open fail on anything but a folder.
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        fd = open(QFile::encodeName(temp.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
    }
    // Runs before the destructor of temp removes the folder. If SetUp failed, fd is still -1 and
    // close merely returns an error.
    void TearDown() override { close(fd); }
    QString dossier() const { return temp.path(); }
    CheminNatif chemin() const { return CheminNatif::depuisTexte(dossier()); }
    // A void helper, as ASSERT requires; a failure in it is recorded but returns only to the test.
    void ecrit(const QByteArray& nom, const QByteArray& contenu) {
        ASSERT_TRUE(EcritFichier(dossier(), nom, contenu)) << nom.constData();
    }

    QTemporaryDir temp;
    int fd = -1;
};

// --- The rename, on each of its three paths ---

class RenommageParEtape : public DossierOuvert,
                          public ::testing::WithParamInterface<EtapeRenommage> {
protected:
    Resultat renomme(const QByteArray& ancien, const QByteArray& nouveau,
                     OptionsRenommage options = {}) {
        // Overwrites the starting step of the options passed in, so the suite's parameter decides
        // the path even when a test sets other options.
        options.premiere = GetParam();
        return RenommeSansEcraserDans(fd, ancien, nouveau, options);
    }
};

TEST_P(RenommageParEtape, RenamesAndKeepsTheContent) {
    ecrit("a.jpg", "photo a");
    // A bystander: its unchanged entry in the final state shows that only the name asked for was
    // touched.
    ecrit("b.jpg", "photo b");
    EXPECT_TRUE(renomme("a.jpg", "c.JPG").ok());
    EXPECT_EQ(EtatDossier(dossier()),
              (std::map<QByteArray, QByteArray>{{"c.JPG", "photo a"}, {"b.jpg", "photo b"}}));
}

TEST_P(RenommageParEtape, ReportsAMissingFileAndLeavesNoReservation) {
    // The reservation path takes the new name before it finds that the old one is missing, so it
    // has to remove what it created; the folder must end empty on all three paths.
    const Resultat resultat = renomme("absent.jpg", "b.jpg");
    EXPECT_EQ(resultat.code, ENOENT);
    EXPECT_EQ(resultat.raison, u"fichier introuvable"_s);
    EXPECT_TRUE(EtatDossier(dossier()).empty());
}

TEST_P(RenommageParEtape, ReportsATooLongNameAndChangesNothing) {
    ecrit("a.jpg", "photo");
    // 252 + 4 = 256 bytes, one more than the 255 that Linux file systems usually allow; the
    // hard-names suite renames at exactly 255.
    const Resultat resultat = renomme("a.jpg", QByteArray(252, 'n') + ".JPG");
    EXPECT_EQ(resultat.code, ENAMETOOLONG);
    EXPECT_EQ(resultat.raison, u"nom trop long"_s);
    EXPECT_EQ(EtatDossier(dossier()), (std::map<QByteArray, QByteArray>{{"a.jpg", "photo"}}));
}

INSTANTIATE_TEST_SUITE_P(Etapes, RenommageParEtape, kEtapes,
                         [](const auto& info) { return std::string(NomEtape(info.param)); });

// A target already there, whatever it is, is never replaced.
enum class Occupant { Fichier, Dossier, LienPendant, LienVersAncien, MemeFichier };

const char* NomOccupant(Occupant occupant) {
    switch (occupant) {
    case Occupant::Fichier:
        return "fichier";
    case Occupant::Dossier:
        return "dossier";
    case Occupant::LienPendant:
        return "lien_pendant";
    case Occupant::LienVersAncien:
        return "lien_vers_l_ancien";
    case Occupant::MemeFichier:
        return "lien_dur_du_meme_fichier";
    }
    return "?";
}

// Three steps times five occupants: fifteen cases, each in a fresh folder.
class CibleOccupee : public DossierOuvert,
                     public ::testing::WithParamInterface<std::tuple<EtapeRenommage, Occupant>> {};

TEST_P(CibleOccupee, IsNeverReplaced) {
    const auto [etape, occupant] = GetParam();
    ecrit("a.jpg", "photo a");
    switch (occupant) {
    case Occupant::Fichier:
        ecrit("b.JPG", "photo b");
        break;
    case Occupant::Dossier:
        ASSERT_TRUE(CreeDossier(dossier(), "b.JPG"));
        break;
    case Occupant::LienPendant:
        // A lookup that follows links finds nothing here, so a step that tests the name that way
        // would take it for free.
        ASSERT_TRUE(CreeLien(dossier(), "b.JPG", "nulle-part.jpg"));
        break;
    case Occupant::LienVersAncien:
        // Followed, this link leads to the very file being renamed; the link itself still occupies
        // the name.
        ASSERT_TRUE(CreeLien(dossier(), "b.JPG", "a.jpg"));
        break;
    case Occupant::MemeFichier:
        // The two names are hard links to one file. POSIX rename does nothing and reports success
        // in that case, so a plain rename would leave both names and call it done; EEXIST is
        // expected instead.
        ASSERT_EQ(link(CheminOctets(dossier(), "a.jpg").constData(),
                       CheminOctets(dossier(), "b.JPG").constData()),
                  0);
        break;
    }
    // Taken once the occupant is in place, so the comparison at the end covers its content or link
    // target as well as the old file.
    const auto avant = EtatDossier(dossier());
    OptionsRenommage options;
    options.premiere = etape;
    const Resultat resultat = RenommeSansEcraserDans(fd, "a.jpg", "b.JPG", options);
    EXPECT_EQ(resultat.code, EEXIST);
    EXPECT_EQ(resultat.raison, u"le nom est déjà pris"_s);
    EXPECT_EQ(EtatDossier(dossier()), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Occupants, CibleOccupee,
    ::testing::Combine(kEtapes, ::testing::Values(Occupant::Fichier, Occupant::Dossier,
                                                  Occupant::LienPendant, Occupant::LienVersAncien,
                                                  Occupant::MemeFichier)),
    [](const auto& info) {
        // Gives names such as renameat2_fichier; the step's name comes first, then the occupant's.
        return std::string(NomEtape(std::get<0>(info.param))) + "_" +
               NomOccupant(std::get<1>(info.param));
    });

// Names that shells and scripts trip on are only bytes here.
struct CasNom {
    // Names the test, since the file names themselves hold characters that GoogleTest does not
    // accept there.
    const char* cas;
    QByteArray ancien;
    QByteArray nouveau;
};

class NomsDifficiles : public DossierOuvert,
                       public ::testing::WithParamInterface<std::tuple<EtapeRenommage, CasNom>> {};

TEST_P(NomsDifficiles, AreRenamedFromTheirExactBytes) {
    const auto& [etape, cas] = GetParam();
    ecrit(cas.ancien, "contenu");
    OptionsRenommage options;
    options.premiere = etape;
    ASSERT_TRUE(RenommeSansEcraserDans(fd, cas.ancien, cas.nouveau, options).ok());
    // The map holds one entry, so the content is under exactly the new bytes and no name was left
    // by an expansion or a changed encoding.
    EXPECT_EQ(EtatDossier(dossier()), (std::map<QByteArray, QByteArray>{{cas.nouveau, "contenu"}}));
}

// The 255-byte names are 251 + 4, the longest usually allowed. The last case changes only the
// letters' case: on a case-sensitive file system that is a different, free name, not one already
// taken.
INSTANTIATE_TEST_SUITE_P(
    Noms, NomsDifficiles,
    ::testing::Combine(
        kEtapes,
        ::testing::Values(CasNom{"retour_a_la_ligne", "a\nb.jpg", "c\nd.JPG"},
                          CasNom{"guillemets", "l'\"été\".jpg", "\"x\" 'y'.JPG"},
                          CasNom{"dollar_et_accents_graves", "$HOME.jpg", "`id` $(id).JPG"},
                          CasNom{"tiret_en_tete", "-rf.jpg", "--help.JPG"},
                          CasNom{"pour_cent_et_etoile", "100%.jpg", "*?.JPG"},
                          CasNom{"noms_de_255_octets", QByteArray(251, 'a') + ".jpg",
                                 QByteArray(251, 'b') + ".JPG"},
                          CasNom{"utf8_invalide", "\xff\xfe photo.jpg", "\xe9t\xe9.JPG"},
                          CasNom{"casse_seule", "photo.jpg", "photo.JPG"})),
    [](const auto& info) {
        return std::string(NomEtape(std::get<0>(info.param))) + "_" + std::get<1>(info.param).cas;
    });

// Anything but one plain name of the folder is refused before any system call.
struct CasNomInvalide {
    const char* cas;
    QByteArray nom;
};

class NomsInvalides : public DossierOuvert, public ::testing::WithParamInterface<CasNomInvalide> {};

TEST_P(NomsInvalides, AreRefusedAsNewNameAndNeverUsedAsPath) {
    ASSERT_TRUE(CreeDossier(dossier(), "sous"));
    ecrit("a.jpg", "photo");
    const auto avant = EtatDossier(dossier());
    // A separate snapshot, because EtatDossier shows a subfolder as "[dossier]" without its
    // content; a file moved into "sous" would not show in the outer state.
    const auto avantSous = EtatDossier(dossier() + "/sous");
    for (const EtapeRenommage etape :
         {EtapeRenommage::RenommageExclusif, EtapeRenommage::LienPuisSuppression,
          EtapeRenommage::Reservation}) {
        OptionsRenommage options;
        options.premiere = etape;
        const Resultat resultat = RenommeSansEcraserDans(fd, "a.jpg", GetParam().nom, options);
        EXPECT_EQ(resultat.code, EINVAL) << NomEtape(etape);
        EXPECT_EQ(resultat.raison, u"nom de fichier invalide"_s);
    }
    // The object must refuse the same names when it is given a path and the two names instead of a
    // descriptor.
    auto local = posix::NouveauSystemeFichiersLocal();
    EXPECT_EQ(local->renommeSansEcraser(chemin(), {"a.jpg"}, {GetParam().nom}).code, EINVAL);
    EXPECT_EQ(EtatDossier(dossier()), avant);
    EXPECT_EQ(EtatDossier(dossier() + "/sous"), avantSous);
}

// The zero-byte case gives its length, 7, because a plain literal would stop at the zero and leave
// "b", a valid name. "sous/b.jpg" points into a folder that exists, so only the check of the name
// stops it.
INSTANTIATE_TEST_SUITE_P(Noms, NomsInvalides,
                         ::testing::Values(CasNomInvalide{"vide", ""}, CasNomInvalide{"point", "."},
                                           CasNomInvalide{"deux_points", ".."},
                                           CasNomInvalide{"sous_dossier", "sous/b.jpg"},
                                           CasNomInvalide{"dossier_parent", "../x.jpg"},
                                           CasNomInvalide{"barre_finale", "b.jpg/"},
                                           CasNomInvalide{"octet_nul", QByteArray("b\0c.jpg", 7)}),
                         [](const auto& info) { return std::string(info.param.cas); });

TEST_F(DossierOuvert, InvalidOldNamesAreRefused) {
    ASSERT_TRUE(CreeDossier(dossier(), "sous"));
    // The file really exists at sous/b.jpg, so a path would have worked: EINVAL shows that the
    // form of the name was refused, not that a file was missing.
    ASSERT_TRUE(EcritFichier(dossier() + "/sous", "b.jpg", "photo"));
    for (const QByteArray& ancien : {QByteArray("sous/b.jpg"), QByteArray(".."), QByteArray()})
        EXPECT_EQ(RenommeSansEcraserDans(fd, ancien, "c.jpg").code, EINVAL) << ancien.constData();
    EXPECT_EQ(EtatDossier(dossier()), (std::map<QByteArray, QByteArray>{{"sous", "[dossier]"}}));
    EXPECT_EQ(LitFichier(dossier() + "/sous", "b.jpg"), "photo");
}

// --- Races and failures inside the fallbacks ---

TEST_F(DossierOuvert, ReservationReplacedByAnotherFileIsLeftAlone) {
    ecrit("a.jpg", "photo a");
    OptionsRenommage options;
    options.premiere = EtapeRenommage::Reservation;
    // The hook runs after the new name has been reserved and before the rename onto it. Replacing
    // the reservation at that moment stands for another program taking the name; the code must
    // notice that the file there is no longer its own, or the rename would destroy it.
    options.avantRenommageSurReservation = [this] {
        unlink(CheminOctets(dossier(), "b.JPG").constData());
        EcritFichier(dossier(), "b.JPG", "intrus");
    };
    EXPECT_EQ(RenommeSansEcraserDans(fd, "a.jpg", "b.JPG", options).code, EEXIST);
    EXPECT_EQ(EtatDossier(dossier()),
              (std::map<QByteArray, QByteArray>{{"a.jpg", "photo a"}, {"b.JPG", "intrus"}}));
}

TEST_F(DossierOuvert, ReservationReplacedByALinkIsLeftAlone) {
    ecrit("a.jpg", "photo a");
    OptionsRenommage options;
    options.premiere = EtapeRenommage::Reservation;
    // Same moment, but with a dangling link in place of the reservation: the check has to look at
    // the name itself, since following the link finds nothing. EtatDossier shows a link as
    // "[lien]" and its target.
    options.avantRenommageSurReservation = [this] {
        unlink(CheminOctets(dossier(), "b.JPG").constData());
        CreeLien(dossier(), "b.JPG", "ailleurs");
    };
    EXPECT_EQ(RenommeSansEcraserDans(fd, "a.jpg", "b.JPG", options).code, EEXIST);
    EXPECT_EQ(EtatDossier(dossier()), (std::map<QByteArray, QByteArray>{
                                          {"a.jpg", "photo a"}, {"b.JPG", "[lien] ailleurs"}}));
}

TEST_F(DossierOuvert, ReservationIsRemovedWhenTheRenameFails) {
    ASSERT_TRUE(CreeDossier(dossier(), "album"));
    OptionsRenommage options;
    options.premiere = EtapeRenommage::Reservation;
    // A folder cannot be renamed onto a file: the rename onto the reservation fails.
    EXPECT_EQ(RenommeSansEcraserDans(fd, "album", "b", options).code, ENOTDIR);
    // The reservation "b" is gone after the failure; left behind, it would be an empty file that
    // makes the name look taken on the next try.
    EXPECT_EQ(EtatDossier(dossier()), (std::map<QByteArray, QByteArray>{{"album", "[dossier]"}}));
}

TEST_F(DossierOuvert, LinkIsUndoneWhenTheOldNameCannotBeRemoved) {
    ecrit("a.jpg", "photo a");
    OptionsRenommage options;
    options.premiere = EtapeRenommage::LienPuisSuppression;
    // Stands in for the removal of a name: it fails for the old name but really removes any other,
    // so the new link can be taken back. It sets errno as unlinkat does, because the result's code
    // comes from there.
    options.supprimeNom = [](int dossierFd, const char* nom) {
        if (std::string_view(nom) == "a.jpg") {
            errno = EBUSY;
            return -1;
        }
        return unlinkat(dossierFd, nom, 0);
    };
    const Resultat resultat = RenommeSansEcraserDans(fd, "a.jpg", "b.JPG", options);
    EXPECT_EQ(resultat.code, EBUSY);
    EXPECT_EQ(resultat.raison, u"fichier occupé"_s);
    // The new name was linked, then removed again, so the file has its old name alone, as before
    // the call.
    EXPECT_EQ(EtatDossier(dossier()), (std::map<QByteArray, QByteArray>{{"a.jpg", "photo a"}}));
}

TEST_F(DossierOuvert, FileLeftUnderBothNamesIsSaidSo) {
    ecrit("a.jpg", "photo a");
    OptionsRenommage options;
    options.premiere = EtapeRenommage::LienPuisSuppression;
    // Fails for every name, so neither the old name nor the new link can be removed. The file then
    // stays under both, and the reason says so after the usual text for EPERM.
    options.supprimeNom = [](int, const char*) {
        errno = EPERM;
        return -1;
    };
    const Resultat resultat = RenommeSansEcraserDans(fd, "a.jpg", "b.JPG", options);
    EXPECT_EQ(resultat.code, EPERM);
    EXPECT_EQ(resultat.raison,
              u"opération non permise (le fichier porte maintenant les deux noms)"_s);
    EXPECT_EQ(EtatDossier(dossier()),
              (std::map<QByteArray, QByteArray>{{"a.jpg", "photo a"}, {"b.JPG", "photo a"}}));
}

// --- The local file system object ---

class SystemeLocal : public DossierOuvert {
protected:
    // A member of the derived class, so it is destroyed before temp removes the folder.
    std::unique_ptr<SystemeFichiers> systeme = posix::NouveauSystemeFichiersLocal();
};

TEST_F(SystemeLocal, TargetAppearingAfterTheCheckIsNotReplaced) {
    ecrit("a.jpg", "photo a");
    // A free name here promises nothing for later: the file written next appears between the check
    // and the rename, and the rename itself has to detect it.
    ASSERT_FALSE(systeme->existe(chemin(), {"b.JPG"}));
    ecrit("b.JPG", "arrivé entre-temps");
    EXPECT_EQ(systeme->renommeSansEcraser(chemin(), {"a.jpg"}, {"b.JPG"}).code, EEXIST);
    EXPECT_EQ(EtatDossier(dossier()), (std::map<QByteArray, QByteArray>{
                                          {"a.jpg", "photo a"}, {"b.JPG", "arrivé entre-temps"}}));
}

TEST_F(SystemeLocal, ExistsForAnythingAtThePlainName) {
    ecrit("fichier", "x");
    ASSERT_TRUE(CreeDossier(dossier(), "dossier"));
    ASSERT_TRUE(CreeLien(dossier(), "lien_pendant", "nulle-part"));
    ASSERT_TRUE(EcritFichier(dossier() + "/dossier", "dedans", "x"));
    EXPECT_TRUE(systeme->existe(chemin(), {"fichier"}));
    EXPECT_TRUE(systeme->existe(chemin(), {"dossier"}));
    EXPECT_TRUE(systeme->existe(chemin(), {"lien_pendant"}));
    EXPECT_FALSE(systeme->existe(chemin(), {"absent"}));
    EXPECT_FALSE(systeme->existe(chemin(), {"FICHIER"}));
    // "dossier/dedans" and ".." do exist on the disk, but they are not plain names of this folder,
    // so the answer is no.
    EXPECT_FALSE(systeme->existe(chemin(), {"dossier/dedans"}));
    EXPECT_FALSE(systeme->existe(chemin(), {".."}));
    // A folder that cannot be opened gives a plain "no" rather than an error.
    EXPECT_FALSE(systeme->existe(CheminNatif::depuisTexte(dossier() + "/absent"), {"fichier"}));
}

// Only a regular file is one (not a folder, a link to a file or a FIFO); case counts on this
// file system, even where the other case names another file.
TEST_F(SystemeLocal, TellsRegularFilesAndWhetherCaseCounts) {
    ecrit("IMG.jpg", "x");
    // These two differ in the case of both the stem and the extension, so that the name in the
    // other case really exists and is another file: finding it must not be taken as proof that
    // case is ignored.
    ecrit("autre.JPG", "y");
    ecrit("AUTRE.jpg", "z");
    ASSERT_TRUE(CreeDossier(dossier(), "IMG.xmp"));
    ASSERT_TRUE(CreeLien(dossier(), "IMG.aae", "IMG.jpg"));
    ASSERT_EQ(mkfifo(QFile::encodeName(dossier() + "/IMG.thm").constData(), 0644), 0);
    EXPECT_TRUE(systeme->estFichierOrdinaire(chemin(), {"IMG.jpg"}));
    // "img.JPG" would be found if case were ignored, and ".." is refused as a name.
    for (const QByteArray nom : {"IMG.xmp", "IMG.aae", "IMG.thm", "absent", "img.JPG", ".."})
        EXPECT_FALSE(systeme->estFichierOrdinaire(chemin(), {nom})) << nom.constData();
    // "1234" has no letter whose case could change, and "absent" names nothing; both must still
    // answer that case counts.
    for (const QByteArray nom : {"IMG.jpg", "autre.JPG", "1234", "absent"})
        EXPECT_FALSE(systeme->casseIgnoree(chemin(), {nom})) << nom.constData();
}

TEST_F(SystemeLocal, FollowsTheFolderPathItIsGiven) {
    QTemporaryDir autre;
    ASSERT_TRUE(EcritFichier(autre.path(), "x.jpg", "autre"));
    ecrit("y.jpg", "ici");
    // The calls go back and forth between two folders, so a folder kept open from the call before
    // must not serve for a different path.
    EXPECT_FALSE(systeme->existe(chemin(), {"x.jpg"}));
    EXPECT_TRUE(systeme->existe(CheminNatif::depuisTexte(autre.path()), {"x.jpg"}));
    EXPECT_TRUE(
        systeme->renommeSansEcraser(CheminNatif::depuisTexte(autre.path()), {"x.jpg"}, {"z.jpg"})
            .ok());
    // The same new name as in the other folder: there is no clash, because each rename stays in
    // its own.
    EXPECT_TRUE(systeme->renommeSansEcraser(chemin(), {"y.jpg"}, {"z.jpg"}).ok());
    EXPECT_EQ(LitFichier(autre.path(), "z.jpg"), "autre");
    EXPECT_EQ(LitFichier(dossier(), "z.jpg"), "ici");
}

// The engine names the folder one way for a whole run: the path is taken as given, and another
// spelling of it opens whatever folder has that path now.
TEST_F(SystemeLocal, AnotherSpellingOfThePathOpensTheFolderAgain) {
    const QString photos = dossier() + "/photos";
    ASSERT_TRUE(CreeDossier(dossier(), "photos"));
    ASSERT_TRUE(EcritFichier(photos, "a.jpg", "avant"));
    // This first call is what opens the folder and keeps it; the steps below depend on it.
    ASSERT_TRUE(systeme->existe(CheminNatif::depuisTexte(photos), {"a.jpg"}));
    ASSERT_TRUE(QDir(dossier()).rename("photos", "ailleurs"));
    // A new, empty folder now has the path, while the one held has moved to "ailleurs" with a.jpg
    // still in it.
    ASSERT_TRUE(CreeDossier(dossier(), "photos"));
    EXPECT_TRUE(systeme->existe(CheminNatif::depuisTexte(photos),
                                {"a.jpg"})); // the folder held, now "ailleurs"
    EXPECT_TRUE(systeme->dates(CheminNatif::depuisTexte(photos), {"a.jpg"}).ok);
    // The final slash makes the path a different text, so the folder is opened again and the new,
    // empty one answers.
    EXPECT_FALSE(systeme->existe(CheminNatif::depuisTexte(photos + "/"), {"a.jpg"}));
    EXPECT_EQ(systeme->litDebut(CheminNatif::depuisTexte(photos + "/"), {"a.jpg"}, 100), "");
    // Once released, the first spelling also leads to the new folder, where a.jpg does not exist.
    systeme->relacheDossier();
    EXPECT_FALSE(systeme->existe(CheminNatif::depuisTexte(photos), {"a.jpg"}));
}

TEST_F(SystemeLocal, FolderReplacedWhileOpenIsFollowed) {
    const QString photos = dossier() + "/photos";
    ASSERT_TRUE(CreeDossier(dossier(), "photos"));
    ASSERT_TRUE(EcritFichier(photos, "a.jpg", "avant"));
    ASSERT_TRUE(systeme->existe(CheminNatif::depuisTexte(photos), {"a.jpg"}));
    // Here the held folder is deleted, not moved as in the test before. A deleted folder must not
    // go on answering for its path: the new one is opened, and c.jpg is found in it.
    ASSERT_TRUE(QDir(photos).removeRecursively());
    ASSERT_TRUE(CreeDossier(dossier(), "photos"));
    ASSERT_TRUE(EcritFichier(photos, "c.jpg", "après"));
    EXPECT_TRUE(systeme->existe(CheminNatif::depuisTexte(photos), {"c.jpg"}));
    EXPECT_EQ(systeme->litDebut(CheminNatif::depuisTexte(photos), {"c.jpg"}, 100), "après");
}

TEST_F(SystemeLocal, FolderRemovedWhileOpenFailsCleanly) {
    const QString photos = dossier() + "/photos";
    ASSERT_TRUE(CreeDossier(dossier(), "photos"));
    ASSERT_TRUE(EcritFichier(photos, "a.jpg", "avant"));
    ASSERT_TRUE(systeme->existe(CheminNatif::depuisTexte(photos), {"a.jpg"}));
    // Nothing takes the folder's place this time. Operations that return a reason give ENOENT;
    // existe and dates have none to give and just answer no.
    ASSERT_TRUE(QDir(photos).removeRecursively());
    EXPECT_EQ(
        systeme->renommeSansEcraser(CheminNatif::depuisTexte(photos), {"a.jpg"}, {"b.jpg"}).code,
        ENOENT);
    Resultat erreur;
    EXPECT_EQ(systeme->creeFichierAjout(CheminNatif::depuisTexte(photos), {"u.sh"}, false, erreur),
              nullptr);
    EXPECT_EQ(erreur.code, ENOENT);
    EXPECT_FALSE(systeme->existe(CheminNatif::depuisTexte(photos), {"a.jpg"}));
    EXPECT_FALSE(systeme->dates(CheminNatif::depuisTexte(photos), {"a.jpg"}).ok);
    // No call may create the folder again while trying to serve the request.
    EXPECT_TRUE(EtatDossier(dossier()).empty());
}

TEST_F(SystemeLocal, DatesAreLocalToTheSecond) {
    ecrit("a.jpg", "photo");
    const QDateTime modification(QDate(2003, 12, 1), QTime(15, 50, 0), Qt::LocalTime);
    // UTIME_OMIT leaves the access time alone. The modification time gets 0.7 s more than the
    // whole second, which must be dropped and not rounded up to 15:50:01.
    const timespec temps[2] = {{0, UTIME_OMIT},
                               {time_t(modification.toSecsSinceEpoch()), 700'000'000}};
    ASSERT_EQ(utimensat(fd, "a.jpg", temps, 0), 0);
    const DatesFichier dates = systeme->dates(chemin(), {"a.jpg"});
    ASSERT_TRUE(dates.ok);
    EXPECT_EQ(dates.modification, modification);
    EXPECT_EQ(dates.modification.date(), modification.date());
    EXPECT_EQ(dates.modification.time(), modification.time());
    EXPECT_EQ(dates.modification.offsetFromUtc(), modification.offsetFromUtc());
    // Not every file system records a birth time. Where there is one, the creation date is that
    // time with its milliseconds taken off; elsewhere it is the modification date.
    QDateTime naissance = QFileInfo(dossier() + "/a.jpg").birthTime();
    if (naissance.isValid())
        EXPECT_EQ(dates.creation, naissance.addMSecs(-naissance.time().msec()));
    else
        EXPECT_EQ(dates.creation, modification);
}

// Within a run the conversions of seconds already seen are kept: the dates stay those of a
// fresh conversion, for files sharing a second and around both daylight-saving changes.
TEST_F(SystemeLocal, DatesWithinARunAreThoseOfAFreshConversion) {
    // In a zone such as France, the second after 01:59:59 on this day is 03:00:00, and 02:59:59 on
    // 31 October comes twice, 3600 s apart. A kept conversion reused for a neighbouring second
    // would be an hour off there.
    const QDateTime ete(QDate(2021, 3, 28), QTime(1, 59, 59), Qt::LocalTime);
    const QDateTime hiver(QDate(2021, 10, 31), QTime(2, 59, 59), Qt::LocalTime);
    // Repeats come both next to each other and far apart, so a kept value is used again at once
    // and also after others have been converted.
    const std::vector<qint64> secondes = {1'000'000'000,
                                          1'000'000'000,
                                          1'000'000'001,
                                          ete.toSecsSinceEpoch(),
                                          ete.toSecsSinceEpoch() + 1,
                                          ete.toSecsSinceEpoch(),
                                          hiver.toSecsSinceEpoch(),
                                          hiver.toSecsSinceEpoch() + 3600,
                                          hiver.toSecsSinceEpoch() + 1,
                                          1'000'000'000};
    for (std::size_t i = 0; i < secondes.size(); ++i) {
        const QByteArray nom = "p" + QByteArray::number(qulonglong(i)) + ".jpg";
        ecrit(nom, "photo");
        const timespec temps[2] = {{0, UTIME_OMIT}, {time_t(secondes[i]), 0}};
        ASSERT_EQ(utimensat(fd, nom.constData(), temps, 0), 0);
    }
    Resultat erreur;
    // Listing the folder starts the run in which conversions are kept; relacheDossier at the end
    // closes it.
    systeme->nomsDuDossier(chemin(), erreur);
    ASSERT_TRUE(erreur.ok());
    for (std::size_t i = 0; i < secondes.size(); ++i) {
        const QByteArray nom = "p" + QByteArray::number(qulonglong(i)) + ".jpg";
        const DatesFichier dates = systeme->dates(chemin(), {nom});
        ASSERT_TRUE(dates.ok) << nom.constData();
        const QDateTime attendue = QDateTime::fromSecsSinceEpoch(secondes[i], Qt::LocalTime);
        EXPECT_EQ(dates.modification, attendue) << nom.constData();
        EXPECT_EQ(dates.modification.time(), attendue.time()) << nom.constData();
        // Needed beside the clock time: the two 02:59:59 of October read the same and differ only
        // by their offset from UTC.
        EXPECT_EQ(dates.modification.offsetFromUtc(), attendue.offsetFromUtc()) << nom.constData();
    }
    systeme->relacheDossier();
}

TEST_F(SystemeLocal, DatesOfALinkAreThoseOfItsTarget) {
    ecrit("a.jpg", "photo");
    const timespec temps[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(fd, "a.jpg", temps, 0), 0);
    // The link is created now and so has a recent time of its own; the old date expected below can
    // only come from its target.
    ASSERT_TRUE(CreeLien(dossier(), "lien.jpg", "a.jpg"));
    const DatesFichier dates = systeme->dates(chemin(), {"lien.jpg"});
    ASSERT_TRUE(dates.ok);
    EXPECT_EQ(dates.modification.toSecsSinceEpoch(), 1'000'000'000);
}

TEST_F(SystemeLocal, DatesOfAMissingFileAreNotOk) {
    EXPECT_FALSE(systeme->dates(chemin(), {"absent.jpg"}).ok);
    // The name exists but leads nowhere, and since dates follow links there is nothing to date.
    ASSERT_TRUE(CreeLien(dossier(), "pendant.jpg", "absent.jpg"));
    EXPECT_FALSE(systeme->dates(chemin(), {"pendant.jpg"}).ok);
}

TEST_F(SystemeLocal, ReadsTheStartOfAFile) {
    QByteArray contenu(10000, '\0');
    // Successive bytes differ, and the pattern comes back after 256 bytes, so a read starting a
    // few bytes off does not match.
    for (int i = 0; i < contenu.size(); ++i)
        contenu[i] = char(i * 7);
    ecrit("grand.jpg", contenu);
    ecrit("petit.jpg", "0123456789");
    ASSERT_TRUE(CreeLien(dossier(), "lien.jpg", "petit.jpg"));
    ASSERT_TRUE(CreeLien(dossier(), "pendant.jpg", "absent.jpg"));
    EXPECT_EQ(systeme->litDebut(chemin(), {"grand.jpg"}, 4096), contenu.first(4096));
    // Asking for more than the file holds gives its 10 bytes, with no padding up to 4096.
    EXPECT_EQ(systeme->litDebut(chemin(), {"petit.jpg"}, 4096), "0123456789");
    EXPECT_EQ(systeme->litDebut(chemin(), {"lien.jpg"}, 4), "0123");
    // A dangling link, a missing file and a length of zero give the same empty result, so a caller
    // cannot tell them apart from it.
    EXPECT_TRUE(systeme->litDebut(chemin(), {"pendant.jpg"}, 4096).isEmpty());
    EXPECT_TRUE(systeme->litDebut(chemin(), {"absent.jpg"}, 4096).isEmpty());
    EXPECT_TRUE(systeme->litDebut(chemin(), {"petit.jpg"}, 0).isEmpty());
}

TEST_F(SystemeLocal, ReadingAFifoGivesNothingAndDoesNotHang) {
    // No one writes to this FIFO. Opening one for reading normally waits for a writer, so an
    // ordinary open would block the test for good.
    ASSERT_EQ(mkfifo(CheminOctets(dossier(), "tube.jpg").constData(), 0644), 0);
    EXPECT_TRUE(systeme->litDebut(chemin(), {"tube.jpg"}, 4096).isEmpty());
    EXPECT_EQ(systeme->ouvre(chemin(), {"tube.jpg"}), nullptr);
}

TEST_F(SystemeLocal, AnOpenedFileIsReadAtAnyPosition) {
    QByteArray contenu(10000, '\0');
    for (int i = 0; i < contenu.size(); ++i)
        contenu[i] = char(i * 7);
    ecrit("grand.jpg", contenu);
    ASSERT_TRUE(CreeLien(dossier(), "lien.jpg", "grand.jpg"));
    ASSERT_TRUE(CreeLien(dossier(), "pendant.jpg", "absent.jpg"));
    ASSERT_TRUE(CreeDossier(dossier(), "album"));
    const std::unique_ptr<SourceOctets> source = systeme->ouvre(chemin(), {"grand.jpg"});
    // Asserted, because the reads below go through the pointer.
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->taille(), 10000);
    EXPECT_EQ(source->lit(0, 4096), contenu.first(4096));
    EXPECT_EQ(source->lit(9000, 500), contenu.mid(9000, 500));
    // At the end: what the file holds; past it, or for nothing asked: nothing. A huge request
    // takes the memory of what is read.
    EXPECT_EQ(source->lit(9990, qsizetype(1) << 40), contenu.mid(9990));
    EXPECT_TRUE(source->lit(10000, 10).isEmpty());
    EXPECT_TRUE(source->lit(-1, 10).isEmpty());
    EXPECT_TRUE(source->lit(5, 0).isEmpty());
    // The file is held: removing its name does not stop the reads.
    ASSERT_EQ(unlink(CheminOctets(dossier(), "grand.jpg").constData()), 0);
    EXPECT_EQ(source->lit(100, 3), contenu.mid(100, 3));
    // A new file under the old name: the link, resolved by name, now reads its ten bytes, whereas
    // source just above still read the removed one.
    ecrit("grand.jpg", "0123456789");
    EXPECT_EQ(systeme->ouvre(chemin(), {"lien.jpg"})->lit(2, 3), "234");
    EXPECT_EQ(systeme->ouvre(chemin(), {"pendant.jpg"}), nullptr);
    EXPECT_EQ(systeme->ouvre(chemin(), {"absent.jpg"}), nullptr);
    EXPECT_EQ(systeme->ouvre(chemin(), {"album"}), nullptr);
    // The file exists one folder up from nowhere useful here: a name with a slash is refused,
    // whatever it leads to.
    EXPECT_EQ(systeme->ouvre(chemin(), {"../grand.jpg"}), nullptr);
}

// Opening with the dates: the same source as ouvre and the same dates as dates, for every kind
// of name (a file, a link to one, a folder, a FIFO, a dangling link, nothing), within a run.
TEST_F(SystemeLocal, OpeningWithTheDatesAgreesWithOuvreAndDates) {
    ecrit("photo.jpg", "0123456789");
    const timespec temps[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(fd, "photo.jpg", temps, 0), 0);
    ASSERT_TRUE(CreeLien(dossier(), "lien.jpg", "photo.jpg"));
    ASSERT_TRUE(CreeLien(dossier(), "pendant.jpg", "absent.jpg"));
    ASSERT_TRUE(CreeDossier(dossier(), "album.jpg"));
    ASSERT_EQ(mkfifo(CheminOctets(dossier(), "tube.jpg").constData(), 0644), 0);
    Resultat erreur;
    // Starts the run, so that the dates on both sides of the comparison are taken within it.
    systeme->nomsDuDossier(chemin(), erreur);
    ASSERT_TRUE(erreur.ok());
    for (const QByteArray nom :
         {"photo.jpg", "lien.jpg", "pendant.jpg", "album.jpg", "tube.jpg", "absent.jpg"}) {
        DatesFichier dates;
        bool ouverture = false;
        const std::unique_ptr<SourceOctets> source =
            systeme->ouvreAvecDates(chemin(), {nom}, dates, ouverture);
        // True even for names that give no source, such as the FIFO or the missing file. The null
        // pointer, not this flag, tells that there is nothing to read.
        EXPECT_TRUE(ouverture) << nom.constData();
        const DatesFichier attendues = systeme->dates(chemin(), {nom});
        EXPECT_EQ(dates.ok, attendues.ok) << nom.constData();
        EXPECT_EQ(dates.modification, attendues.modification) << nom.constData();
        EXPECT_EQ(dates.creation, attendues.creation) << nom.constData();
        const std::unique_ptr<SourceOctets> seule = systeme->ouvre(chemin(), {nom});
        // Both ways must agree on whether the name can be read; the values checked inside the if
        // are those of photo.jpg, reached directly or through the link.
        ASSERT_EQ(source != nullptr, seule != nullptr) << nom.constData();
        if (source) {
            EXPECT_EQ(source->taille(), 10);
            EXPECT_EQ(source->lit(2, 3), "234");
            EXPECT_EQ(dates.modification.toSecsSinceEpoch(), 1'000'000'000);
        }
    }
    systeme->relacheDossier();
}

TEST_F(SystemeLocal, ListsEveryNameOfTheFolder) {
    ecrit("a.jpg", "");
    ecrit(".cache", "");
    // Not valid UTF-8: the name has to come back byte for byte, which a trip through text could
    // not promise.
    ecrit("\xff.jpg", "");
    ASSERT_TRUE(CreeDossier(dossier(), "album"));
    ASSERT_TRUE(CreeLien(dossier(), "pendant", "nulle-part"));
    Resultat erreur;
    std::vector<NomNatif> noms = systeme->nomsDuDossier(chemin(), erreur);
    EXPECT_TRUE(erreur.ok());
    // A folder is listed in no promised order, so the names are sorted before the comparison.
    // QByteArray compares bytes as unsigned, which puts 0xFF last. The expected list has no "." or
    // "..", but does have the hidden file.
    std::sort(noms.begin(), noms.end(),
              [](const NomNatif& a, const NomNatif& b) { return a.octets < b.octets; });
    EXPECT_EQ(noms,
              (std::vector<NomNatif>{{".cache"}, {"a.jpg"}, {"album"}, {"pendant"}, {"\xff.jpg"}}));
}

// In one step or in two (the run started, then the listing), the same error.
TEST_F(SystemeLocal, ListingAMissingFolderIsAnError) {
    const CheminNatif absent = CheminNatif::depuisTexte(dossier() + "/absent");
    for (const bool enDeuxTemps : {false, true}) {
        Resultat erreur;
        if (enDeuxTemps) {
            // Starting the run succeeds even though the folder is missing; the error is kept for
            // the listing, so both ways report it at the same place.
            EXPECT_TRUE(systeme->commenceLecture(absent));
        }
        EXPECT_TRUE((enDeuxTemps ? systeme->listeDossier(absent, erreur)
                                 : systeme->nomsDuDossier(absent, erreur))
                        .empty());
        EXPECT_EQ(erreur.code, ENOENT) << enDeuxTemps;
        EXPECT_EQ(erreur.raison, u"fichier introuvable"_s) << enDeuxTemps;
    }
}

// The run started apart from its listing: the listing, made while a reading thread reads, is
// that of the folder the run started on, even when another has taken its path since.
TEST_F(SystemeLocal, ListsTheFolderItsRunStartedOnWhileAThreadReads) {
    ASSERT_TRUE(CreeDossier(dossier(), "run"));
    ASSERT_TRUE(EcritFichier(dossier() + "/run", "a.jpg", "photo a"));
    ASSERT_TRUE(EcritFichier(dossier() + "/run", "b.jpg", "photo b"));
    const CheminNatif run = CheminNatif::depuisTexte(dossier() + "/run");
    ASSERT_TRUE(systeme->commenceLecture(run));
    // From here the path leads to another folder, with autre.jpg in it. Both the listing and the
    // read must still reach a.jpg in the folder that is now "parti".
    ASSERT_TRUE(QDir(dossier()).rename("run", "parti"));
    ASSERT_TRUE(CreeDossier(dossier(), "run"));
    ASSERT_TRUE(EcritFichier(dossier() + "/run", "autre.jpg", "autre"));

    QByteArray lu;
    std::thread lecteur([&] {
        // Called in the reading thread itself, before its first read.
        systeme->prepareFilLecture();
        lu = systeme->litDebut(run, {"a.jpg"}, 64);
    });
    Resultat erreur;
    std::vector<NomNatif> noms = systeme->listeDossier(run, erreur);
    // lu is written by the thread, so it may be read only after this join.
    lecteur.join();
    EXPECT_TRUE(erreur.ok());
    std::sort(noms.begin(), noms.end(),
              [](const NomNatif& a, const NomNatif& b) { return a.octets < b.octets; });
    EXPECT_EQ(noms, (std::vector<NomNatif>{{"a.jpg"}, {"b.jpg"}}));
    EXPECT_EQ(lu, "photo a");
    systeme->relacheDossier();
}

// A held folder keeps one descriptor for the whole hold: each listing of it reads it from its
// first entry, not from where the listing before stopped.
TEST_F(SystemeLocal, AHeldFolderListedTwiceGivesItsNamesTwice) {
    ecrit("a.jpg", "photo a");
    ecrit("b.jpg", "photo b");
    // The folder stays held as long as tenu lives, so both passes below go through the same hold.
    const std::unique_ptr<DossierTenu> tenu = systeme->tiensDossier(chemin());
    ASSERT_NE(tenu, nullptr);
    // A folder's descriptor remembers how far it was read. Without going back to the start, the
    // second pass would end at once, with no name and no error.
    for (int fois = 1; fois <= 2; ++fois) {
        Resultat erreur;
        std::vector<NomNatif> noms = systeme->nomsDuDossier(chemin(), erreur);
        EXPECT_TRUE(erreur.ok()) << fois;
        std::sort(noms.begin(), noms.end(),
                  [](const NomNatif& a, const NomNatif& b) { return a.octets < b.octets; });
        EXPECT_EQ(noms, (std::vector<NomNatif>{{"a.jpg"}, {"b.jpg"}})) << fois;
    }
}

// --- The undo files ---

TEST_F(SystemeLocal, AppendFileGetsEveryLineInOrder) {
    Resultat erreur;
    auto fichier = systeme->creeFichierAjout(chemin(), {"Annuler renommage.bat"}, false, erreur);
    ASSERT_NE(fichier, nullptr) << erreur.raison.toStdString();
    EXPECT_TRUE(fichier->ajoute("echo off\r\n").ok());
    // Read back while the file is still open: a line is in the file as soon as ajoute returns, not
    // only after ferme.
    EXPECT_EQ(LitFichier(dossier(), "Annuler renommage.bat"), "echo off\r\n");
    EXPECT_TRUE(fichier->ajoute("cls\r\n").ok());
    EXPECT_TRUE(fichier->ferme().ok());
    EXPECT_EQ(LitFichier(dossier(), "Annuler renommage.bat"), "echo off\r\ncls\r\n");
    // After ferme the object still exists, but a further line is refused with a failed result
    // instead of being lost in silence.
    EXPECT_FALSE(fichier->ajoute("après la fermeture\r\n").ok());
}

TEST_F(SystemeLocal, AppendFileReplacesARegularFileButNotItsOtherNames) {
    ecrit("photo.jpg", "une photo");
    // annuler.sh is a second name of the photo. Emptying the file in place would destroy the photo
    // too, so the name has to be given a new file.
    ASSERT_EQ(link(CheminOctets(dossier(), "photo.jpg").constData(),
                   CheminOctets(dossier(), "annuler.sh").constData()),
              0);
    Resultat erreur;
    auto fichier = systeme->creeFichierAjout(chemin(), {"annuler.sh"}, true, erreur);
    ASSERT_NE(fichier, nullptr);
    EXPECT_TRUE(fichier->ajoute("#!/bin/sh\n").ok());
    EXPECT_TRUE(fichier->ferme().ok());
    EXPECT_EQ(EtatDossier(dossier()),
              (std::map<QByteArray, QByteArray>{{"photo.jpg", "une photo"},
                                                {"annuler.sh", "#!/bin/sh\n"}}));
}

TEST_F(SystemeLocal, AppendFileIsExecutableOnlyWhenAsked) {
    Resultat erreur;
    // The returned object is destroyed at once, which leaves the file in place for the mode to be
    // read.
    ASSERT_NE(systeme->creeFichierAjout(chemin(), {"u.sh"}, true, erreur), nullptr);
    ASSERT_NE(systeme->creeFichierAjout(chemin(), {"u.bat"}, false, erreur), nullptr);
    struct stat etat;
    ASSERT_EQ(fstatat(fd, "u.sh", &etat, 0), 0);
    // Only the owner's bit is required, because the process's umask may take away the others. For
    // u.bat all three must be missing.
    EXPECT_TRUE(etat.st_mode & S_IXUSR);
    ASSERT_EQ(fstatat(fd, "u.bat", &etat, 0), 0);
    EXPECT_FALSE(etat.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
    EXPECT_TRUE(S_ISREG(etat.st_mode));
}

struct CasPlacePrise {
    const char* cas;
    // A plain function pointer: the cases' lambdas capture nothing and so convert to it. It
    // returns false when the occupant could not be made.
    bool (*prepare)(const QString& dossier);
    int code;
    const char16_t* raison;
};

class PlacePrise : public SystemeLocal, public ::testing::WithParamInterface<CasPlacePrise> {};

TEST_P(PlacePrise, AppendFileRefusesWhatIsNotARegularFile) {
    // The target of the first case's link. Its content is part of the state compared, so writing
    // through the link would be noticed.
    ecrit("cible.txt", "à garder");
    ASSERT_TRUE(GetParam().prepare(dossier()));
    const auto avant = EtatDossier(dossier());
    Resultat erreur;
    EXPECT_EQ(systeme->creeFichierAjout(chemin(), {"annuler.sh"}, true, erreur), nullptr);
    EXPECT_EQ(erreur.code, GetParam().code);
    EXPECT_EQ(erreur.raison, QString::fromUtf16(GetParam().raison));
    EXPECT_EQ(EtatDossier(dossier()), avant);
}

// All four occupants are refused with a reason of their own. EEXIST is shared by the links and the
// FIFO, so the text, not the code, tells them apart; a folder gives EISDIR.
INSTANTIATE_TEST_SUITE_P(
    Occupants, PlacePrise,
    ::testing::Values(
        CasPlacePrise{"lien_vers_un_fichier",
                      [](const QString& d) { return CreeLien(d, "annuler.sh", "cible.txt"); },
                      EEXIST, u"un lien symbolique porte ce nom"},
        CasPlacePrise{"lien_pendant",
                      [](const QString& d) { return CreeLien(d, "annuler.sh", "nulle-part"); },
                      EEXIST, u"un lien symbolique porte ce nom"},
        CasPlacePrise{"dossier", [](const QString& d) { return CreeDossier(d, "annuler.sh"); },
                      EISDIR, u"un dossier porte ce nom"},
        CasPlacePrise{"tube",
                      [](const QString& d) {
                          return mkfifo(CheminOctets(d, "annuler.sh").constData(), 0644) == 0;
                      },
                      EEXIST, u"un fichier spécial porte ce nom"}),
    [](const auto& info) { return std::string(info.param.cas); });

TEST_F(SystemeLocal, AppendFileRefusesAnInvalidName) {
    // The subfolder exists, so the path would have worked: the refusal comes from the form of the
    // name.
    ASSERT_TRUE(CreeDossier(dossier(), "sous"));
    Resultat erreur;
    EXPECT_EQ(systeme->creeFichierAjout(chemin(), {"sous/u.sh"}, false, erreur), nullptr);
    EXPECT_EQ(erreur.code, EINVAL);
    EXPECT_TRUE(EtatDossier(dossier() + "/sous").empty());
}

// --- Small file systems mounted for the test (root only) ---

TEST_F(SystemeLocal, FullDiskIsReportedAndOnlyWholeLinesStay) {
    // Declared before fichier, so it is destroyed after it; an open file would keep the file
    // system busy.
    MontageTmpfs montage(dossier() + "/petit");
    if (!montage.monte("size=16k"))
        GTEST_SKIP() << "tmpfs cannot be mounted here (needs root): " << strerror(errno);
    const QString petit = dossier() + "/petit";
    Resultat erreur;
    auto fichier =
        systeme->creeFichierAjout(CheminNatif::depuisTexte(petit), {"annuler.sh"}, true, erreur);
    ASSERT_NE(fichier, nullptr);
    // 99 + 1 = 100 bytes. The space is 16384 bytes, which is no multiple of 100, so the disk fills
    // in the middle of a line and the part already written has to be taken back.
    const QByteArray ligne = QByteArray(99, 'x') + '\n';
    Resultat resultat;
    int lignes = 0;
    // The limit of 1000 lines, 100000 bytes, ends the loop even if the disk never reports that it
    // is full.
    while (lignes < 1000 && (resultat = fichier->ajoute(ligne)).ok())
        ++lignes;
    EXPECT_EQ(resultat.code, ENOSPC);
    EXPECT_EQ(resultat.raison, u"plus de place sur le disque"_s);
    fichier->ferme();
    EXPECT_GT(lignes, 0);
    // Exactly the lines that were accepted, with nothing of the one that failed.
    EXPECT_EQ(LitFichier(petit, "annuler.sh"), ligne.repeated(lignes));
    // The object may still hold the folder open, and as a member of the fixture it would outlive
    // montage; it is destroyed here so that the file system can be unmounted.
    systeme.reset();
}

TEST_F(SystemeLocal, ReadOnlyFileSystemIsReportedAndNothingChanges) {
    MontageTmpfs montage(dossier() + "/ro");
    if (!montage.monte("size=64k"))
        GTEST_SKIP() << "tmpfs cannot be mounted here (needs root): " << strerror(errno);
    const QString ro = dossier() + "/ro";
    // Written before the remount, since nothing can be created afterwards.
    ASSERT_TRUE(EcritFichier(ro, "a.jpg", "photo"));
    if (!montage.passeEnLectureSeule("size=64k"))
        GTEST_SKIP() << "tmpfs cannot be remounted read-only: " << strerror(errno);
    EXPECT_EQ(systeme->renommeSansEcraser(CheminNatif::depuisTexte(ro), {"a.jpg"}, {"b.JPG"}).code,
              EROFS);
    Resultat erreur;
    EXPECT_EQ(systeme->creeFichierAjout(CheminNatif::depuisTexte(ro), {"annuler.sh"}, true, erreur),
              nullptr);
    EXPECT_EQ(erreur.code, EROFS);
    EXPECT_EQ(erreur.raison, u"système de fichiers en lecture seule"_s);
    // A descriptor of its own, for calling the two fallback steps directly: the object's call
    // above does not choose where to start. It is closed before montage goes out of scope.
    const int roFd = open(QFile::encodeName(ro).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(roFd, 0);
    for (const EtapeRenommage etape :
         {EtapeRenommage::LienPuisSuppression, EtapeRenommage::Reservation}) {
        OptionsRenommage options;
        options.premiere = etape;
        EXPECT_EQ(RenommeSansEcraserDans(roFd, "a.jpg", "b.JPG", options).code, EROFS)
            << NomEtape(etape);
    }
    close(roFd);
    EXPECT_EQ(EtatDossier(ro), (std::map<QByteArray, QByteArray>{{"a.jpg", "photo"}}));
    systeme.reset();
}

// --- Reasons ---

struct CasRaison {
    const char* cas;
    int code;
    const char16_t* raison;
};

class RaisonsSysteme : public ::testing::TestWithParam<CasRaison> {};

TEST_P(RaisonsSysteme, AreFrench) {
    EXPECT_EQ(RaisonSysteme(GetParam().code), QString::fromUtf16(GetParam().raison));
    // The result keeps the numeric code beside the French text, and the tests above compare it
    // with errno values.
    EXPECT_EQ(EchecSysteme(GetParam().code).code, GetParam().code);
}

// A code without a text of its own falls back to its number, as 4242 does. EEXIST has the general
// wording here, while the undo file's creation gives more exact ones for the same code.
INSTANTIATE_TEST_SUITE_P(
    Codes, RaisonsSysteme,
    ::testing::Values(CasRaison{"EACCES", EACCES, u"permission refusée"},
                      CasRaison{"EPERM", EPERM, u"opération non permise"},
                      CasRaison{"EROFS", EROFS, u"système de fichiers en lecture seule"},
                      CasRaison{"ENOSPC", ENOSPC, u"plus de place sur le disque"},
                      CasRaison{"EEXIST", EEXIST, u"le nom est déjà pris"},
                      CasRaison{"ENOENT", ENOENT, u"fichier introuvable"},
                      CasRaison{"ENAMETOOLONG", ENAMETOOLONG, u"nom trop long"},
                      CasRaison{"EBUSY", EBUSY, u"fichier occupé"},
                      CasRaison{"EINVAL", EINVAL, u"nom de fichier invalide"},
                      CasRaison{"EIO", EIO, u"erreur d'entrée-sortie"},
                      CasRaison{"inconnu", 4242, u"erreur système 4242"}),
    [](const auto& info) { return std::string(info.param.cas); });

} // namespace
} // namespace kalvimbra
