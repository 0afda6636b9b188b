// SPDX-License-Identifier: GPL-3.0-or-later
// The window for people who use the keyboard or a screen reader: every control they reach has a
// name, and the link opens from the keyboard too.

#include "window_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTabWidget>

namespace kalvimbra::test {
namespace {

class Accessibilite : public ::testing::Test {
protected:
    void SetUp() override {
        fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        fenetre->show();
    }
    EnvironnementFenetre environnement;
    std::unique_ptr<frmPrincipal> fenetre;
};

// A button is named by its caption; any other control needs a name of its own, or a screen
// reader would say only its kind or its current value (a combo box reads out its text).
QString NomAccessible(QWidget* controle) {
    if (!controle->accessibleName().isEmpty())
        return controle->accessibleName();
    if (qobject_cast<QAbstractButton*>(controle)) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(controle);
        return interface ? interface->text(QAccessible::Name) : QString();
    }
    return {};
}

// The window's own controls, without the toolkit's inner parts (scroll bars, viewports, ...).
bool EstControleDeLaFenetre(const QWidget* controle) {
    const QString nom = controle->objectName();
    return !nom.isEmpty() && !nom.startsWith(QLatin1String("qt_")) &&
           !nom.startsWith(QLatin1String("Onglet")) && nom != QLatin1String("SSTab1");
}

TEST_F(Accessibilite, ChaqueControleAtteintAuClavierALeNomDeSonRole) {
    int atteints = 0;
    for (QWidget* controle : fenetre->findChildren<QWidget*>()) {
        if (!EstControleDeLaFenetre(controle) || !(controle->focusPolicy() & Qt::TabFocus))
            continue;
        ++atteints;
        EXPECT_FALSE(NomAccessible(controle).trimmed().isEmpty())
            << controle->objectName().toStdString();
    }
    EXPECT_GE(atteints, 17);
}

TEST_F(Accessibilite, LApercuDeLImageEstNomme) {
    EXPECT_FALSE(NomAccessible(Controle<QLabel>(*fenetre, "Image1")).isEmpty());
}

TEST_F(Accessibilite, LeLienSAtteintALaTabulationEtSOuvreAvecEntree) {
    fenetre->activateWindow();
    ASSERT_TRUE(AttendQue([this] { return fenetre->isActiveWindow(); }));
    Controle<QTabWidget>(*fenetre, "SSTab1")->setCurrentIndex(2);
    auto* lblSite = Controle<QLabel>(*fenetre, "lblSite");
    auto* List1 = Controle<QWidget>(*fenetre, "List1");
    List1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(List1->hasFocus());
    QKeyEvent tabulation(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(List1, &tabulation);
    ASSERT_TRUE(lblSite->hasFocus()); // the next stop after the report list
    for (const int touche : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
        QApplication::sendEvent(lblSite, &appui);
    }
    ASSERT_EQ(environnement.lancement.documents.size(), 2u);
    EXPECT_EQ(environnement.lancement.documents[0].cible, PageAccueil());
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

} // namespace
} // namespace kalvimbra::test
