// SPDX-License-Identifier: GPL-3.0-or-later
// The preview loader: large photos decoded off the window's thread, only the latest request
// answered, a replaced file decoded again; and the window's frame filled when the picture is
// ready.

#include "common/preview_wait.h"
#include "window/folder_controls.h"
#include "window/preview_image.h"
#include "window_test_support.h"

#include <QLabel>
#include <QListWidget>
#include <QThreadPool>

namespace kalvimbra::test {
namespace {

// Above ChargeurApercu::SeuilPixelsAsynchrone.
constexpr QSize kGrande{2000, 1500};
// The square that pictures are fitted into with their proportions kept: 2000 x 1500 becomes 200 x
// 150, and 400 x 100 becomes 200 x 50.
const QSize kCadre{200, 200};

// The pictures a loader gives, in order.
struct Espion {
    // The connection captures this and lasts as long as the loader, so a spy must stay in place
    // while pictures can still arrive.
    explicit Espion(ChargeurApercu* chargeur) {
        QObject::connect(chargeur, &ChargeurApercu::pret,
                         [this](const QImage& image) { images.push_back(image); });
    }
    int count() const { return int(images.size()); }
    std::vector<QImage> images;
};

class ChargeurDApercu : public ::testing::Test {
protected:
    // Calling it again with the same name replaces the file, which the test of a replaced file
    // relies on.
    QString photo(const QString& nom, QSize taille) {
        return environnement.ajoutePhoto(nom, taille);
    }
    // The proportions of the last picture given, as width / height.
    double proportions(const Espion& espion) const {
        // Needs at least one picture, so callers assert the count first. A null picture gives 0,
        // which matches no expected ratio and avoids dividing by a zero height.
        const QImage& image = espion.images.back();
        return image.isNull() ? 0 : double(image.width()) / image.height();
    }

