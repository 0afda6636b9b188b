// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three browsing controls of the first tab: the drive list (mounted volumes), the folder list
// (the chain of parents, then the subfolders) and the file list (window/file_table: names kept
// as raw bytes).

#include "support/native_name.h"
#include "support/native_path.h"
#include "window/file_table.h"

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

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
    // The folder shown, as the system names it.
    CheminNatif chemin() const { return CheminNatif::depuisTexte(dossier_); }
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

} // namespace kalvimbra
