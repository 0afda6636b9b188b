// SPDX-License-Identifier: GPL-3.0-or-later
// The rename command on file systems that say no for real: a read-only mount, a full one that
// stops the undo files halfway, a case-insensitive FAT volume, and names at the length limit.
// Every test compares the multiset of contents before and after, the report and the undo
// scripts, and runs the POSIX script to see the names come back. Mounts need root and, for FAT,
// a loop device and mkfs.vfat: without them the test is skipped with its reason.

#include "engine/batch_rename.h"

#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "common/folder_snapshot.h"
#include "engine/rename_fixture.h"

#include "support/folder_listing.h"
#include "support/system_reason.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace kalvimbra {
namespace {

using test::ContenusDuDossier;
using test::DialoguesFactices;
using test::EcritFichier;
using test::kFichiersAnnulation;
using test::LitFichier;
using test::NomsDuDossierSur;
using test::Texte;

// A FAT image in a file, mounted through a loop device; unmounted (lazily) at the end.
class MontageFat {
public:
    explicit MontageFat(const QString& racine)
        : image_(racine + "/fat.img"), dossier_(racine + "/fat") {}
    ~MontageFat() {
        if (monte_)
            umount2(QFile::encodeName(dossier_).constData(), MNT_DETACH);
    }
    MontageFat(const MontageFat&) = delete;
    MontageFat& operator=(const MontageFat&) = delete;

    // Empty when mounted; otherwise why not.
    QString monte() {
        if (QStandardPaths::findExecutable("mkfs.vfat").isEmpty() &&
            !QFile::exists("/usr/sbin/mkfs.vfat") && !QFile::exists("/sbin/mkfs.vfat"))
            return "mkfs.vfat is missing (package dosfstools)";
        QFile image(image_);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(4 * 1024 * 1024))
            return "cannot write the image";
        image.close();
        QDir().mkpath(dossier_);
        QString sortie;
        if (!lance("mkfs.vfat", {image_}, sortie))
            return "mkfs.vfat failed: " + sortie;
        if (!lance("mount", {"-t", "vfat", "-o", "loop", image_, dossier_}, sortie))
            return "cannot mount a FAT image through a loop device: " + sortie;
        monte_ = true;
        return {};
    }
    const QString& dossier() const { return dossier_; }

private:
    static bool lance(const QString& programme, const QStringList& arguments, QString& sortie) {
        QProcess processus;
        processus.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("PATH", environnement.value("PATH") + ":/usr/sbin:/sbin");
        processus.setProcessEnvironment(environnement);
        processus.start(programme, arguments);
        if (!processus.waitForFinished(30000)) {
            sortie = processus.errorString();
            return false;
        }
        sortie = QString::fromLocal8Bit(processus.readAll()).trimmed();
        return processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0;
    }

    QString image_;
    QString dossier_;
    bool monte_ = false;
};

