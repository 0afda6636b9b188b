// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three browsing controls of the first tab: the drive list (mounted volumes), the folder list
// (the chain of parents, then the subfolders) and the file list (names kept as raw bytes).

#include "support/native_name.h"

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace kalvimbra {

// The roots of the mounted volumes that hold user files, pseudo file systems left out.
QStringList LecteursMontes();
// The root of the volume that holds the path.
QString LecteurDuDossier(const QString& dossier);

// The drive list, read again each time it is opened, so that a card or a disk mounted while the
// window is open can be chosen. The drive shown stays listed and chosen.
class ListeLecteurs : public QComboBox {
    Q_OBJECT
public:
    explicit ListeLecteurs(QWidget* parent = nullptr);
    // Where the drives come from: LecteursMontes unless said otherwise.
    void definitSource(std::function<QStringList()> source) { source_ = std::move(source); }
    void relit();
    void showPopup() override;

private:
    std::function<QStringList()> source_;
};

class ListeDossiers : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListeDossiers(QWidget* parent = nullptr);

    QString dossier() const { return dossier_; }
    // Shows the folder; false, and nothing changed, when it cannot be read. Emits dossierChange
    // when the folder is another one than before, or always when `ouverture` (the user opened
    // it with a double click or Enter, which opens the folder shown too).
    // The path may hold bytes that are not UTF-8 (support/native_name.h). `raison`, when given,
    // says why a folder could not be read.
    bool definitDossier(const QString& chemin, bool ouverture = false);
    bool definitDossier(const QString& chemin, bool ouverture, QString* raison);

signals:
    void dossierChange(const QString& dossier);

private:
    QString dossier_;
};

// The file list. Its selected file is its current one, as in a list box of the classic kind: a
// Ctrl click, a Ctrl+Space or a click below the names cannot leave a current file unselected,
// which would show no selection while the preview and the example still follow that file.
// A click on the file that is already the current one is reported too: the user selects it again.
class VueListeFichiers : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void fichierReclique();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* evenement) const override;
    void mousePressEvent(QMouseEvent* evenement) override;
};

// Fills the list with the names in order, each shown as text and kept as bytes (Qt::UserRole).
void RemplitListeFichiers(QListWidget& liste, const std::vector<NomNatif>& noms);
NomNatif NomDeLigne(const QListWidget& liste, int ligne);
// The row that holds exactly these bytes; -1 when none does.
int LigneDuNom(const QListWidget& liste, const NomNatif& nom);
std::vector<NomNatif> NomsDeLaListe(const QListWidget& liste);

} // namespace kalvimbra
