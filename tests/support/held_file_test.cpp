// SPDX-License-Identifier: GPL-3.0-or-later
// A name held under flock (the undo files of a run), the name length limit of the folder, and
// the hook that runs before a rename reserves its new name.

#include "support/file_system_posix.h"

#include "common/disk_fixtures.h"
#include "support/system_reason.h"

#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kalvimbra {
using namespace kalvimbra::test;
namespace {

// Runs the POSIX file system object on a real temporary folder. A test takes a name with tiens,
// may then call vide to get an appending file, and checks the disk by content and the failures by
// their errno value. A flock lock belongs to an open file description, so two holders in one
// process conflict as two processes would; a second tiens is therefore how the tests prove that a
// lock is still there. The last tests call renommeSansEcraser with a hook and look at what it
// finds and leaves on disk.
class NomTenu : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QString dossier() const { return temp.path(); }
    CheminNatif chemin() const { return CheminNatif::depuisTexte(dossier()); }

    // Each holder is a file system object of its own, as another run would be.
    std::unique_ptr<FichierTenu> tiens(const QByteArray& nom, bool exclusif, Resultat& erreur) {
        systemes_.push_back(posix::NouveauSystemeFichiersLocal());
        return systemes_.back()->tiensFichier(chemin(), {nom}, exclusif, erreur);
    }

    QTemporaryDir temp;
    // Keeps the makers alive until the fixture goes. The holders are locals of the test bodies, so
    // they are destroyed first.
    std::vector<std::unique_ptr<SystemeFichiers>> systemes_;
};

