// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report list of the rename: each line can be read whole, through the horizontal scroll bar
// and as the line's tooltip; lines can be selected and copied (Ctrl+C), and the whole report
// copied or saved as a UTF-8 text file from the context menu.

#include <QListWidget>
#include <QStringList>
#include <functional>

class QMenu;

namespace kalvimbra {

void RemplitRapport(QListWidget& liste, const QStringList& lignes);

class ListeRapport : public QListWidget {
    Q_OBJECT
public:
    explicit ListeRapport(QWidget* parent = nullptr);

    QStringList lignesChoisies() const; // in the report's order
    QStringList toutesLesLignes() const;
    void copieChoisies() const;
    void copieTout() const;
    // Every line in UTF-8, each ended by a line break; false, with the reason, on failure.
    bool enregistre(const QString& chemin, QString* raison = nullptr) const;
    // "Enregistrer sous…": asks for the file, writes it, tells of a failure.
    void enregistreSous();

    // The context menu: "Copier", "Copier tout", "Enregistrer sous…".
    QMenu* construitMenu(QWidget* parent);

    // The file to save to; empty when the user gave up. A file dialog unless said otherwise.
    std::function<QString()> demandeFichier;
    // Tells the user that the report could not be saved.
    std::function<void(const QString&)> signaleErreur;

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void contextMenuEvent(QContextMenuEvent* evenement) override;
};

} // namespace kalvimbra
