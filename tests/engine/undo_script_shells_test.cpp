// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX undo script under every shell Debian packages, and its lock shared with the program:
// the same outcome for the cases of the reliability table, or a refusal at once that names the
// shell to use; never started beside a rename or an undo, and never beside it the other way.

#include "engine/batch_rename.h"
#include "engine/undo_files.h"
#include "engine/undo_restore.h"
#include "engine/undo_script.h"
#include "support/file_system_posix.h"

#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "common/folder_snapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::EcritFichier;
using test::EtatDossier;
using Etat = std::map<QByteArray, QByteArray>;

NomNatif N(const QByteArray& octets) {
    return {octets};
}

// How a shell is started on the script: its program, found on the PATH and copied into the
// test's folder (so that a fault can only harm the copy), under the name it is given.
struct Shell {
    const char* nom;
    const char* programme;
    const char* appele;  // the copy's name: zsh named sh reads the script in sh emulation
    QStringList avant;   // arguments before the script ("sh" for busybox)
    bool refuse;         // refuses every script, naming the shell to use
    bool refuseHorsUtf8; // refuses a script that holds a name that is not UTF-8

    friend void PrintTo(const Shell& shell, std::ostream* sortie) { *sortie << shell.nom; }
};

const std::vector<Shell>& Shells() {
    static const std::vector<Shell> shells = {
        {"dash", "dash", "dash", {}, false, false},
        {"bash", "bash", "bash", {}, false, false},
        {"busybox", "busybox", "busybox", {"sh"}, false, false},
        {"mksh", "mksh", "mksh", {}, false, false},
        {"zshNommeSh", "zsh", "sh", {}, false, false},
        {"zsh", "zsh", "zsh", {}, false, false},
        {"ksh93", "ksh93", "ksh93", {}, false, false},
        {"posh", "posh", "posh", {}, true, true},
        {"yash", "yash", "yash", {}, false, true},
    };
    return shells;
}

struct Sortie {
    int statut = -1;
    QByteArray texte;
};

class ScriptSousChaqueShell : public testing::TestWithParam<Shell> {
protected:
    void SetUp() override {
        ASSERT_TRUE(racine_.isValid());
        const QString source = QStandardPaths::findExecutable(GetParam().programme);
        if (source.isEmpty())
            GTEST_SKIP() << GetParam().programme << " is not installed (scripts/packages.sh)";
        ASSERT_TRUE(QDir().mkpath(racine_.path() + "/outils"));
        shell_ = racine_.path() + "/outils/" + GetParam().appele;
        ASSERT_TRUE(QFile::copy(source, shell_));
        ASSERT_TRUE(QFile::setPermissions(shell_, QFile::ReadOwner | QFile::ExeOwner));
        photos_ = racine_.path() + "/photos";
        ASSERT_TRUE(QDir().mkpath(photos_));
    }
    void TearDown() override { test::VideDossier(racine_.path()); }

    // Runs the script from the photo folder's parent, Enter typed at its pause, in a UTF-8
    // locale.
    Sortie lance() {
        QProcess processus;
        processus.setWorkingDirectory(racine_.path());
        processus.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("LC_ALL", "C.UTF-8");
        processus.setProcessEnvironment(environnement);
        processus.start(shell_, GetParam().avant + QStringList{"photos/Annuler renommage.sh"});
        processus.write("\n");
        processus.closeWriteChannel();
        EXPECT_TRUE(processus.waitForFinished(60000));
        return {processus.exitCode(), processus.readAll()};
    }

    QTemporaryDir racine_;
    QString shell_;
    QString photos_;
};

// --- The cases of the reliability table ---

struct CasTable {
    const char* nom;
    std::vector<std::pair<QByteArray, QByteArray>> renommes; // new name, old name, in run order
    bool complet;
    Etat avant;         // besides the undo files
    Etat apres;         // besides what is left of the undo files
    bool tousRendus;    // exit 0 and the undo files gone
    QByteArray message; // a line the script says
};

