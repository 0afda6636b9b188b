// Every text of the window fits in its control at the window's fixed size, with the shipped
// catalogue's descriptions too.

#include "support/program_folder.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kalvimbra::test {
namespace {

// Measures the texts of a real window with the fonts of its own labels and compares them with the
// room they have. Labels go through TexteTient, while buttons are judged by their size hint. The
// fixture shows the window before anything is measured, and the second test selects each catalogue
// row in turn to measure the description it brings up.
bool TexteTient(const QLabel& label) {
    const QRect place = label.contentsRect();
    const QFontMetrics mesure(label.font());
    if (!label.wordWrap())
        return mesure.horizontalAdvance(label.text()) <= place.width();
    // The height of 100000 puts no practical limit on the wrapped text, so the result is the
    // height it needs at this width. The width is checked as well, because a single word wider
    // than the label is not broken.
    const QRect besoin = mesure.boundingRect(QRect(0, 0, place.width(), 100000),
                                             Qt::TextWordWrap | label.alignment(), label.text());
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

TEST_F(Disposition, LesTextesDeDepartTiennentDansLeursControles) {
    for (const QLabel* label : fenetre->findChildren<QLabel*>()) {
        if (label->objectName() == QLatin1String("lblSite") || label->text().isEmpty() ||
            label->objectName().isEmpty())
            continue;
        EXPECT_TRUE(TexteTient(*label)) << label->objectName().toStdString();
    }
    for (const QAbstractButton* bouton : fenetre->findChildren<QAbstractButton*>()) {
        if (bouton->objectName().isEmpty())
            continue;
        EXPECT_LE(bouton->sizeHint().width(), bouton->width())
            << bouton->objectName().toStdString();
        // Up to 4 pixels of missing height are accepted, so a button 20 high passes with a hint of
        // 24 and fails with 25; the width has no such margin.
        EXPECT_LE(bouton->sizeHint().height(), bouton->height() + 4)
            << bouton->objectName().toStdString();
    }
}

TEST_F(Disposition, ChaqueDescriptionDuCatalogueTient) {
    auto* List2 = Controle<QListWidget>(*fenetre, "List2");
    auto* description = Controle<QLabel>(*fenetre, "Label1(2)");
    // With an empty list the loop would measure nothing and the test would pass.
    ASSERT_GT(List2->count(), 0);
    for (int ligne = 0; ligne < List2->count(); ++ligne) {
        List2->setCurrentRow(ligne);
        EXPECT_TRUE(TexteTient(*description)) << List2->item(ligne)->text().toStdString();
    }
}

} // namespace
} // namespace kalvimbra::test
