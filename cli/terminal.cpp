// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include "support/native_name.h"

#include <QFileDevice>

#include <algorithm>
#include <csignal>

namespace kalvimbra {

namespace {

// Carries the exchange with the terminal: escaped text, yes/no questions, and Ctrl-C during a run.
// The write functions share one path that normalizes line ends and flushes. Ctrl-C passes through
// process-wide state: ProgressionTerminal installs a handler that only sets a flag, the run polls
// it through arretDemande, and the destructor puts the former handler back.
QString AvecFinsDeLigneLf(QString texte) {
    // The pair goes first; otherwise "\r\n" would become two line feeds.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(u'\r', u'\n');
    return texte;
}

volatile std::sig_atomic_t interruptionRecue = 0;
// What a second Ctrl-C does: the handler that was in place before the run (which writes out the
// buffered report, where there is one), else the default.
void (*gestionnaireSuivant)(int) = SIG_DFL;

// Only sets the flag and hands the signal over, so a first Ctrl-C asks for a stop and a second one
// reaches the next handler.
void NoteInterruption(int) {
    interruptionRecue = 1;
    std::signal(SIGINT, gestionnaireSuivant);
}

bool EstOui(const QString& reponse) {
    const QString mot = reponse.trimmed().toLower();
    return mot == QStringLiteral("o") || mot == QStringLiteral("oui");
}

bool EstControle(char16_t unite) {
    return unite < 0x20 || unite == 0x7F || (unite >= 0x80 && unite <= 0x9F) ||
           (unite >= 0xDC80 && unite <= 0xDC9F); // a stray byte 0x80 to 0x9F
}

} // namespace

QString EchappeControles(const QString& texte) {
    // The backslash is escaped too, so that a name holding a backslash and an "n" ("\\\\n") can't
    // be mistaken for a line feed ("\\n").
    const auto aEchapper = [](QChar c) { return c == u'\\' || EstControle(c.unicode()); };
    if (std::none_of(texte.begin(), texte.end(), aEchapper))
        return texte;
    QString sortie;
    sortie.reserve(texte.size() + 8);
    for (const QChar caractere : texte) {
        const char16_t unite = caractere.unicode();
        if (!aEchapper(caractere)) {
            sortie += caractere;
            continue;
        }
        switch (unite) {
        case u'\\':
            sortie += QStringLiteral("\\\\");
            break;
        case u'\n':
            sortie += QStringLiteral("\\n");
            break;
        case u'\r':
            sortie += QStringLiteral("\\r");
            break;
        case u'\t':
            sortie += QStringLiteral("\\t");
            break;
        default:
            // "\xHH" is the byte HH (a C0 control, or a stray byte); "\u00HH" a C1 character.
            sortie += (unite >= 0x80 && unite <= 0x9F ? QStringLiteral("\\u00%1")
                                                      : QStringLiteral("\\x%1"))
                          .arg(unite & 0xFF, 2, 16, QChar(u'0'));
        }
    }
    return sortie;
}

void EcritTexte(QIODevice& flux, const QString& texte) {
    flux.write(OctetsDepuisTexte(AvecFinsDeLigneLf(texte)));
    // Flushing at once keeps the two streams in step and shows a question before its answer is
    // awaited. Devices other than files are skipped.
    if (auto* fichier = qobject_cast<QFileDevice*>(&flux))
        fichier->flush();
}

void EcritLigne(QIODevice& flux, const QString& ligne) {
    EcritTexte(flux, ligne + u'\n');
}

DialoguesTerminal::DialoguesTerminal(Terminal& terminal, bool ouiATout)
    : terminal_(terminal), ouiATout_(ouiATout) {}

bool DialoguesTerminal::demandeOuiNon(const QString& question) {
    // No question is shown and `reponduNon_` stays false.
    if (ouiATout_)
        return true;
    EcritTexte(terminal_.erreurs, question + QStringLiteral(" (o/n) "));
    if (!terminal_.entreeInteractive) {
        EcritLigne(terminal_.erreurs, QStringLiteral("n"));
        EcritLigne(terminal_.erreurs,
                   QStringLiteral("L'entrée standard n'est pas un terminal : la réponse est non "
                                  "(--yes répond oui à toutes les questions)."));
        reponduNon_ = true;
        return false;
    }
    // While the program waits for an answer, Ctrl-C ends it as usual.
    const auto gestionnaire = std::signal(SIGINT, SIG_DFL);
    const QByteArray reponse = terminal_.entree.readLine();
    std::signal(SIGINT, gestionnaire);
    // Empty means end of input or a read error, as a bare Enter still gives "\n". The line feed
    // closes the question's row, and the answer counts as no.
    if (reponse.isEmpty())
        EcritLigne(terminal_.erreurs, QString());
    const bool oui = EstOui(QString::fromUtf8(reponse));
    // One refusal is remembered, even if a later answer is yes.
    reponduNon_ = reponduNon_ || !oui;
    return oui;
}

void DialoguesTerminal::affiche(const QString& message, IconeMessage) {
    EcritLigne(terminal_.erreurs, message);
}

ProgressionTerminal::ProgressionTerminal() : ProgressionTerminal(nullptr, false) {}

ProgressionTerminal::ProgressionTerminal(Terminal& terminal)
    : ProgressionTerminal(&terminal.erreurs, terminal.erreursInteractives) {}

ProgressionTerminal::ProgressionTerminal(QIODevice* erreurs, bool erreursInteractives)
    : ligne_(erreurs, erreursInteractives) {
    // Cleared before the handler is installed: the flag may remain from an earlier run, and
    // clearing it later could lose a Ctrl-C just received.
    interruptionRecue = 0;
    ancienGestionnaire_ = std::signal(SIGINT, NoteInterruption);
    // An ignored or unknown former handler is replaced by the default, so a second Ctrl-C can
    // still end the program.
    gestionnaireSuivant = ancienGestionnaire_ == SIG_ERR || ancienGestionnaire_ == SIG_IGN
                              ? SIG_DFL
                              : ancienGestionnaire_;
}

ProgressionTerminal::~ProgressionTerminal() {
    if (ancienGestionnaire_ != SIG_ERR)
        std::signal(SIGINT, ancienGestionnaire_);
}

bool ProgressionTerminal::arretDemande() {
    return interruptionRecue != 0;
}

} // namespace kalvimbra
