// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line of a long rename on a terminal's error stream: drawn over itself, erased at
// the end and before every message, absent when the stream is not a terminal or the run is short.

#include "cli_fixture.h"

#include "cli/command_line.h"
#include "cli/progress_line.h"
#include "common/fake_dialogs.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Checks the progress line at two levels: LigneProgression writing into a QBuffer, then whole
// rename runs whose error buffer is declared a terminal or not. Both compare raw characters, so
// the carriage returns and blanks that a terminal would hide are what the expectations look at.
// The interval given to each line is either 0, which lets every step redraw, or so long that no
// second redraw falls due, so the tests do not depend on timing. kLong is one file more than the
// threshold, hence the total of 301 in the expected texts.
constexpr int kLong = LigneProgression::SeuilFichiers + 1;

// The exact bytes of an erasure: back to the first column, blanks over the old text, back again
// for what follows. A width of 3 gives a carriage return, three spaces and a carriage return.
QByteArray Efface(qsizetype largeur) {
    return '\r' + QByteArray(largeur, ' ') + '\r';
}

// The stream ends with the line erased: blanks between its last two carriage returns.
bool FinitEffacee(const QString& erreurs) {
    if (!erreurs.endsWith(u'\r'))
        return false;
    // Text after the final carriage return is empty, so the last piece is empty and the one before
    // it holds the blanks.
    const QStringList morceaux = erreurs.split(u'\r');
    const QString dernier = morceaux.value(morceaux.size() - 2);
    // Two carriage returns in a row would leave an empty piece: nothing was blanked, so that is
    // not an erasure.
    return !dernier.isEmpty() && dernier.trimmed().isEmpty();
}

class LigneSurTerminal : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a closed buffer.
    void SetUp() override { ASSERT_TRUE(flux_.open(QIODevice::WriteOnly)); }
    QByteArray ecrit() const { return flux_.data(); }

    QBuffer flux_;
};

TEST_F(LigneSurTerminal, RedessineePuisEffaceeALaFin) {
    LigneProgression ligne(&flux_, true, 0);
    ligne.avance(1, 1000);
    ligne.avance(2, 1000);
    // The step that reaches the total erases the line instead of drawing 1 000 / 1 000.
    ligne.avance(1000, 1000);
    const QByteArray premiere = "Renommage : 1 / 1 000";
    EXPECT_EQ(ecrit(), '\r' + premiere + "\rRenommage : 2 / 1 000" + Efface(premiere.size()));
    ligne.efface(); // already erased: nothing more
    EXPECT_TRUE(ecrit().endsWith(Efface(premiere.size())));
    // One carriage return for each of the two drawings and two for the single erasure.
    EXPECT_EQ(ecrit().count('\r'), 4);
}

TEST_F(LigneSurTerminal, AuPlusUneFoisParIntervalle) {
    LigneProgression ligne(&flux_, true, 3'600'000);
    // Stops at 999, since reaching the total would add an erasure to the stream.
    for (int faits = 1; faits < 1000; ++faits)
        ligne.avance(faits, 1000);
    EXPECT_EQ(ecrit(), "\rRenommage : 1 / 1 000");
}

