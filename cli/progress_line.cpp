// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_line.h"

#include <QFileDevice>

namespace kalvimbra {

namespace {

// Draws, redraws and erases a one-line progress count. avance decides whether a step is worth
// drawing, ecrit sends it out, and `largeurAffichee_` remembers how much efface must blank.
// DialoguesSurLigne calls efface before passing on a question or a message.
QString NombreGroupe(int nombre) {
    QString chiffres = QString::number(nombre);
    // Going from the right keeps the positions still to come valid: 1234567 gets a space at 4,
    // then at 1. The digit test keeps one from following a minus sign.
    for (qsizetype position = chiffres.size() - 3; position > 0 && chiffres[position - 1].isDigit();
         position -= 3)
        chiffres.insert(position, u' ');
    return chiffres;
}

} // namespace

LigneProgression::LigneProgression(QIODevice* flux, bool terminal, qint64 intervalleMs)
    : flux_(flux), terminal_(terminal && flux != nullptr), intervalleMs_(intervalleMs) {}

QString LigneProgression::Texte(int faits, int total) {
    return QStringLiteral("Renommage : %1 / %2").arg(NombreGroupe(faits), NombreGroupe(total));
}

void LigneProgression::avance(int faits, int total) {
    if (!terminal_ || total <= SeuilFichiers)
        return;
    // Tested before the delay, so the last step erases the line however soon it comes.
    if (faits >= total) {
        efface();
        return;
    }
    // After efface the width is 0, so the next step draws without waiting.
    if (largeurAffichee_ > 0 && depuisDessin_.isValid() && depuisDessin_.elapsed() < intervalleMs_)
        return;
    const QString texte = Texte(faits, total);
    // The counts only grow, so the new line covers the old one.
    ecrit(u'\r' + texte);
    largeurAffichee_ = texte.size();
    depuisDessin_.start();
}

void LigneProgression::efface() {
    if (largeurAffichee_ == 0)
        return;
    ecrit(u'\r' + QString(largeurAffichee_, u' ') + u'\r');
    largeurAffichee_ = 0;
}

void LigneProgression::ecrit(const QString& texte) {
    // Not EcritTexte: it turns carriage returns into line ends.
    flux_->write(texte.toUtf8());
    // File devices buffer their writes, and a line without a line end must still show at once.
    if (auto* fichier = qobject_cast<QFileDevice*>(flux_))
        fichier->flush();
}

bool DialoguesSurLigne::demandeOuiNon(const QString& question) {
    ligne_.efface();
    return dialogues_.demandeOuiNon(question);
}

void DialoguesSurLigne::affiche(const QString& message, IconeMessage icone) {
    ligne_.efface();
    dialogues_.affiche(message, icone);
}

} // namespace kalvimbra
