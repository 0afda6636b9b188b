#include "window/report_list.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <algorithm>

namespace kalvimbra {

void RemplitRapport(QListWidget& liste, const QStringList& lignes) {
    liste.clear();
    liste.addItems(lignes);
    if (liste.count() == 0)
        return;
    // The tooltips and the width are attached without a change notice: fast for long reports, and
    // the view lays the lines out once, with them.
    QAbstractItemModel* modele = liste.model();
    const bool bloque = modele->blockSignals(true);
    const QFontMetrics mesure(liste.font());
    int largeur = 0;
    for (int ligne = 0; ligne < liste.count(); ++ligne) {
        QListWidgetItem* element = liste.item(ligne);
        element->setToolTip(element->text());
        largeur = std::max(largeur, mesure.horizontalAdvance(element->text()));
    }
    // Lines of uniform size all take the size of the last one: the last carries the width of the
    // longest, so that the scroll bar reaches the end of every line.
    const int marge =
        2 * (liste.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &liste) + 1);
    QListWidgetItem* derniere = liste.item(liste.count() - 1);
    derniere->setSizeHint(QSize(largeur + marge + 2, liste.sizeHintForRow(liste.count() - 1)));
    modele->blockSignals(bloque);
}

} // namespace kalvimbra