const std::vector<CasTable>& Cas() {
    static const std::vector<CasTable> cas = {
        {"NomsHostiles",
         {{"1.JPG", "a\nb.jpg"},
          {"2.JPG", "q'uo\"te.jpg"},
          {"3.JPG", "$(touch x) `y` $z.jpg"},
          {"4.JPG", "-n.jpg"},
          {"5.JPG", "*?[.jpg"},
          {"6.JPG", "caf\xC3\xA9.jpg"}},
         true,
         {{"1.JPG", "a"},
          {"2.JPG", "b"},
          {"3.JPG", "c"},
          {"4.JPG", "d"},
          {"5.JPG", "e"},
          {"6.JPG", "f"}},
         {{"a\nb.jpg", "a"},
          {"q'uo\"te.jpg", "b"},
          {"$(touch x) `y` $z.jpg", "c"},
          {"-n.jpg", "d"},
          {"*?[.jpg", "e"},
          {"caf\xC3\xA9.jpg", "f"}},
         true,
         "Les fichiers ont repris leur nom."},
        {"NomHorsUtf8",
         {{"1.JPG", "caf\xE9.jpg"}, {"2.JPG", "\xFF\xFE.jpg"}},
         true,
         {{"1.JPG", "a"}, {"2.JPG", "b"}},
         {{"caf\xE9.jpg", "a"}, {"\xFF\xFE.jpg", "b"}},
         true,
         "Les fichiers ont repris leur nom."},
        {"ChaineDeRenommages",
         {{"c", "b"}, {"b", "a"}},
         true,
         {{"b", "fichier a"}, {"c", "fichier b"}},
         {{"a", "fichier a"}, {"b", "fichier b"}},
         true,
         "Les fichiers ont repris leur nom."},
        {"NomPris",
         {{"1.JPG", "a.jpg"}, {"2.JPG", "b.jpg"}},
         true,
         {{"1.JPG", "photo a"}, {"a.jpg", "intrus"}, {"2.JPG", "photo b"}},
         {{"1.JPG", "photo a"}, {"a.jpg", "intrus"}, {"b.jpg", "photo b"}},
         false,
         "Le nom a.jpg est déjà pris : le fichier 1.JPG garde son nom."},
        {"FichierIntrouvable",
         {{"1.JPG", "a.jpg"}, {"2.JPG", "b.jpg"}},
         true,
         {{"2.JPG", "photo b"}},
         {{"b.jpg", "photo b"}},
         false,
         "Le fichier 1.JPG est introuvable : il ne reprend pas le nom a.jpg."},
        {"IntrouvableEtNomPris",
         {{"1.JPG", "a.jpg"}, {"2.JPG", "b.jpg"}},
         true,
         {{"a.jpg", "un autre fichier"}, {"2.JPG", "photo b"}},
         {{"a.jpg", "un autre fichier"}, {"b.jpg", "photo b"}},
         false,
         "Le fichier 1.JPG est introuvable, et le nom a.jpg est pris : si c'est ce fichier, il a "
         "déjà repris son nom.\nCertains fichiers n'ont pas repris leur nom. Les fichiers "
         "introuvables dont l'ancien nom est pris l'ont sans doute déjà repris (une annulation "
         "arrêtée en route) ; sinon, ils ont été supprimés ou déplacés depuis le renommage, et "
         "aucune annulation ne peut le leur rendre.\n"},
        {"RenommageArreteEnCours",
         {{"1.JPG", "a.jpg"}, {"2.JPG", "b.jpg"}},
         false,
         {{"1.JPG", "photo a"}, {"b.jpg", "photo b"}},
         {{"a.jpg", "photo a"}, {"b.jpg", "photo b"}},
         true,
         "Le renommage s'était arrêté avant la fin"},
    };
    return cas;
}

class ScriptTableDesCas : public ScriptSousChaqueShell {};