// The three lines share flux_ or have no stream, so one check at the end covers them all.
TEST_F(LigneSurTerminal, RienHorsDUnTerminalNiPourUnePetiteSerie) {
    LigneProgression horsTerminal(&flux_, false, 0);
    horsTerminal.avance(1, 10'000);
    horsTerminal.avance(10'000, 10'000);
    LigneProgression courte(&flux_, true, 0);
    // A total equal to the threshold still counts as short; the line needs one file more.
    courte.avance(1, LigneProgression::SeuilFichiers);
    courte.efface();
    LigneProgression sansFlux(nullptr, true, 0);
    sansFlux.avance(1, 10'000);
    EXPECT_EQ(ecrit(), QByteArray());
}

TEST_F(LigneSurTerminal, UnMessageLEffaceEtLaLigneRevientEnsuite) {
    LigneProgression ligne(&flux_, true, 3'600'000);
    DialoguesFactices messages;
    DialoguesSurLigne dialogues(messages, ligne);
    ligne.avance(1, kLong);
    // Marks where the message begins, so that the comparison leaves out the first drawing.
    const qsizetype avantMessage = ecrit().size();
    dialogues.affiche(QStringLiteral("La date n'est pas valide."), IconeMessage::Aucune);
    // The fake dialogs keep the message away from flux_, so what was added is the erasure alone,
    // as wide as the text it covers.
    EXPECT_EQ(ecrit().mid(avantMessage), Efface(LigneProgression::Texte(1, kLong).size()));
    // Drawn again at the next step, without waiting for the interval.
    ligne.avance(2, kLong);
    EXPECT_TRUE(ecrit().endsWith("\rRenommage : 2 / 301"));
}

struct CasTexte {
    const char* nom;
    int faits;
    int total;
    const char* attendu;
};

// GoogleTest finds this by the type's namespace and names the case in a failure instead of dumping
// the struct's bytes.
void PrintTo(const CasTexte& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class TexteDeLaLigne : public testing::TestWithParam<CasTexte> {};

TEST_P(TexteDeLaLigne, ChiffresGroupesParTrois) {
    EXPECT_EQ(LigneProgression::Texte(GetParam().faits, GetParam().total),
              QString::fromUtf8(GetParam().attendu));
}

// 999 stays whole, 4512 takes one separator and 1234567 takes two.
INSTANTIATE_TEST_SUITE_P(
    Nombres, TexteDeLaLigne,
    testing::Values(CasTexte{"Milliers", 4512, 10000, "Renommage : 4 512 / 10 000"},
                    CasTexte{"SousLeMillier", 7, 999, "Renommage : 7 / 999"},
                    CasTexte{"Millions", 1234567, 2000000, "Renommage : 1 234 567 / 2 000 000"}),
    [](const testing::TestParamInfo<CasTexte>& info) { return std::string(info.param.nom); });

// The whole program, its error stream standing for a terminal.
class ProgressionRenommage : public CliTest {
protected:
    // Runs the command in this process with an empty input. The buffers are local, so their
    // contents are copied into the result before returning.
    ExecutionCli renommeSurTerminal(const QStringList& options, bool erreursSurTerminal) {
        QBuffer entree;
        QBuffer sortie;
        QBuffer erreurs;
        entree.open(QIODevice::ReadOnly);
        sortie.open(QIODevice::WriteOnly);
        erreurs.open(QIODevice::WriteOnly);
        Terminal terminal{entree, sortie, erreurs, false};
        terminal.erreursInteractives = erreursSurTerminal;
        ExecutionCli execution;
        execution.code = LanceKalvimbraCli(
            QStringList{QStringLiteral("kalvimbra-cli"), QStringLiteral("rename")} + options +
                QStringList{QStringLiteral("--data-dir"), donnees(), photos()},
            terminal);
        execution.sortie = QString::fromUtf8(sortie.data());
        execution.erreurs = QString::fromUtf8(erreurs.data());
        return execution;
    }

    void ecritPhotos(int nombre, int photoDateIllisible) {
        for (int i = 1; i <= nombre; ++i) {
            // Numbering starts at 1, so passing 0 gives every photo a valid date. Month 13 is what
            // makes the other date impossible.
            const QByteArray date = i == photoDateIllisible ? QByteArray("2003:13:45 99:99:99")
                                                            : QByteArray("2003:11:29 07:55:00");
            ecrit(QStringLiteral("p%1.jpg").arg(i, 4, 10, QChar(u'0')), PhotoPriseLe(date));
        }
    }
};

TEST_F(ProgressionRenommage, SurLErreurStandardSeulementQuandCEstUnTerminal) {
    ecritPhotos(kLong, 0);
    const QStringList options = {QStringLiteral("--dry-run"), QStringLiteral("--template"),
                                 QStringLiteral("<Num>")};
    // Dry runs leave the folder as it was, so both runs see the same 301 files.
    const ExecutionCli terminal = renommeSurTerminal(options, true);
    const ExecutionCli fichier = renommeSurTerminal(options, false);
    EXPECT_EQ(fichier.erreurs, QString());
    EXPECT_TRUE(terminal.erreurs.startsWith(QStringLiteral("\rRenommage : 1 / 301\r")))
        << terminal.erreurs.toStdString();
    EXPECT_TRUE(FinitEffacee(terminal.erreurs)) << terminal.erreurs.toStdString();
    // The report is the same, line for line.
    EXPECT_EQ(terminal.sortie, fichier.sortie);
    EXPECT_EQ(terminal.sortie.count(u'\n'), kLong);
    EXPECT_EQ(terminal.code, fichier.code);
}

TEST_F(ProgressionRenommage, LesMessagesDuRenommageCommencentLeurLigne) {
    // The bad date sits in the middle of the series, so its message comes while the progress line
    // is in use.
    ecritPhotos(kLong, 150);
    const ExecutionCli execution =
        renommeSurTerminal({QStringLiteral("--yes"), QStringLiteral("--template"),
                            QStringLiteral("<DateCliche> <Num>")},
                           true);
    // Without this message in the stream the loop below would prove nothing.
    ASSERT_TRUE(execution.erreurs.contains(QStringLiteral("2003:13:45 99:99:99")))
        << execution.erreurs.toStdString();
    // Between two carriage returns there is either the progress line, blanks that erase it, or
    // text that starts on a line of its own.
    for (const QString& morceau : execution.erreurs.split(u'\r')) {
        if (morceau.startsWith(QStringLiteral("Renommage"))) {
            // A line break here would mean that a message was written straight after the progress
            // text.
            EXPECT_FALSE(morceau.contains(u'\n')) << morceau.toStdString();
        }
    }
    EXPECT_TRUE(FinitEffacee(execution.erreurs)) << execution.erreurs.toStdString();
    // The impossible date does not cost the photo its report line.
    EXPECT_EQ(execution.sortie.count(u'\n'), kLong);
}

} // namespace
} // namespace kalvimbra::test