class ReliabilityDisque : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(racine_.isValid() && donnees_.isValid());
        ASSERT_TRUE(test::EcritCatalogue(donnees_.filePath("Parametres.dat")));
        dialogues_.reponseParDefaut = true;
        dossier_ = racine_.filePath("photos");
    }
    void TearDown() override {
        if (QFileInfo(dossier_).isDir() && QFileInfo(dossier_).isWritable())
            test::VideDossier(dossier_);
    }

    // A tmpfs on the photo folder; false (the test then skips) when it cannot be mounted.
    bool monteTmpfs(const char* options) {
        tmpfs_ = std::make_unique<test::MontageTmpfs>(dossier_);
        if (!tmpfs_->monte(options)) {
            raisonSaut_ =
                std::string("tmpfs cannot be mounted here (needs root): ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    void ecrit(const QByteArray& nom) { ASSERT_TRUE(EcritFichier(dossier_, nom, "photo " + nom)); }

    DemandeRenommage demande(const QString& modele, bool annulation) {
        DemandeRenommage d =
            test::Demande(dossier_, ListeFichiers(CheminNatif::depuisTexte(dossier_), "*.jpg"),
                          modele, donnees_.filePath("Parametres.dat"));
        d.fichierAnnulation = annulation;
        return d;
    }

    ResultatRenommage lance(const DemandeRenommage& d) {
        SansProgression progression;
        return RenommeFichiers(d, dialogues_, progression, SystemeFichiersLocal());
    }

    // Runs the POSIX undo script from another folder, Enter typed at its pause.
    int lanceScript() {
        return test::LanceScriptSh(dossier_ + "/" + NomAnnulationSh, sortieScript_);
    }

    QByteArray sh() const { return LitFichier(dossier_, NomAnnulationSh); }
    // The renames the POSIX script will undo: those it registered and did not forget.
    qsizetype enregistres() const {
        const QByteArray lignes = sh().mid(DebutAnnulationSh().size());
        return lignes.count("renomme ") - lignes.count(OubliDerniereLigneSh());
    }
    QByteArray bat() const { return LitFichier(dossier_, NomAnnulationBat); }

    QTemporaryDir racine_;
    QTemporaryDir donnees_;
    QString dossier_;
    DialoguesFactices dialogues_;
    std::unique_ptr<test::MontageTmpfs> tmpfs_;
    std::string raisonSaut_;
    QByteArray sortieScript_;
};

TEST_F(ReliabilityDisque, MontageEnLectureSeuleChaqueFichierRefuseRienNEstPerdu) {
    if (!monteTmpfs("size=1m"))
        GTEST_SKIP() << raisonSaut_;
    for (const char* nom : {"a.jpg", "b.jpg", "c.jpg"})
        ecrit(nom);
    const auto avant = ContenusDuDossier(dossier_);
    if (!tmpfs_->passeEnLectureSeule("size=1m"))
        GTEST_SKIP() << "tmpfs cannot be remounted read-only: " << std::strerror(errno);

    const ResultatRenommage resultat = lance(demande("<N>", false));

    const QString refus = Texte(" n'a pas pu être renommé : ") + RaisonSysteme(EROFS);
    EXPECT_EQ(resultat.rapport, (QStringList{"a.jpg" + refus, "b.jpg" + refus, "c.jpg" + refus}));
    for (const ResultatFichier& fichier : resultat.fichiers)
        EXPECT_EQ(fichier.issue, IssueFichier::Refuse);
    EXPECT_EQ(ContenusDuDossier(dossier_), avant);
    EXPECT_EQ(NomsDuDossierSur(dossier_), (std::set<QByteArray>{"a.jpg", "b.jpg", "c.jpg"}));

    // With the undo option the scripts cannot be created: the run stops before its first rename.
    const ResultatRenommage avecAnnulation = lance(demande("<N>", true));
    EXPECT_TRUE(avecAnnulation.interrompu);
    EXPECT_TRUE(avecAnnulation.rapport.isEmpty());
    ASSERT_FALSE(dialogues_.messages().empty());
    EXPECT_TRUE(dialogues_.messages().back().startsWith(Texte("Impossible de créer le fichier ")))
        << dialogues_.messages().back().toStdString();
    EXPECT_EQ(ContenusDuDossier(dossier_), avant);
}

// The disk fills while the undo lines are written: the rename whose line could not be written
// is taken back, the run stops, and once room is made the script restores every name.
TEST_F(ReliabilityDisque, DisquePleinAuMilieuDesLignesDAnnulation) {
    if (!monteTmpfs("size=512k"))
        GTEST_SKIP() << raisonSaut_;
    const QByteArray long_(120, 'n');
    std::vector<QByteArray> noms;
    for (int i = 0; i < 60; ++i) {
        noms.push_back(long_ + QByteArray::number(100 + i) + ".jpg");
        ecrit(noms.back());
    }
    // Leaves a page for the batch file and the pages of the script's header with one more: each
    // undo file then fills after 15 to 30 lines.
    const qint64 pages = 2 + DebutAnnulationSh().size() / 4096;
    struct statvfs infos {};
    ASSERT_EQ(statvfs(QFile::encodeName(dossier_).constData(), &infos), 0);
    const qint64 libre = qint64(infos.f_bavail) * qint64(infos.f_frsize);
    ASSERT_GT(libre, pages * 4096);
    ASSERT_TRUE(EcritFichier(dossier_, "remplissage.bin", QByteArray(libre - pages * 4096, 'r')));
    const auto avant = ContenusDuDossier(dossier_);

    const ResultatRenommage resultat = lance(demande("<NOM>_k", true));

    ASSERT_TRUE(resultat.lance);
    EXPECT_TRUE(resultat.interrompu);
    qsizetype renommes = 0;
    for (const ResultatFichier& fichier : resultat.fichiers)
        renommes += fichier.issue == IssueFichier::Renomme;
    EXPECT_GT(renommes, 0);
    EXPECT_LT(renommes, qsizetype(noms.size()));
    ASSERT_EQ(resultat.rapport.size(), renommes + 1);
    EXPECT_TRUE(resultat.rapport.back().contains(
        Texte("le fichier d'annulation n'a pas pu être écrit (") + RaisonSysteme(ENOSPC)))
        << resultat.rapport.back().toStdString();
    EXPECT_EQ(ContenusDuDossier(dossier_, kFichiersAnnulation), avant);
    EXPECT_TRUE(sh().startsWith(DebutAnnulationSh()));
    EXPECT_EQ(enregistres(), renommes);
    EXPECT_EQ(bat().count("\r\nren "), renommes);

    ASSERT_EQ(unlink(test::CheminOctets(dossier_, "remplissage.bin").constData()), 0);
    EXPECT_EQ(lanceScript(), 0) << sortieScript_.constData();
    std::set<QByteArray> anciens(noms.begin(), noms.end());
    EXPECT_EQ(NomsDuDossierSur(dossier_), anciens);
}

// On FAT, names that differ only by case are one name: such a target is taken, nothing is
// replaced; a character FAT refuses gives a refusal, not a loss.
TEST_F(ReliabilityDisque, VolumeFatInsensibleALaCasse) {
    MontageFat fat(racine_.path());
    const QString pourquoi = fat.monte();
    if (!pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    dossier_ = fat.dossier();
    for (const char* nom : {"Alpha.jpg", "beta.jpg", "gamma.jpg"})
        ecrit(nom);
    const auto avant = ContenusDuDossier(dossier_);

    // gamma gets a "|", which FAT refuses.
    DemandeRenommage barre = demande("<NOM>|x", false);
    barre.fichiers = {NomNatif{"gamma.jpg"}};
    const ResultatRenommage refus = lance(barre);
    // Alpha_k comes first; beta_k becomes ALPHA_k, which FAT holds already as Alpha_k.
    DemandeRenommage d = demande("<NOM>_k", true);
    d.reglages.RemplTexte = true;
    d.reglages.TextRempla1 = "beta";
    d.reglages.TextRempla2 = "ALPHA";
    const ResultatRenommage resultat = lance(d);

    ASSERT_EQ(refus.rapport.size(), 1);
    EXPECT_TRUE(refus.rapport[0].startsWith(Texte("gamma.jpg n'a pas pu être renommé : ")))
        << refus.rapport[0].toStdString();
    EXPECT_EQ(resultat.rapport,
              (QStringList{"Alpha.jpg -> Alpha_k.JPG", Texte("ALPHA_k existe déjà !"),
                           "gamma.jpg -> gamma_k.JPG"}));
    EXPECT_EQ(ContenusDuDossier(dossier_, kFichiersAnnulation), avant);
    EXPECT_EQ(enregistres(), 2);
    // Which the files associated go by: a sidecar named in another case follows its photo.
    EXPECT_TRUE(
        SystemeFichiersLocal().casseIgnoree(CheminNatif::depuisTexte(dossier_), {"Alpha.jpg"}));

    EXPECT_EQ(lanceScript(), 0) << sortieScript_.constData();
    EXPECT_EQ(NomsDuDossierSur(dossier_),
              (std::set<QByteArray>{"Alpha.jpg", "beta.jpg", "gamma.jpg"}));
    EXPECT_EQ(ContenusDuDossier(dossier_), avant);
}

// 255 bytes is the longest name: a new name one byte longer, or longer in bytes than in
// characters, is refused with its reason and nothing changes; the ones that fit are undone.
TEST_F(ReliabilityDisque, NomsALaLimiteDe255Octets) {
    ASSERT_TRUE(QDir().mkpath(dossier_));
    const QByteArray plein = QByteArray(251, 'a') + ".jpg";   // 255 bytes
    const QByteArray presque = QByteArray(249, 'b') + ".jpg"; // 253: "_k" makes 255
    const QByteArray accents = QByteArray(120, 'c') + ".jpg"; // 120 "é" more make 244 more bytes
    for (const QByteArray& nom : {plein, presque, accents})
        ecrit(nom);
    const auto avant = ContenusDuDossier(dossier_);
    DemandeRenommage d = demande("<NOM>_k", true);
    d.reglages.RemplTexte = true;
    d.reglages.TextRempla1 = "c";
    d.reglages.TextRempla2 = Texte("cé");

    const ResultatRenommage resultat = lance(d);

    const QString trop = Texte(" n'a pas pu être renommé : ") + RaisonSysteme(ENAMETOOLONG);
    EXPECT_EQ(resultat.rapport,
              (QStringList{QString::fromUtf8(plein) + trop,
                           QString::fromUtf8(presque) + " -> " + QString(249, u'b') + "_k.JPG",
                           QString::fromUtf8(accents) + trop}));
    EXPECT_EQ(ContenusDuDossier(dossier_, kFichiersAnnulation), avant);
    EXPECT_EQ(enregistres(), 1);
    EXPECT_EQ(bat().count("\r\nren "), 1);

    EXPECT_EQ(lanceScript(), 0) << sortieScript_.constData();
    EXPECT_EQ(NomsDuDossierSur(dossier_), (std::set<QByteArray>{plein, presque, accents}));
}

// A replacement text that holds "/" would name another folder: the rename is refused before the
// disk is touched, and the folder of that name stays empty.
TEST_F(ReliabilityDisque, BarreObliqueDansLeRemplacementNeDeplaceRien) {
    ASSERT_TRUE(QDir().mkpath(dossier_ + "/sous"));
    ecrit("x.jpg");
    DemandeRenommage d = demande("<NOM>", true);
    d.reglages.RemplTexte = true;
    d.reglages.TextRempla1 = "x";
    d.reglages.TextRempla2 = "sous/x";

    const ResultatRenommage resultat = lance(d);

    EXPECT_EQ(resultat.rapport,
              QStringList{Texte("x.jpg n'a pas pu être renommé : nom de fichier invalide")});
    EXPECT_EQ(LitFichier(dossier_, "x.jpg"), "photo x.jpg");
    EXPECT_TRUE(QDir(dossier_ + "/sous").isEmpty());
    EXPECT_FALSE(QFile::exists(dossier_ + "/" + NomAnnulationSh)); // nothing renamed
    QDir(dossier_ + "/sous").removeRecursively();
}

} // namespace
} // namespace kalvimbra