TEST_P(ScriptTableDesCas, MemeIssueOuRefusQuiNommeLeShell) {
    for (const CasTable& cas : Cas()) {
        SCOPED_TRACE(cas.nom);
        test::VideDossier(photos_);
        QByteArray script = DebutAnnulationSh();
        for (const auto& [nouveau, ancien] : cas.renommes)
            script += LigneAnnulationSh(N(nouveau), N(ancien));
        if (cas.complet)
            script += FinAnnulationSh();
        ASSERT_TRUE(EcritFichier(photos_, NomAnnulationSh, script));
        ASSERT_TRUE(EcritFichier(photos_, NomAnnulationBat, "bat"));
        for (const auto& [nom, contenu] : cas.avant)
            ASSERT_TRUE(EcritFichier(photos_, nom, contenu));
        Etat avant = EtatDossier(photos_);

        const Sortie sortie = lance();

        const bool refuse = GetParam().refuse || (GetParam().refuseHorsUtf8 &&
                                                  QString::fromUtf8(script).toUtf8() != script);
        Etat apres = EtatDossier(photos_);
        if (refuse) {
            EXPECT_EQ(sortie.statut, 1) << sortie.texte.constData();
            EXPECT_TRUE(sortie.texte.contains("lancez ce script avec sh"))
                << sortie.texte.constData();
            EXPECT_EQ(apres, avant);
            continue;
        }
        EXPECT_TRUE(sortie.texte.contains(cas.message)) << sortie.texte.constData();
        EXPECT_EQ(sortie.statut, cas.tousRendus ? 0 : 1) << sortie.texte.constData();
        EXPECT_EQ(apres.erase(NomAnnulationSh), cas.tousRendus ? 0u : 1u);
        EXPECT_EQ(apres.erase(NomAnnulationBat), cas.tousRendus ? 0u : 1u);
        EXPECT_EQ(apres, cas.apres) << sortie.texte.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, ScriptTableDesCas, testing::ValuesIn(Shells()),
                         [](const auto& info) { return std::string(info.param.nom); });

// --- One lock for the script, the run and the undo ---

class ScriptVerrou : public ScriptSousChaqueShell {
protected:
    void prepare() {
        ASSERT_TRUE(EcritFichier(photos_, "1.JPG", "photo a"));
        ASSERT_TRUE(EcritFichier(photos_, NomAnnulationSh,
                                 DebutAnnulationSh() + LigneAnnulationSh(N("1.JPG"), N("a.jpg")) +
                                     FinAnnulationSh()));
        ASSERT_TRUE(EcritFichier(photos_, NomAnnulationBat, "bat"));
    }

    // A rename of the folder with the undo option, answered Yes to every question.
    ResultatRenommage renomme(SystemeFichiers& systeme, test::DialoguesFactices& dialogues) {
        DemandeRenommage demande;
        demande.dossier = CheminNatif::depuisTexte(photos_);
        demande.fichiers = {N("1.JPG")};
        demande.reglages.Modele = QStringLiteral("k");
        demande.fichierAnnulation = true;
        test::ProgressionFactice progression;
        return RenommeFichiers(demande, dialogues, progression, systeme);
    }

    // The script started and waiting at its pause; false when it ended before.
    bool demarreEnPause(QProcess& processus, const QStringList& chemin = {}) {
        processus.setWorkingDirectory(photos_);
        processus.setProcessChannelMode(QProcess::MergedChannels);
        if (!chemin.isEmpty()) {
            QProcessEnvironment environnement;
            environnement.insert("PATH", chemin.join(':'));
            environnement.insert("LC_ALL", "C.UTF-8");
            processus.setProcessEnvironment(environnement);
        }
        processus.start(shell_, GetParam().avant + QStringList{"./Annuler renommage.sh"});
        QByteArray lu;
        while (!lu.contains("Appuyez sur") && processus.waitForReadyRead(10000))
            lu += processus.readAll();
        return lu.contains("Appuyez sur");
    }

    Sortie termine(QProcess& processus) {
        processus.write("\n");
        processus.closeWriteChannel();
        EXPECT_TRUE(processus.waitForFinished(30000));
        return {processus.exitCode(), processus.readAll()};
    }

    // While the script waits at its pause: a rename refused with a message that holds `raison`,
    // and kalvimbra-cli's undo refused; the undo's reason.
    QString refusesPendantLaPause(const QString& raison) {
        const std::unique_ptr<SystemeFichiers> systeme = posix::NouveauSystemeFichiersLocal();
        test::DialoguesFactices dialogues;
        dialogues.reponseParDefaut = true;
        const ResultatRenommage resultat = renomme(*systeme, dialogues);
        EXPECT_TRUE(resultat.rapport.isEmpty());
        EXPECT_FALSE(dialogues.messages().empty());
        if (!dialogues.messages().empty()) {
            EXPECT_TRUE(dialogues.messages().back().contains(raison))
                << dialogues.messages().back().toStdString();
        }
        const ResultatRestauration undo =
            RestaureNoms(*systeme, CheminNatif::depuisTexte(photos_), false);
        EXPECT_FALSE(undo.lu);
        return undo.erreur;
    }

    // The script let go on: it ends well and the photo has its name back.
    void finitSeul(QProcess& script) {
        const Sortie fin = termine(script);
        EXPECT_EQ(fin.statut, 0) << fin.texte.constData();
        EXPECT_EQ(EtatDossier(photos_), (Etat{{"a.jpg", "photo a"}}));
    }
};

// The script refuses at once while a rename holds the script; a rename refuses while the script
// waits at its pause, and the script then goes on alone.
TEST_P(ScriptVerrou, NiPendantUnRenommageNiUnRenommagePendantLui) {
    prepare();
    const Etat avant = EtatDossier(photos_);
    {
        const std::unique_ptr<SystemeFichiers> run = posix::NouveauSystemeFichiersLocal();
        Resultat erreur;
        const std::unique_ptr<FichierTenu> tenu = run->tiensFichier(
            CheminNatif::depuisTexte(photos_), N(NomAnnulationSh), /*exclusif=*/true, erreur);
        ASSERT_TRUE(tenu && tenu->present());
        const Sortie refus = lance();
        EXPECT_EQ(refus.statut, 1);
        EXPECT_TRUE(refus.texte.contains("Un renommage ou une annulation est en cours"))
            << refus.texte.constData();
        EXPECT_EQ(EtatDossier(photos_), avant);
    }

    QProcess script;
    ASSERT_TRUE(demarreEnPause(script));
    refusesPendantLaPause(QStringLiteral("Un autre renommage ou une annulation est en cours"));
    EXPECT_EQ(EtatDossier(photos_), avant);
    finitSeul(script);
}

// Where the flock command is missing, the script takes the folder "Annuler renommage.verrou",
// which the run and the undo honour, and removes it at its end.
TEST_P(ScriptVerrou, SansFlockUnDossierVerrouQueLeProgrammeRespecte) {
    prepare();
    const QString outils = racine_.path() + "/sans-flock";
    ASSERT_TRUE(QDir().mkpath(outils));
    for (const char* outil : {"awk", "ln", "mv", "rm", "cksum", "mktemp", "mkdir", "rmdir", "chmod",
                              "iconv", "printf"}) {
        const QString cible = QStandardPaths::findExecutable(outil);
        ASSERT_FALSE(cible.isEmpty()) << outil;
        ASSERT_TRUE(QFile::link(cible, outils + "/" + outil));
    }
    const Etat avant = EtatDossier(photos_);

    QProcess script;
    ASSERT_TRUE(demarreEnPause(script, {outils}));
    EXPECT_TRUE(QFileInfo(photos_ + "/Annuler renommage.verrou").isDir());
    EXPECT_TRUE(refusesPendantLaPause(QStringLiteral("Annuler renommage.verrou"))
                    .contains(QStringLiteral("Annuler renommage.verrou")));
    Etat pendant = EtatDossier(photos_);
    pendant.erase("Annuler renommage.verrou");
    EXPECT_EQ(pendant, avant);
    finitSeul(script);
}

// The shells that run scripts at all (posh refuses every one).
std::vector<Shell> ShellsQuiLancent() {
    std::vector<Shell> shells;
    for (const Shell& shell : Shells()) {
        if (!shell.refuse)
            shells.push_back(shell);
    }
    return shells;
}

INSTANTIATE_TEST_SUITE_P(Shells, ScriptVerrou, testing::ValuesIn(ShellsQuiLancent()),
                         [](const auto& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra
