// SPDX-License-Identifier: GPL-3.0-or-later
// The window's rename button and kalvimbra-cli rename, run on the same folder, give the same
// report and the same undo files, byte for byte: a name taken, a shot date that cannot be
// understood and a name the file system refuses included.

#include "common/exif_builder.h"
#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

namespace kalvimbra::test {
namespace {

// Renames one prepared folder twice, first through the window's controls and then through the
// command-line program in a process of its own. Each run rebuilds the folder before it starts, so
// the second does not meet the renamed files and undo scripts of the first. Each returns an Issue,
// and the test checks the window's report against expected texts before it compares the two.
const QString kModele = QStringLiteral("%Nom% %Num% %DateCliche%");

// What one run leaves behind. The scripts are kept as raw bytes so that encoding and line ends are
// compared too.
struct Issue {
    QStringList rapport;
    QByteArray bat;
    QByteArray sh;
};

class DeuxFrontaux : public testing::Test {
protected:
    QString dossier() const { return environnement.dossierPhotos(); }

    // The same folder each time, at the same path: the undo files name it.
    void prepareDossier() {
        QDir(dossier()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dossier()));
        const auto ecrit = [this](const QString& nom, const QByteArray& octets) {
            ASSERT_TRUE(EcritFichier(QDir(dossier()).filePath(nom), octets));
        };
        ecrit(QStringLiteral("a.jpg"), JpegAvecDateNumerisation("2003:03:03 10:00:00"));
        ecrit(QStringLiteral("b.jpg"), JpegAvecDateNumerisation("2003:01:01 10:00:00"));
        // Hyphens instead of EXIF's colons make this date unreadable; the new name then carries
        // 2000-01-01.
        ecrit(QStringLiteral("c.jpg"), JpegAvecDateNumerisation("2003-11-29 07:55:00"));
        // 254 bytes: the new name, 4 bytes longer than the old base name and its ".JPG", is
        // refused by the file system.
        ecrit(QString(250, u'x') + QStringLiteral(".jpg"), JpegSansExif());
        // A directory already holds the name due to b.jpg: base name b, number 2, date 2003-01-01
        // and the extension in capitals.
        ASSERT_TRUE(QDir(dossier()).mkdir(QStringLiteral("b 2 2003-01-01.JPG")));
    }

    QByteArray contenu(const char* nom) const {
        QFile fichier(QDir(dossier()).filePath(QString::fromUtf8(nom)));
        // A script that cannot be opened fails the test under its name, and the method then
        // returns empty bytes.
        EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << nom;
        return fichier.readAll();
    }

    Issue parLaFenetre() {
        prepareDossier();
        auto fenetre = CreeFenetrePrincipale(environnement.options());
        EXPECT_NE(fenetre, nullptr);
        if (!fenetre)
            return {};
        Controle<QComboBox>(*fenetre, "Combo1")->setEditText(kModele);
        EXPECT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(dossier()));
        Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
        Controle<QPushButton>(*fenetre, "Command1")->click();
        Issue issue;
        issue.rapport = Lignes(*Controle<QListWidget>(*fenetre, "List1"));
        issue.bat = contenu("Annuler renommage.bat");
        issue.sh = contenu("Annuler renommage.sh");
        return issue;
    }

    Issue parLeTerminal() {
        prepareDossier();
        const QString programme =
            QCoreApplication::applicationDirPath() + QStringLiteral("/kalvimbra-cli");
        QProcess processus;
        // The arguments go to the program as a list, without a shell, so the blanks and percent
        // signs of the template arrive unchanged.
        processus.start(programme, {QStringLiteral("rename"), QStringLiteral("--data-dir"),
                                    environnement.dossierDonnees(), QStringLiteral("-t"), kModele,
                                    QStringLiteral("--undo"), QStringLiteral("--yes"), dossier()});
        // With its input closed, the program would read an end of file rather than wait for an
        // answer.
        processus.closeWriteChannel();
        EXPECT_TRUE(processus.waitForFinished(60000)) << programme.toStdString();
        Issue issue;
        const QString sortie = QString::fromUtf8(processus.readAllStandardOutput());
        // The piece after the last line feed is empty and is dropped; kept, it would make one
        // entry more than the window's list has.
        issue.rapport = sortie.split(u'\n', Qt::SkipEmptyParts);
        issue.bat = contenu("Annuler renommage.bat");
        issue.sh = contenu("Annuler renommage.sh");
        return issue;
    }

    EnvironnementFenetre environnement;
};

TEST_F(DeuxFrontaux, MemeRapportEtMemesFichiersDAnnulation) {
    const Issue fenetre = parLaFenetre();
    const Issue terminal = parLeTerminal();

    // An assertion, because the lines below index entries 0 to 3.
    ASSERT_EQ(fenetre.rapport.size(), 4) << fenetre.rapport.join(u'\n').toStdString();
    EXPECT_EQ(fenetre.rapport[0], QStringLiteral("a.jpg -> a 1 2003-03-03.JPG"));
    EXPECT_EQ(fenetre.rapport[1], QStringLiteral("b 2 2003-01-01 existe déjà !"));
    // A file that fails still uses up its number: b.jpg had 2, so c.jpg gets 3.
    EXPECT_EQ(fenetre.rapport[2], QStringLiteral("c.jpg -> c 3 2000-01-01.JPG"));
    // Only the fixed middle of the sentence is checked here; the comparison with the terminal's
    // report covers the whole line.
    EXPECT_TRUE(fenetre.rapport[3].contains(QStringLiteral(" n'a pas pu être renommé : ")))
        << fenetre.rapport[3].toStdString();
    EXPECT_EQ(terminal.rapport, fenetre.rapport);
    // Two missing scripts would compare equal, so each is first required to have content.
    EXPECT_FALSE(fenetre.bat.isEmpty());
    EXPECT_EQ(terminal.bat, fenetre.bat);
    EXPECT_FALSE(fenetre.sh.isEmpty());
    EXPECT_EQ(terminal.sh, fenetre.sh);
}

} // namespace
} // namespace kalvimbra::test
