// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the window fits in its control at the window's smallest size and when it is
// enlarged, with the shipped catalogue's descriptions too.

#include "support/program_folder.h"
#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace kalvimbra::test {
namespace {

// Measures label texts and button size hints against the room the controls get once laid out.
// Disposition opens a window on the shipped data; ChaqueOnglet brings each tab forward and hands
// it to a check, and VerifieTextes passes the named labels of that tab to TexteTient. Sizes count
// only after a tab has come to the front and its events have run, so the tests go through
// ChaqueOnglet or take those two steps themselves. A label without word wrap is judged on its
// width alone.
bool TexteTient(const QLabel& label) {
    const QRect place = label.contentsRect();
    const QFontMetrics mesure(label.font());
    if (!label.wordWrap())
        return mesure.horizontalAdvance(label.text()) <= place.width();
    // The rectangle is as wide as the label but 100000 high, so the text wraps as it would on
    // screen and the result gives the height it needs.
    const QRect besoin = mesure.boundingRect(QRect(0, 0, place.width(), 100000),
                                             Qt::TextWordWrap | label.alignment(), label.text());
    // The width matters here too: a single word wider than the label has no place to wrap and
    // would stick out.
    return besoin.height() <= place.height() && besoin.width() <= place.width();
}

class Disposition : public ::testing::Test {
protected:
    void SetUp() override {
        options = environnement.options();
        options.dossierDonnees = DossierDonnees(); // the data files shipped beside the tests
        fenetre = CreeFenetrePrincipale(options);
        ASSERT_NE(fenetre, nullptr);
        fenetre->show();
    }
    EnvironnementFenetre environnement;
    OptionsFenetre options;
    std::unique_ptr<frmPrincipal> fenetre;
};

// Each tab is laid out when it comes to the front: every check looks at all three in turn.
void ChaqueOnglet(frmPrincipal& fenetre, const std::function<void(QWidget&)>& verifie) {
    auto* SSTab1 = Controle<QTabWidget>(fenetre, "SSTab1");
    for (int onglet = 0; onglet < SSTab1->count(); ++onglet) {
        SSTab1->setCurrentIndex(onglet);
        // Qt posts its layout requests as events; until they run, the controls of the new tab can
        // still have their old sizes.
        QCoreApplication::processEvents();
        verifie(*SSTab1->widget(onglet));
    }
}

void VerifieTextes(QWidget& onglet) {
    for (const QLabel* label : onglet.findChildren<QLabel*>()) {
        if (label->objectName() == QLatin1String("lblSite") || label->text().isEmpty() ||
            label->objectName().isEmpty())
            continue;
        EXPECT_TRUE(TexteTient(*label)) << label->objectName().toStdString();
    }
    for (const QAbstractButton* bouton : onglet.findChildren<QAbstractButton*>()) {
        if (bouton->objectName().isEmpty())
            continue;
        EXPECT_LE(bouton->sizeHint().width(), bouton->width())
            << bouton->objectName().toStdString();
        // The height has 4 pixels of slack, the width none: a hint 25 high passes in a button of
        // 21 and fails in one of 20.
        EXPECT_LE(bouton->sizeHint().height(), bouton->height() + 4)
            << bouton->objectName().toStdString();
    }
}

TEST_F(Disposition, LesTextesDeDepartTiennentDansLeursControles) {
    ChaqueOnglet(*fenetre, VerifieTextes);
}

TEST_F(Disposition, AgrandieLaFenetreDonneLaPlaceAuxListesEtGardeSesTextes) {
    auto* File1 = Controle<QWidget>(*fenetre, "File1");
    auto* List1 = Controle<QWidget>(*fenetre, "List1");
    auto* Image1 = Controle<QWidget>(*fenetre, "Image1");
    environnement.ajoutePhoto(QStringLiteral("photo.jpg"), {800, 600});
    ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")
                    ->definitDossier(environnement.dossierPhotos())); // the preview is shown
    // The check is empty on purpose: the pass only lays out the tabs, so that the sizes copied
    // next are settled ones.
    ChaqueOnglet(*fenetre, [](QWidget&) {});
    const QSize liste = File1->size();
    const QSize rapport = List1->size();
    const QSize image = Image1->size();
    fenetre->resize(1100, 760);
    ChaqueOnglet(*fenetre, VerifieTextes);
    // ChaqueOnglet leaves the last tab in front, so the first one is brought back before its
    // controls are measured.
    Controle<QTabWidget>(*fenetre, "SSTab1")->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_GT(File1->width(), liste.width() + 200);
    EXPECT_GT(File1->height(), liste.height() + 100);
    EXPECT_GT(Image1->width(), image.width() + 100);
    EXPECT_GT(Image1->height(), image.height() + 50);
    // The picture follows its frame once the resizing pauses.
    auto* apercu = Controle<QLabel>(*fenetre, "Image1");
    EXPECT_TRUE(AttendQue([&] { return apercu->pixmap().width() > image.width() + 100; }));
    Controle<QTabWidget>(*fenetre, "SSTab1")->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_GT(List1->height(), rapport.height() + 300);
    // Back to its smallest, every control is where it fits again.
    fenetre->resize(fenetre->minimumSize());
    ChaqueOnglet(*fenetre, VerifieTextes);
}

TEST_F(Disposition, ChaqueDescriptionDuCatalogueTient) {
    Controle<QTabWidget>(*fenetre, "SSTab1")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    auto* List2 = Controle<QListWidget>(*fenetre, "List2");
    auto* description = Controle<QLabel>(*fenetre, "Label1(2)");
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_GT(List2->count(), 0);
    for (int ligne = 0; ligne < List2->count(); ++ligne) {
        List2->setCurrentRow(ligne);
        EXPECT_TRUE(TexteTient(*description)) << List2->item(ligne)->text().toStdString();
    }
}

} // namespace
} // namespace kalvimbra::test
