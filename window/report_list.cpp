// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report_list.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QSaveFile>
#include <QStyle>
#include <algorithm>

namespace kalvimbra {

namespace {

// Fills a list widget with report lines and lets the user copy or save them. Copying and saving
// take their text from the list items and join it with the same helper, so the clipboard and the
// file have the same layout. The copy key and the context menu lead to the same copy method, while
// the choice of the file and the report of a failure go through two replaceable callbacks.
QString Texte(const QStringList& lignes) {
    QString texte;
    for (const QString& ligne : lignes)
        texte += ligne + QLatin1Char('\n');
    return texte;
}

} // namespace

void RemplitRapport(QListWidget& liste, const QStringList& lignes) {
    liste.clear();
    liste.addItems(lignes);
    if (liste.count() == 0)
        return;
    // The tooltips and the width are attached without a change notice: fast for long reports, and
    // the view lays the lines out once, with them.
    QAbstractItemModel* modele = liste.model();
    // The earlier state is kept and put back at the end, so a caller that had already blocked the
    // model's signals finds them still blocked.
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
    // With a focus margin of 2 and a longest line of 400 pixels, marge is 2 * (2 + 1) = 6 and the
    // hint is 408 wide; the height stays the row's own.
    derniere->setSizeHint(QSize(largeur + marge + 2, liste.sizeHintForRow(liste.count() - 1)));
    modele->blockSignals(bloque);
}

ListeRapport::ListeRapport(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    demandeFichier = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le rapport"),
                                            QDir::homePath() + QStringLiteral("/Rapport.txt"),
                                            QStringLiteral("Texte (*.txt)"));
    };
}

QStringList ListeRapport::lignesChoisies() const {
    QList<int> rangs;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rangs.append(index.row());
    // selectedIndexes() promises no row order, so the rows are sorted: lines picked as 5, 2, 3 are
    // copied as 2, 3, 5.
    std::sort(rangs.begin(), rangs.end());
    QStringList lignes;
    for (int rang : rangs)
        lignes.append(item(rang)->text());
    return lignes;
}

QStringList ListeRapport::toutesLesLignes() const {
    QStringList lignes;
    lignes.reserve(count());
    for (int rang = 0; rang < count(); ++rang)
        lignes.append(item(rang)->text());
    return lignes;
}

void ListeRapport::copieChoisies() const {
    // An empty selection leaves the clipboard as it was instead of emptying it.
    if (const QStringList lignes = lignesChoisies(); !lignes.isEmpty())
        QApplication::clipboard()->setText(Texte(lignes));
}

void ListeRapport::copieTout() const {
    if (count() > 0)
        QApplication::clipboard()->setText(Texte(toutesLesLignes()));
}

bool ListeRapport::enregistre(const QString& chemin, QString* raison) const {
    QSaveFile fichier(chemin);
    const QByteArray octets = Texte(toutesLesLignes()).toUtf8();
    // QSaveFile replaces the target only at commit(), so a failed or short write leaves an earlier
    // report at that path as it was.
    if (fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size() &&
        fichier.commit())
        return true;
    if (raison)
        *raison = fichier.errorString();
    return false;
}

void ListeRapport::enregistreSous() {
    const QString chemin = demandeFichier ? demandeFichier() : QString();
    // A cancelled dialog and an unset callback both give an empty path, and end here without a
    // message.
    if (chemin.isEmpty())
        return;
    QString raison;
    if (!enregistre(chemin, &raison) && signaleErreur)
        signaleErreur(QStringLiteral("Le rapport n'a pas pu être enregistré dans %1 : %2.")
                          .arg(QDir::toNativeSeparators(chemin), raison));
}

QMenu* ListeRapport::construitMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* copier = menu->addAction(QStringLiteral("Copier"), this, &ListeRapport::copieChoisies);
    copier->setShortcut(QKeySequence::Copy);
    copier->setEnabled(!selectedItems().isEmpty());
    menu->addAction(QStringLiteral("Copier tout"), this, &ListeRapport::copieTout)
        ->setEnabled(count() > 0);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Enregistrer sous…"), this, &ListeRapport::enregistreSous)
        ->setEnabled(count() > 0);
    return menu;
}

void ListeRapport::keyPressEvent(QKeyEvent* evenement) {
    // Taken before the base class sees the key: its own handling copies the current item alone,
    // not the whole selection.
    if (evenement->matches(QKeySequence::Copy)) {
        copieChoisies();
        evenement->accept();
        return;
    }
    QListWidget::keyPressEvent(evenement);
}

void ListeRapport::contextMenuEvent(QContextMenuEvent* evenement) {
    QMenu* menu = construitMenu(this);
    // popup() returns at once, so the menu must outlive this method; it deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(evenement->globalPos());
}

} // namespace kalvimbra