    EnvironnementFenetre environnement;
    QObject parent;
    // Owned by parent, which is declared before it and deletes it at the end of the test.
    // AttendApercus is given that parent rather than the loader.
    ChargeurApercu* chargeur = new ChargeurApercu(&parent);
};

// No event loop runs between the request and the checks, so the picture must have been given
// inside demande itself.
TEST_F(ChargeurDApercu, GivesASmallPictureAtOnce) {
    const QString petite = photo("petite.jpg", {400, 100});
    Espion espion(chargeur);
    // Starts at the opposite of the expected value, to prove that demande writes it.
    bool aAttendre = true;
    chargeur->demande(petite, kCadre, &aAttendre);
    EXPECT_FALSE(aAttendre);
    ASSERT_EQ(espion.count(), 1);
    EXPECT_DOUBLE_EQ(proportions(espion), 4.0);
    EXPECT_FALSE(chargeur->enCours());
}

// The count is still 0 when demande returns and becomes 1 only after the wait.
TEST_F(ChargeurDApercu, DecodesALargePhotoOffTheThreadAndGivesItWhenReady) {
    const QString grande = photo("grande.jpg", kGrande);
    Espion espion(chargeur);
    bool aAttendre = false;
    chargeur->demande(grande, kCadre, &aAttendre);
    EXPECT_TRUE(aAttendre);
    EXPECT_EQ(espion.count(), 0);
    ASSERT_TRUE(AttendApercus(parent));
    ASSERT_EQ(espion.count(), 1);
    const QImage& image = espion.images.back();
    EXPECT_EQ(image.size(), QSize(200, 150));
}

// The two photos differ in shape, 4:3 and 3:1, so the ratio tells which one was answered. A height
// of 200 / 3 is rounded to 66 or 67, giving 3.03 or 2.99, hence the tolerance.
TEST_F(ChargeurDApercu, AnswersOnlyTheLatestRequest) {
    const QString premiere = photo("premiere.jpg", kGrande);
    const QString seconde = photo("seconde.jpg", {3000, 1000});
    Espion espion(chargeur);
    chargeur->demande(premiere, kCadre);
    chargeur->demande(seconde, kCadre);
    ASSERT_TRUE(AttendApercus(parent));
    ASSERT_EQ(espion.count(), 1);
    EXPECT_NEAR(proportions(espion), 3.0, 0.05);
}

// The small photo is answered at once while the large one may still be decoding. If that late
// result were let through, the count would be 2 and the last ratio about 1.33.
TEST_F(ChargeurDApercu, ASmallPhotoChosenDuringADecodingStaysShown) {
    const QString grande = photo("grande.jpg", kGrande);
    const QString petite = photo("petite.jpg", {400, 100});
    Espion espion(chargeur);
    chargeur->demande(grande, kCadre);
    chargeur->demande(petite, kCadre);
    ASSERT_TRUE(AttendApercus(parent));
    // More turns of the event loop, so that a late answer would be seen.
    LaisseTourner(50);
    ASSERT_EQ(espion.count(), 1);
    EXPECT_DOUBLE_EQ(proportions(espion), 4.0);
}

TEST_F(ChargeurDApercu, ForgottenRequestIsNotAnswered) {
    const QString grande = photo("grande.jpg", kGrande);
    Espion espion(chargeur);
    chargeur->demande(grande, kCadre);
    chargeur->oublie();
    // The request counts as ended at once, whether or not a decoding is still running.
    EXPECT_FALSE(chargeur->enCours());
    LaisseTourner(200);
    // Waiting for the pool blocks this thread, so anything posted by its last task is delivered
    // only by the turn of the loop that follows.
    QThreadPool::globalInstance()->waitForDone();
    LaisseTourner(20);
    EXPECT_EQ(espion.count(), 0);
}

TEST_F(ChargeurDApercu, AReplacedFileIsDecodedAgain) {
    const QString chemin = photo("photo.jpg", {400, 100});
    Espion espion(chargeur);
    chargeur->demande(chemin, kCadre);
    photo("photo.jpg", {100, 100});
    chargeur->demande(chemin, kCadre);
    ASSERT_EQ(espion.count(), 2);
    EXPECT_DOUBLE_EQ(proportions(espion), 1.0);
}

// Has no expectation: it passes if nothing touches the deleted loader. Deleting a child also takes
// it out of its parent, so the parent does not delete it twice.
TEST_F(ChargeurDApercu, ALoaderDestroyedDuringADecodingIsNotReached) {
    const QString grande = photo("grande.jpg", kGrande);
    chargeur->demande(grande, kCadre);
    delete chargeur;
    QThreadPool::globalInstance()->waitForDone();
    LaisseTourner(20); // the answer, had it been posted, would run here
}

TEST(ApercuFenetre, TheFrameShowsALargePhotoOnceDecoded) {
    EnvironnementFenetre environnement;
    environnement.ajoutePhoto(QStringLiteral("grande.jpg"), {3000, 1000});
    std::unique_ptr<frmPrincipal> fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    // The test selects no row: opening the folder is enough to start the preview.
    auto* Image1 = Controle<QLabel>(*fenetre, "Image1");
    ASSERT_TRUE(AttendApercus(*fenetre));
    ASSERT_FALSE(Image1->pixmap().isNull());
    EXPECT_EQ(Image1->pixmap().width(), Image1->contentsRect().width());
    // The photo is 3:1 and fills the frame's width. The integer division drops the fraction, so
    // the height may differ by one: for a width of 200 it gives 66, and 67 is accepted.
    EXPECT_NEAR(Image1->pixmap().height(), Image1->contentsRect().width() / 3, 1);
    // No file selected: the frame is emptied and stays empty.
    Controle<VueListeFichiers>(*fenetre, "File1")->setCurrentRow(-1);
    EXPECT_TRUE(Image1->pixmap().isNull());
}

} // namespace
} // namespace kalvimbra::test
