// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two label kinds the toolkit lacks: a label for file names, which wraps a long name anywhere
// rather than cutting it, and a label that reacts to a click like a link, and to Enter or Space
// once the Tab key has brought the focus to it.

#include <QLabel>

namespace kalvimbra {

class LabelNom : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

class LabelLien : public QLabel {
    Q_OBJECT
public:
    explicit LabelLien(QWidget* parent = nullptr);

    // The text to show, shortened in its middle to the label's width whenever it is too long.
    void definitTexteComplet(const QString& texte);

signals:
    void clique();

protected:
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void raccourcit();
    QString texteComplet_;
};

} // namespace kalvimbra