struct CasVerrous {
    const char* nom;
    bool premierExclusif;
    bool secondExclusif;
    bool secondTient;

    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const CasVerrous& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

// NomTenu already derives from Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class VerrousCroises : public NomTenu, public ::testing::WithParamInterface<CasVerrous> {};

TEST_P(VerrousCroises, OnlyCompatibleLocksAreHeldTogether) {
    ASSERT_TRUE(EcritFichier(dossier(), "u.sh", "ancien"));
    Resultat erreur;
    const auto premier = tiens("u.sh", GetParam().premierExclusif, erreur);
    ASSERT_TRUE(premier) << erreur.raison.toStdString();
    EXPECT_TRUE(premier->present());

    // The first holder is still in scope, so the two holds overlap for the rest of the test.
    const auto second = tiens("u.sh", GetParam().secondExclusif, erreur);

    EXPECT_EQ(second != nullptr, GetParam().secondTient);
    // EWOULDBLOCK also shows that the second request does not wait: a blocking flock would hang
    // here, since the first lock is released only after the test body.
    EXPECT_EQ(erreur.code, GetParam().secondTient ? 0 : EWOULDBLOCK);
    EXPECT_EQ(LitFichier(dossier(), "u.sh"), "ancien") << "taking a name changes nothing";
}

// Two shared locks are the one compatible pair; an exclusive lock on either side makes the second
// request fail.
INSTANTIATE_TEST_SUITE_P(Cas, VerrousCroises,
                         ::testing::Values(CasVerrous{"ExclusifPuisExclusif", true, true, false},
                                           CasVerrous{"ExclusifPuisPartage", true, false, false},
                                           CasVerrous{"PartagePuisExclusif", false, true, false},
                                           CasVerrous{"PartagePuisPartage", false, false, true}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(NomTenu, EmptiedInPlaceAndStillHeld) {
    ASSERT_TRUE(EcritFichier(dossier(), "u.sh", "ancien script"));
    Resultat erreur;
    const auto tenu = tiens("u.sh", true, erreur);
    ASSERT_TRUE(tenu);

    // With true as the first argument, the file must end up executable by its owner, which the
    // S_IXUSR check below reads back.
    auto flux = tenu->vide(true, erreur);
    ASSERT_TRUE(flux) << erreur.raison.toStdString();
    ASSERT_TRUE(flux->ajoute("#!/bin/sh\n").ok());
    ASSERT_TRUE(flux->ferme().ok());

    EXPECT_EQ(LitFichier(dossier(), "u.sh"), "#!/bin/sh\n");
    struct stat etat;
    ASSERT_EQ(stat(CheminOctets(dossier(), "u.sh").constData(), &etat), 0);
    EXPECT_TRUE(etat.st_mode & S_IXUSR);
    // Even a shared request is refused after ferme, so closing the appending file must not drop
    // the lock that tenu owns.
    EXPECT_FALSE(tiens("u.sh", false, erreur)) << "the lock outlives the appending file";
    EXPECT_EQ(erreur.code, EWOULDBLOCK);
}

// A file with another name (a hard link to a photo) is never emptied: the name gets a new file.
TEST_F(NomTenu, FileWithOtherNamesIsNotEmptied) {
    ASSERT_TRUE(EcritFichier(dossier(), "photo.jpg", "photo"));
    // Both names now lead to one inode. Truncating through u.sh would empty photo.jpg as well.
    ASSERT_EQ(link(CheminOctets(dossier(), "photo.jpg").constData(),
                   CheminOctets(dossier(), "u.sh").constData()),
              0);
    Resultat erreur;
    const auto tenu = tiens("u.sh", true, erreur);
    ASSERT_TRUE(tenu);

    auto flux = tenu->vide(true, erreur);
    ASSERT_TRUE(flux) << erreur.raison.toStdString();
    ASSERT_TRUE(flux->ajoute("script").ok());

    EXPECT_EQ(LitFichier(dossier(), "photo.jpg"), "photo");
    // The appending file is still open here, so ajoute must have handed its bytes to the system
    // without waiting for ferme.
    EXPECT_EQ(LitFichier(dossier(), "u.sh"), "script");
    // The first lock was taken on the inode shared with photo.jpg. A refusal on the new file shows
    // that vide locked this one too.
    EXPECT_FALSE(tiens("u.sh", true, erreur));
    EXPECT_EQ(erreur.code, EWOULDBLOCK);
}

TEST_F(NomTenu, MissingNameIsCreatedLockedWhenEmptied) {
    Resultat erreur;
    // Taking a missing name succeeds but creates nothing: LitFichier still answers "<absent>"
    // below.
    const auto tenu = tiens("u.sh", true, erreur);
    ASSERT_TRUE(tenu);
    EXPECT_FALSE(tenu->present());
    EXPECT_EQ(LitFichier(dossier(), "u.sh"), "<absent>");

    auto flux = tenu->vide(false, erreur);

    ASSERT_TRUE(flux) << erreur.raison.toStdString();
    EXPECT_EQ(LitFichier(dossier(), "u.sh"), "");
    EXPECT_FALSE(tenu->present()) << "present tells what was there when the name was taken";
    // No file existed to lock when the name was taken, so the lock has to come with the creation
    // in vide.
    EXPECT_FALSE(tiens("u.sh", false, erreur));
    EXPECT_EQ(erreur.code, EWOULDBLOCK);
}

// Made by someone else since it was taken: left alone, and who holds it is told.
TEST_F(NomTenu, NameTakenSinceIsLeftAlone) {
    Resultat erreur;
    const auto tenu = tiens("u.sh", true, erreur);
    ASSERT_TRUE(tenu);
    ASSERT_TRUE(EcritFichier(dossier(), "u.sh", "de quelqu'un"));

    // The name was missing when tenu took it, so vide may only create it. A file that has appeared
    // since makes it fail with EEXIST, and its content stays.
    EXPECT_FALSE(tenu->vide(true, erreur));
    EXPECT_EQ(erreur.code, EEXIST);
    EXPECT_EQ(LitFichier(dossier(), "u.sh"), "de quelqu'un");

    const auto autre = tiens("u.sh", true, erreur);
    ASSERT_TRUE(autre);
    // The same call now gives another answer: EEXIST while nobody held the file, EWOULDBLOCK once
    // autre has it locked.
    EXPECT_FALSE(tenu->vide(true, erreur));
    EXPECT_EQ(erreur.code, EWOULDBLOCK);
}

// prepare puts something other than a regular file under u.sh and returns false if it could not;
// code is the errno value that tiens must then report.
struct CasPlace {
    const char* nom;
    std::function<bool(const QString& dossier)> prepare;
    int code;

    friend void PrintTo(const CasPlace& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class PlaceNonReguliere : public NomTenu, public ::testing::WithParamInterface<CasPlace> {};

TEST_P(PlaceNonReguliere, IsRefusedWithoutOpeningIt) {
    ASSERT_TRUE(GetParam().prepare(dossier()));
    Resultat erreur;

    // A FIFO opened for reading in the usual blocking way waits for a writer, and none comes here,
    // so the type has to be known before such an open.
    EXPECT_FALSE(tiens("u.sh", true, erreur));
    EXPECT_EQ(erreur.code, GetParam().code);
    EXPECT_FALSE(erreur.raison.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, PlaceNonReguliere,
    ::testing::Values(CasPlace{"Dossier", [](const QString& d) { return CreeDossier(d, "u.sh"); },
                               EISDIR},
                      CasPlace{"LienSymbolique",
                               [](const QString& d) {
                                   // The target is a regular file that could be held by its own
                                   // name, so the refusal comes from the link itself.
                                   return EcritFichier(d, "cible", "x") &&
                                          CreeLien(d, "u.sh", "cible");
                               },
                               EEXIST},
                      CasPlace{"Fifo",
                               [](const QString& d) {
                                   return mkfifo(CheminOctets(d, "u.sh").constData(), 0644) == 0;
                               },
                               EEXIST}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(NomTenu, FolderTellsItsNameLimit) {
    const std::unique_ptr<SystemeFichiers> systeme = posix::NouveauSystemeFichiersLocal();
    EXPECT_EQ(systeme->longueurMaximaleNom(chemin()), 255); // the temporary folder's ext4/tmpfs
    // A folder that cannot be asked gives 0 rather than an assumed limit.
    EXPECT_EQ(systeme->longueurMaximaleNom(CheminNatif::depuisTexte(dossier() + "/absent")), 0);
}

// --- The hook before a reservation ---

TEST_F(NomTenu, HookRunsBeforeTheReservationExists) {
    ASSERT_TRUE(EcritFichier(dossier(), "a.jpg", "photo"));
    // Asking for the Reservation step makes the rename take the path with the hook, even on a file
    // system where the exclusive rename works.
    const std::unique_ptr<SystemeFichiers> systeme =
        posix::NouveauSystemeFichiersLocal(posix::EtapeRenommage::Reservation);
    bool libreAvant = false;

    const Resultat fait = systeme->renommeSansEcraser(chemin(), {"a.jpg"}, {"b.jpg"}, [&] {
        // Runs inside the rename. libreAvant starts false, so it ends true only if the hook was
        // called and b.jpg did not exist yet.
        libreAvant = LitFichier(dossier(), "b.jpg") == "<absent>";
        return true;
    });

    EXPECT_TRUE(fait.ok());
    EXPECT_TRUE(libreAvant);
    EXPECT_EQ(LitFichier(dossier(), "b.jpg"), "photo");
}

TEST_F(NomTenu, HookSayingNoStopsBeforeTheReservation) {
    ASSERT_TRUE(EcritFichier(dossier(), "a.jpg", "photo"));
    const std::unique_ptr<SystemeFichiers> systeme =
        posix::NouveauSystemeFichiersLocal(posix::EtapeRenommage::Reservation);

    const Resultat fait =
        systeme->renommeSansEcraser(chemin(), {"a.jpg"}, {"b.jpg"}, [] { return false; });

    EXPECT_EQ(fait.code, ECANCELED);
    // Compares the whole folder, so an empty b.jpg left behind as a reservation would fail the
    // test as surely as a lost a.jpg.
    EXPECT_EQ(EtatDossier(dossier()), (std::map<QByteArray, QByteArray>{{"a.jpg", "photo"}}));
}

// Where the exclusive rename works, no reservation is made and the hook is not called.
TEST_F(NomTenu, HookIsNotCalledWithoutReservation) {
    ASSERT_TRUE(EcritFichier(dossier(), "a.jpg", "photo"));
    // No step is forced here, so the test needs a temporary folder whose file system supports the
    // exclusive rename.
    const std::unique_ptr<SystemeFichiers> systeme = posix::NouveauSystemeFichiersLocal();
    bool appele = false;

    EXPECT_TRUE(systeme
                    ->renommeSansEcraser(chemin(), {"a.jpg"}, {"b.jpg"},
                                         [&] {
                                             appele = true;
                                             return true;
                                         })
                    .ok());
    EXPECT_FALSE(appele);
}

} // namespace
} // namespace kalvimbra
