// SPDX-License-Identifier: GPL-3.0-or-later
// The reads of a thread prepared for them (prepareFilLecture): the folder it finds, and what it
// leaves to the process's other threads when it ends.

#include "support/file_system_posix.h"

#include "common/disk_fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include <dirent.h>

namespace kalvimbra {
using namespace kalvimbra::test;
namespace {

// The descriptors open in the calling thread's table.
int DescripteursOuverts() {
    DIR* flux = opendir("/proc/thread-self/fd");
    if (!flux)
        return -1;
    int nombre = 0;
    while (readdir(flux))
        ++nombre;
    closedir(flux);
    return nombre;
}

class FilDeLecture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(CreeDossier(temp.path(), "photos"));
        ASSERT_TRUE(EcritFichier(photos, "a.jpg", "avant"));
    }

    // `lectures` on a thread of its own, prepared as a phase's reading threads are.
    void surUnFil(const std::function<void()>& lectures) {
        std::thread([&] {
            systeme->prepareFilLecture();
            lectures();
        }).join();
    }

    QTemporaryDir temp;
    const QString photos = temp.path() + "/photos";
    const CheminNatif cheminPhotos = CheminNatif::depuisTexte(photos);
    std::unique_ptr<SystemeFichiers> systeme = posix::NouveauSystemeFichiersLocal();
};

// The folder's descriptor stays the process's: the thread can neither close it nor put another
// in its place, and the renames after it still happen in the folder.
TEST_F(FilDeLecture, LeavesTheFolderOpenForTheOtherThreads) {
    ASSERT_TRUE(systeme->existe(cheminPhotos, {"a.jpg"}));
    const int avant = DescripteursOuverts();
    surUnFil([&] {
        const std::unique_ptr<SourceOctets> source = systeme->ouvre(cheminPhotos, {"a.jpg"});
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->lit(0, 100), "avant");
        EXPECT_TRUE(systeme->dates(cheminPhotos, {"a.jpg"}).ok);
        EXPECT_FALSE(systeme->existe(cheminPhotos, {"absent.jpg"}));
        // What only the run's own thread does is refused in a table of its own, and touches
        // nothing.
        if (posix::kTableDeDescripteursParFil) {
            EXPECT_FALSE(systeme->renommeSansEcraser(cheminPhotos, {"a.jpg"}, {"b.jpg"}).ok());
            EXPECT_EQ(systeme->tiensDossier(CheminNatif::depuisTexte(temp.path())), nullptr);
            systeme->relacheDossier();
        }
    });
    EXPECT_EQ(DescripteursOuverts(), avant);
    EXPECT_TRUE(systeme->renommeSansEcraser(cheminPhotos, {"a.jpg"}, {"b.jpg"}).ok());
    EXPECT_EQ(DescripteursOuverts(), avant);
    EXPECT_EQ(EtatDossier(photos), (std::map<QByteArray, QByteArray>{{"b.jpg", "avant"}}));
}

// A folder removed and made again at its path after the thread took its descriptors: the thread
// reads the new one, opened for each lookup and closed after it.
TEST_F(FilDeLecture, FollowsAFolderReplacedMeanwhile) {
    ASSERT_TRUE(systeme->existe(cheminPhotos, {"a.jpg"}));
    surUnFil([&] {
        ASSERT_TRUE(QDir(photos).removeRecursively());
        ASSERT_TRUE(CreeDossier(temp.path(), "photos"));
        ASSERT_TRUE(EcritFichier(photos, "c.jpg", "après"));
        const int avant = DescripteursOuverts();
        EXPECT_TRUE(systeme->existe(cheminPhotos, {"c.jpg"}));
        EXPECT_EQ(systeme->litDebut(cheminPhotos, {"c.jpg"}, 100), "après");
        EXPECT_FALSE(systeme->existe(cheminPhotos, {"a.jpg"}));
        EXPECT_EQ(DescripteursOuverts(), avant);
    });
    EXPECT_TRUE(systeme->existe(cheminPhotos, {"c.jpg"}));
}

// A folder held for the run stays the one read, even when its path leads elsewhere now; a folder
// this object had not opened is read where its path leads.
TEST_F(FilDeLecture, ReadsTheHeldFolderAndAnyOtherByItsPath) {
    const std::unique_ptr<DossierTenu> tenu = systeme->tiensDossier(cheminPhotos);
    ASSERT_NE(tenu, nullptr);
    ASSERT_TRUE(QDir(temp.path()).rename("photos", "ailleurs"));
    ASSERT_TRUE(CreeDossier(temp.path(), "photos"));
    ASSERT_TRUE(EcritFichier(photos, "nouveau.jpg", "x"));
    QTemporaryDir autre;
    ASSERT_TRUE(EcritFichier(autre.path(), "d.jpg", "autre"));
    surUnFil([&] {
        EXPECT_EQ(systeme->litDebut(cheminPhotos, {"a.jpg"}, 100), "avant");
        EXPECT_FALSE(systeme->existe(cheminPhotos, {"nouveau.jpg"}));
        EXPECT_EQ(systeme->litDebut(CheminNatif::depuisTexte(autre.path()), {"d.jpg"}, 100),
                  "autre");
    });
    EXPECT_TRUE(systeme->existe(cheminPhotos, {"a.jpg"}));
}

} // namespace
} // namespace kalvimbra
