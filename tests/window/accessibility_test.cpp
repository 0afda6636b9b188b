// The window for people who use the keyboard or a screen reader: every control they reach has a
// name.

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

} // namespace
} // namespace kalvimbra::test
