// SPDX-License-Identifier: GPL-3.0-or-later
// What users expect of the controls of a desktop program: a variable inserted with a double click
// or Enter, the drive list read again when it opens, the wheel that changes only the box with the
// focus, and Alt+1 to Alt+3 for the tabs.

#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

namespace kalvimbra::test {
namespace {

// Drives the main window's controls with synthetic mouse, key and wheel events and checks the
// text, index and focus they leave. SetUp() shows a new window for each test and waits until it is
// active, because keyboard focus depends on it. The handler connected there counts refreshes of
// the example in rafraichissements; a test resets that count before its gesture and waits for it
// to rise before it reads the example label.
class Controles : public ::testing::Test {
protected:
    void SetUp() override {
        fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        fenetre->show();
        fenetre->activateWindow();
        // The window system activates the window some time after the request. A failure here keeps
        // the test body from running.
        ASSERT_TRUE(AttendQue([this] { return fenetre->isActiveWindow(); }));
        QObject::connect(fenetre.get(), &frmPrincipal::exempleRafraichi,
                         [this] { ++rafraichissements; });
        Combo1 = Controle<QComboBox>(*fenetre, "Combo1");
        List2 = Controle<QListWidget>(*fenetre, "List2");
    }
    EnvironnementFenetre environnement;
    std::unique_ptr<frmPrincipal> fenetre;
    QComboBox* Combo1 = nullptr;
    QListWidget* List2 = nullptr;
    int rafraichissements = 0;
};

enum class Insertion { DoubleClic, Entree };

class InsertionDeVariable : public Controles, public ::testing::WithParamInterface<Insertion> {};

TEST_P(InsertionDeVariable, MetLeJetonAuCurseurDuModele) {
    Controle<QTabWidget>(*fenetre, "SSTab1")->setCurrentIndex(1);
    Combo1->setEditText(QStringLiteral("Vacances  2004"));
    Combo1->lineEdit()->setCursorPosition(9); // between the two blanks
    List2->setCurrentRow(1);                  // %Num%
    // Forgets the refreshes counted so far, so the wait below needs one that comes after this
    // point.
    rafraichissements = 0;
    if (GetParam() == Insertion::DoubleClic) {
        QWidget* vue = List2->viewport();
        const QPoint point = List2->visualItemRect(List2->item(1)).center();
        // Qt delivers a double click as press, release, double click, release. The second value is
        // the buttons still down after the event, hence none on a release.
        for (const auto& [genre, boutons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                             {QEvent::MouseButtonRelease, Qt::NoButton},
                                             {QEvent::MouseButtonDblClick, Qt::LeftButton},
                                             {QEvent::MouseButtonRelease, Qt::NoButton}}) {
            QMouseEvent evenement(genre, point, vue->mapToGlobal(point), Qt::LeftButton, boutons,
                                  Qt::NoModifier);
            QApplication::sendEvent(vue, &evenement);
        }
    } else {
        List2->setFocus();
        QTest::keyClick(List2, Qt::Key_Return);
    }
    EXPECT_EQ(Combo1->currentText(), QStringLiteral("Vacances %Num% 2004"));
    // 9 before the insertion plus the 5 characters of %Num%: the cursor ends after the token.
    EXPECT_EQ(Combo1->lineEdit()->cursorPosition(), 14);
    ASSERT_TRUE(AttendQue([this] { return rafraichissements > 0; }));
    EXPECT_EQ(Controle<QLabel>(*fenetre, "Label4(0)")->text(),
              QStringLiteral("Vacances 1 2004.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Gestes, InsertionDeVariable,
                         ::testing::Values(Insertion::DoubleClic, Insertion::Entree),
                         [](const auto& info) {
                             return info.param == Insertion::DoubleClic ? "DoubleClic" : "Entree";
                         });

TEST_F(Controles, LaListeDesLecteursEstRelueALOuverture) {
    auto* Drive1 = Controle<ListeLecteurs>(*fenetre, "Drive1");
    const QString courant = Drive1->currentText();
    QStringList montes{QStringLiteral("/media/carte")};
    // Reads montes by reference, so the list assigned between the two openings is what the second
    // one gets.
    Drive1->definitSource([&montes] { return montes; });
    Drive1->showPopup();
    EXPECT_EQ(Drive1->findText(QStringLiteral("/media/carte")) >= 0, true);
    EXPECT_EQ(Drive1->currentText(), courant); // the drive shown stays chosen
    Drive1->hidePopup();
    montes = {QStringLiteral("/media/disque")};
    Drive1->showPopup();
    EXPECT_LT(Drive1->findText(QStringLiteral("/media/carte")), 0); // taken out meanwhile
    EXPECT_GE(Drive1->findText(QStringLiteral("/media/disque")), 0);
    Drive1->hidePopup();
}

// The wheel over a box without the focus: nothing changes.
void Molette(QWidget* cible) {
    const QPointF point(cible->width() / 2.0, cible->height() / 2.0);
    // One notch towards the user: Qt counts in eighths of a degree, 120 to a usual step. A combo
    // box that takes it goes to its next entry.
    QWheelEvent molette(point, cible->mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cible, &molette);
}

TEST_F(Controles, LaMoletteNeChangeQueLaBoiteQuiALeFocus) {
    Controle<QTabWidget>(*fenetre, "SSTab1")->setCurrentIndex(1);
    auto* tri = Controle<QComboBox>(*fenetre, "cboTriFichiers");
    Combo1->setEditText(QStringLiteral("mon modèle %Num%"));
    List2->setFocus();
    ASSERT_TRUE(List2->hasFocus());
    // An editable combo box holds its line edit as a separate widget, so the wheel can arrive at
    // either one; both are tried.
    Molette(Combo1->lineEdit());
    Molette(Combo1);
    Molette(tri);
    EXPECT_EQ(Combo1->currentText(), QStringLiteral("mon modèle %Num%"));
    EXPECT_EQ(tri->currentIndex(), 0);
    EXPECT_TRUE(List2->hasFocus()); // the wheel gives no focus either

    tri->setFocus();
    // The same event as above: index 0 becomes 1, so the focus made the difference.
    Molette(tri);
    EXPECT_EQ(tri->currentIndex(), 1);
}

TEST_F(Controles, AltEtLeNumeroAmenentLOnglet) {
    auto* onglets = Controle<QTabWidget>(*fenetre, "SSTab1");
    // A tab's index is its key's number less one. Going down from 3 makes Alt+2 and Alt+1 leave
    // the tab chosen just before, so neither passes by doing nothing.
    for (const auto& [touche, onglet] : {std::pair{Qt::Key_3, 2}, {Qt::Key_2, 1}, {Qt::Key_1, 0}}) {
        QTest::keyClick(fenetre.get(), touche, Qt::AltModifier);
        EXPECT_EQ(onglets->currentIndex(), onglet);
    }
}

} // namespace
} // namespace kalvimbra::test
