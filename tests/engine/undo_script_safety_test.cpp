// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX undo script under hostile conditions, run for real by dash and bash: names taken in a
// race (fake ln and mv on the PATH), started from elsewhere than its folder, reservations left by
// a killed run, and its progress on big folders.

#include "engine/undo_script.h"

#include "common/disk_fixtures.h"
#include "common/folder_snapshot.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using namespace std::string_literals;
using test::EcritFichier;
using test::EtatDossier;
using test::LitFichier;

NomNatif N(const QByteArray& octets) {
    return {octets};
}

struct Execution {
    int statut = -1;
    QByteArray sortie;
};

// Runs `shell script`, Enter typed at the pause, from `repertoire`, with `dossierOutils` first on
// the PATH when given.
Execution Lance(const char* shell, const QByteArray& script, const QString& repertoire,
                const QString& dossierOutils = {}) {
    QProcess processus;
    processus.setWorkingDirectory(repertoire);
    processus.setProcessChannelMode(QProcess::MergedChannels);
    if (!dossierOutils.isEmpty()) {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("PATH", dossierOutils + ":" + environnement.value("PATH"));
        processus.setProcessEnvironment(environnement);
    }
    processus.start(shell, {QString::fromLocal8Bit(script)});
    processus.write("\n");
    processus.closeWriteChannel();
    EXPECT_TRUE(processus.waitForFinished(60000)) << processus.errorString().toStdString();
    return {processus.exitCode(), processus.readAll()};
}

class ScriptShSur : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(racine_.isValid()); }
    void TearDown() override { test::VideDossier(racine_.path()); }

    QString racine() const { return racine_.path(); }

    // The folder `nom` under the root, holding the script with `lignes` and the files at their
    // new names (content "photo OLD").
    QString prepare(const QByteArray& nom, const QByteArray& lignes,
                    const std::vector<std::pair<QByteArray, QByteArray>>& fichiers) {
        const QString dossier = QFile::decodeName(test::CheminOctets(racine(), nom));
        EXPECT_TRUE(test::CreeDossier(racine(), nom) || QFileInfo(dossier).isDir());
        EXPECT_TRUE(EcritFichier(dossier, NomAnnulationSh,
                                 DebutAnnulationSh() + lignes + FinAnnulationSh()));
        EXPECT_TRUE(EcritFichier(dossier, NomAnnulationBat, "bat"));
        for (const auto& [nouveau, ancien] : fichiers)
            EXPECT_TRUE(EcritFichier(dossier, nouveau, "photo " + ancien));
        return dossier;
    }

    QByteArray cheminScript(const QString& dossier) const {
        return test::CheminOctets(dossier, NomAnnulationSh);
    }

    QTemporaryDir racine_;
};

// --- No replacement, even in a race ---

// What a fake tool does before it runs the real one on the same arguments.
enum class Geste { Rien, Intrus, Dossier, Refus };

struct CasCourse {
    const char* nom;
    Geste ln;
    Geste mv;
    bool rendu;    // the file gets its old name back
    bool mvAncien; // mv says it is not GNU mv 9 (no renameat2): the script links, then removes

