// SPDX-License-Identifier: GPL-3.0-or-later
// The window's manual page names what the window shows: each of its buttons and the title of
// each of its own dialogs, so that the page follows the window when a control is added.

#include "window_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QRadioButton>

namespace kalvimbra::test {
namespace {

// The text of data/man/kalvimbra.1 as a reader sees it: no font changes, roff's escaped
// hyphens and spaces as such, the lines joined.
QString TexteDuManuel() {
    QFile page(QStringLiteral(KALVIMBRA_DATA_SOURCE_DIR "/man/kalvimbra.1"));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly));
    QString texte = QString::fromUtf8(page.readAll());
    for (const char* police : {"\\fB", "\\fR", "\\fI", "\\fP"})
        texte.remove(QString::fromLatin1(police));
    texte.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    texte.replace(QStringLiteral("\\ "), QStringLiteral(" "));
    return texte.simplified();
}

TEST(ManuelFenetre, NommeChaqueBoutonEtChaqueDialogue) {
    EnvironnementFenetre environnement;
    const std::unique_ptr<frmPrincipal> fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    const QString manuel = TexteDuManuel();
    QStringList vus;
    for (const QAbstractButton* bouton : fenetre->findChildren<QAbstractButton*>()) {
        const QString texte = QString(bouton->text()).remove(u'&').simplified();
        // A dialog's own closing button, in French whether the toolkit's translations are
        // installed or not.
        if (qobject_cast<const QDialogButtonBox*>(bouton->parent())) {
            EXPECT_EQ(texte, QStringLiteral("Fermer"));
            continue;
        }
        // Boxes and choices are described by what they do; buttons by their caption.
        if (qobject_cast<const QCheckBox*>(bouton) || qobject_cast<const QRadioButton*>(bouton))
            continue;
        if (texte.isEmpty() || texte == QStringLiteral("-"))
            continue;
        vus.append(texte);
        EXPECT_TRUE(manuel.contains(texte)) << "le bouton « " << texte.toStdString() << " »";
    }
    for (const QDialog* dialogue : fenetre->findChildren<QDialog*>()) {
        const QString titre = dialogue->windowTitle();
        vus.append(titre);
        EXPECT_TRUE(manuel.contains(titre)) << "le dialogue « " << titre.toStdString() << " »";
    }
    EXPECT_TRUE(vus.contains(QStringLiteral("Renommer les fichiers !")))
        << vus.join(u'|').toStdString();
    EXPECT_TRUE(vus.contains(QStringLiteral("Options des nouveaux noms")))
        << vus.join(u'|').toStdString();
}

} // namespace
} // namespace kalvimbra::test