    friend void PrintTo(const CasCourse& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

QByteArray OutilFactice(const char* outil, Geste geste, bool ancien = false) {
    const QByteArray reel = QFile::encodeName(QStandardPaths::findExecutable(outil));
    QByteArray texte = "#!/bin/sh\nfor dernier; do :; done\n";
    if (ancien)
        texte += "[ \"$1\" = --version ] && { echo 'mv (autre) 1.0'; exit 0; }\n";
    texte += "[ \"$1\" = --version ] && exec '" + reel + "' --version\n";
    switch (geste) {
    case Geste::Rien:
        break;
    case Geste::Intrus:
        texte += "printf intrus > \"$dernier\"\n";
        break;
    case Geste::Dossier:
        texte += "mkdir \"$dernier\"\n";
        break;
    case Geste::Refus:
        return texte + "echo \"" + outil + ": opération non permise\" >&2\nexit 1\n";
    }
    return texte + "exec '" + reel + "' \"$@\"\n";
}

class ScriptShCourse : public testing::TestWithParam<std::tuple<const char*, CasCourse>> {};

TEST_P(ScriptShCourse, NeRemplaceJamaisCeQuiApparaitAuNom) {
    const auto& [shell, cas] = GetParam();
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    const QString outils = racine.path() + "/outils";
    const QString photos = racine.path() + "/photos";
    ASSERT_TRUE(QDir().mkpath(outils) && QDir().mkpath(photos));
    for (const auto& [outil, geste] : {std::pair{"ln", cas.ln}, std::pair{"mv", cas.mv}}) {
        ASSERT_TRUE(EcritFichier(outils, outil,
                                 OutilFactice(outil, geste, outil == "mv"s && cas.mvAncien)));
        ASSERT_TRUE(QFile::setPermissions(outils + "/" + outil,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    ASSERT_TRUE(EcritFichier(photos, "1.JPG", "photo a"));
    ASSERT_TRUE(EcritFichier(photos, NomAnnulationSh,
                             DebutAnnulationSh() + LigneAnnulationSh(N("1.JPG"), N("a.jpg")) +
                                 FinAnnulationSh()));

    const Execution execution =
        Lance(shell, test::CheminOctets(photos, NomAnnulationSh), QDir::tempPath(), outils);

    const auto etat = EtatDossier(photos);
    if (cas.rendu) {
        EXPECT_EQ(execution.statut, 0) << execution.sortie.constData();
        EXPECT_EQ(etat, (std::map<QByteArray, QByteArray>{{"a.jpg", "photo a"}}));
        return;
    }
    EXPECT_EQ(execution.statut, 1) << execution.sortie.constData();
    EXPECT_TRUE(execution.sortie.contains("Le nom a.jpg est déjà pris : le fichier 1.JPG garde "
                                          "son nom."))
        << execution.sortie.constData();
    EXPECT_EQ(etat.at("1.JPG"), "photo a");
    const bool dossier = cas.ln == Geste::Dossier || cas.mv == Geste::Dossier;
    EXPECT_EQ(etat.at("a.jpg"), dossier ? "[dossier]" : "intrus");
    EXPECT_TRUE(etat.contains(NomAnnulationSh));
    if (dossier) {
        EXPECT_TRUE(EtatDossier(photos + "/a.jpg").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ScriptShCourse,
    testing::Combine(
        testing::Values("dash", "bash"),
        testing::Values(
            CasCourse{"IntrusAvantLeLien", Geste::Intrus, Geste::Rien, false, true},
            CasCourse{"DossierAvantLeLien", Geste::Dossier, Geste::Rien, false, true},
            CasCourse{"SansLienPhysique", Geste::Refus, Geste::Rien, true, true},
            CasCourse{"SansLienPhysiqueIntrusAvantMv", Geste::Refus, Geste::Intrus, false, true},
            CasCourse{"MvAtomique", Geste::Refus, Geste::Rien, true, false},
            CasCourse{"MvAtomiqueIntrusAvant", Geste::Refus, Geste::Intrus, false, false},
            CasCourse{"MvAtomiqueDossierAvant", Geste::Refus, Geste::Dossier, false, false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).nom;
    });

// An editor saves a restored file at its new name (through a temporary file and a rename) while
// the script goes on with the next file: the edit is a file of its own, never removed. Without
// GNU mv 9 the script links, then removes the new name at once, after checking that it is still
// the same file (it used to remove the new names a hundred at a time, the edit with them).
class ScriptShEdition : public testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(ScriptShEdition, UneEditionEnregistreePendantLAnnulationReste) {
    const auto& [shell, mvAncien] = GetParam();
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    const QString outils = racine.path() + "/outils";
    const QString photos = racine.path() + "/photos";
    ASSERT_TRUE(QDir().mkpath(outils) && QDir().mkpath(photos));
    // Before the second restore (of 1.JPG, the first file of the run), an edit of b.jpg is saved
    // at 2.JPG, the name the script has just freed.
    const QByteArray edition = "[ \"$dernier\" = a.jpg ] && printf edition > .tmp && "
                               "'" +
                               QFile::encodeName(QStandardPaths::findExecutable("mv")) +
                               "' .tmp 2.JPG\n";
    for (const char* outil : {"ln", "mv"}) {
        QByteArray texte = OutilFactice(outil, Geste::Rien, outil == "mv"s && mvAncien);
        texte.insert(texte.lastIndexOf("exec "), edition);
        ASSERT_TRUE(EcritFichier(outils, outil, texte));
        ASSERT_TRUE(QFile::setPermissions(outils + "/" + outil,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    ASSERT_TRUE(EcritFichier(photos, "1.JPG", "photo a"));
    ASSERT_TRUE(EcritFichier(photos, "2.JPG", "photo b"));
    ASSERT_TRUE(EcritFichier(photos, NomAnnulationSh,
                             DebutAnnulationSh() + LigneAnnulationSh(N("1.JPG"), N("a.jpg")) +
                                 LigneAnnulationSh(N("2.JPG"), N("b.jpg")) + FinAnnulationSh()));
    ASSERT_TRUE(EcritFichier(photos, NomAnnulationBat, "bat"));

    const Execution execution =
        Lance(shell, test::CheminOctets(photos, NomAnnulationSh), photos, outils);

    EXPECT_EQ(execution.statut, 0) << execution.sortie.constData();
    EXPECT_EQ(EtatDossier(photos),
              (std::map<QByteArray, QByteArray>{
                  {"a.jpg", "photo a"}, {"b.jpg", "photo b"}, {"2.JPG", "edition"}}));
}

INSTANTIATE_TEST_SUITE_P(Cas, ScriptShEdition,
                         testing::Combine(testing::Values("dash", "bash"), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_LienPuisRetrait" : "_MvAtomique");
                         });

// --- Its own folder only ---

// Started through a symbolic link placed in another folder that holds files of the same names:
// refused before anything is touched, in either folder.
TEST_P(ScriptShSur, LienSymboliqueAilleursRefuse) {
    const QByteArray lignes = LigneAnnulationSh(N("1.JPG"), N("a.jpg"));
    const QString photos = prepare("photos", lignes, {{"1.JPG", "a.jpg"}});
    const QString leurre = racine() + "/leurre";
    ASSERT_TRUE(QDir().mkpath(leurre));
    ASSERT_TRUE(EcritFichier(leurre, "1.JPG", "autre photo"));
    ASSERT_TRUE(test::CreeLien(leurre, NomAnnulationSh, cheminScript(photos)));
    const auto avantPhotos = EtatDossier(photos);
    const auto avantLeurre = EtatDossier(leurre);

    const Execution execution = Lance(GetParam(), cheminScript(leurre), QDir::tempPath());

    EXPECT_EQ(execution.statut, 1);
    EXPECT_TRUE(execution.sortie.contains("n'agit que dans le dossier qui le contient"))
        << execution.sortie.constData();
    EXPECT_EQ(EtatDossier(photos), avantPhotos);
    EXPECT_EQ(EtatDossier(leurre), avantLeurre);
}

// A folder whose name ends with a newline, beside one without it: only the script's own folder
// is touched.
TEST_P(ScriptShSur, DossierFinissantParUnRetourALaLigne) {
    const QByteArray lignes = LigneAnnulationSh(N("1.JPG"), N("a.jpg"));
    const QString photos = prepare("photos\n", lignes, {{"1.JPG", "a.jpg"}});
    const QString voisin = prepare("photos", lignes, {{"1.JPG", "a.jpg"}});
    const auto avantVoisin = EtatDossier(voisin);

    const Execution execution = Lance(GetParam(), cheminScript(photos), QDir::tempPath());

    EXPECT_EQ(execution.statut, 0) << execution.sortie.constData();
    EXPECT_EQ(EtatDossier(photos), (std::map<QByteArray, QByteArray>{{"a.jpg", "photo a.jpg"}}));
    EXPECT_EQ(EtatDossier(voisin), avantVoisin);
}

// Started from its own folder by its bare name, it works. Read from standard input, $0 names the
// shell: the script must refuse, not take the shell's folder for its own (a copy of the shell
// stands in, so that a fault removes only the copy).
TEST_P(ScriptShSur, LanceDepuisSonDossierOuSurLEntreeStandard) {
    const QByteArray lignes = LigneAnnulationSh(N("1.JPG"), N("a.jpg"));
    const QString photos = prepare("photos", lignes, {{"1.JPG", "a.jpg"}});
    const QString outils = racine() + "/outils";
    ASSERT_TRUE(QDir().mkpath(outils));
    const QString copieShell = outils + "/" + GetParam();
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(GetParam()), copieShell));
    ASSERT_TRUE(QFile::setPermissions(copieShell, QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(EcritFichier(outils, NomAnnulationBat, "bat"));
    const auto avantOutils = EtatDossier(outils);

    QProcess depuisEntree;
    depuisEntree.setWorkingDirectory(photos);
    depuisEntree.setProcessChannelMode(QProcess::MergedChannels);
    depuisEntree.setStandardInputFile(QFile::decodeName(cheminScript(photos)));
    depuisEntree.start(copieShell, {});
    ASSERT_TRUE(depuisEntree.waitForFinished(30000));
    EXPECT_EQ(depuisEntree.exitCode(), 1);
    EXPECT_TRUE(EtatDossier(photos).contains("1.JPG"));
    EXPECT_EQ(EtatDossier(outils), avantOutils);

    const Execution execution = Lance(GetParam(), NomAnnulationSh, photos);

    EXPECT_EQ(execution.statut, 0) << execution.sortie.constData();
    EXPECT_EQ(EtatDossier(photos), (std::map<QByteArray, QByteArray>{{"a.jpg", "photo a.jpg"}}));
}

// --- Reservations left by a killed run ---

enum class EtatReservation { Vide, Photo, NonVide, LienVersVide };

struct CasReservation {
    const char* nom;
    bool enregistree;      // a "reserve" line names it
    bool avantLeRenommage; // that line comes before the rename's own
    EtatReservation etat;  // what is at the new name 1.JPG
    bool ancienPresent;    // the photo is still at a.jpg
    bool retiree;          // 1.JPG is gone and the script ends with 0

    friend void PrintTo(const CasReservation& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class ScriptShReservation : public testing::TestWithParam<std::tuple<const char*, CasReservation>> {
};

TEST_P(ScriptShReservation, SeulUnEmplacementVideEnregistreEstRetire) {
    const auto& [shell, cas] = GetParam();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString photos = dossier.path();
    const QByteArray renomme = LigneAnnulationSh(N("1.JPG"), N("a.jpg"));
    const QByteArray reserve = cas.enregistree ? LigneReservationSh(N("1.JPG"), N("a.jpg")) : "";
    ASSERT_TRUE(EcritFichier(photos, NomAnnulationSh,
                             DebutAnnulationSh() +
                                 (cas.avantLeRenommage ? reserve + renomme : renomme + reserve)));
    if (cas.ancienPresent) {
        ASSERT_TRUE(EcritFichier(photos, "a.jpg", "photo a"));
    }
    switch (cas.etat) {
    case EtatReservation::Vide:
        ASSERT_TRUE(EcritFichier(photos, "1.JPG", ""));
        break;
    case EtatReservation::Photo:
        ASSERT_TRUE(EcritFichier(photos, "1.JPG", "photo a"));
        break;
    case EtatReservation::NonVide:
        ASSERT_TRUE(EcritFichier(photos, "1.JPG", "autre"));
        break;
    case EtatReservation::LienVersVide:
        ASSERT_TRUE(EcritFichier(photos, "vide", ""));
        ASSERT_TRUE(test::CreeLien(photos, "1.JPG", "vide"));
        break;
    }
    auto attendu = EtatDossier(photos);
    attendu.erase(NomAnnulationSh);

    const Execution execution =
        Lance(shell, test::CheminOctets(photos, NomAnnulationSh), QDir::tempPath());

    if (cas.retiree) {
        EXPECT_EQ(execution.statut, 0) << execution.sortie.constData();
        attendu.erase("1.JPG");
        attendu["a.jpg"] = "photo a";
        EXPECT_EQ(EtatDossier(photos), attendu);
    } else {
        EXPECT_EQ(execution.statut, 1) << execution.sortie.constData();
        attendu[NomAnnulationSh] = LitFichier(photos, NomAnnulationSh);
        EXPECT_EQ(EtatDossier(photos), attendu);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ScriptShReservation,
    testing::Combine(
        testing::Values("dash", "bash"),
        testing::Values(
            CasReservation{"VideApresLaLigne", true, false, EtatReservation::Vide, true, true},
            CasReservation{"VideAvantLaLigne", true, true, EtatReservation::Vide, true, true},
            CasReservation{"RemplieParLaPhoto", true, false, EtatReservation::Photo, false, true},
            CasReservation{"NonVideEtAncienPris", true, false, EtatReservation::NonVide, true,
                           false},
            CasReservation{"VideNonEnregistree", false, false, EtatReservation::Vide, true, false},
            CasReservation{"LienVersUnFichierVide", true, false, EtatReservation::LienVersVide,
                           true, false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).nom;
    });

// --- Progress ---

// 2,500 registrations whose files are gone (no process per file): a progress line at each
// thousand, every file reported.
TEST_P(ScriptShSur, UneLigneDeProgressionParMilleFichiers) {
    QByteArray lignes;
    for (int i = 0; i < 2500; ++i)
        lignes += LigneAnnulationSh(N("n" + QByteArray::number(i)), N("a" + QByteArray::number(i)));
    const QString photos = prepare("photos", lignes, {});

    const Execution execution = Lance(GetParam(), cheminScript(photos), QDir::tempPath());

    EXPECT_EQ(execution.statut, 1);
    EXPECT_EQ(execution.sortie.count("est introuvable"), 2500);
    EXPECT_TRUE(execution.sortie.contains("\n1000 fichiers traités sur 2500.\n"));
    EXPECT_TRUE(execution.sortie.contains("\n2000 fichiers traités sur 2500.\n"));
    EXPECT_FALSE(execution.sortie.contains("3000 fichiers"));
    // From the last registered to the first.
    EXPECT_LT(execution.sortie.indexOf("n2499 est"), execution.sortie.indexOf("n0 est"));
}

INSTANTIATE_TEST_SUITE_P(Shells, ScriptShSur, testing::Values("dash", "bash"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace kalvimbra
