// SPDX-License-Identifier: GPL-3.0-or-later
// Fonctions_LanceFichier: what is opened or started, and the messages, with the system replaced.

#include "support/error.h"
#include "support/launcher.h"
#include "support/version.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace kalvimbra {
namespace {

// Calls LanceFichier and its neighbours with two recorders in place of the desktop, so nothing is
// really opened or started. A test sets the answer that SystemeNote will give, calls lance, then
// compares what was recorded there and in MessagesNotes. Documents and programs go to separate
// lists, so the list that received an entry shows which route was chosen. One test expects an
// exception instead of a message.
struct Message {
    QString texte;
    GraviteMessage gravite;
};

class MessagesNotes : public MessagesLancement {
public:
    std::vector<Message> vus;
    void signale(const QString& message, GraviteMessage gravite) override {
        vus.push_back({message, gravite});
    }
};

// Succeeds by default, with Ouvert for documents and a non-zero number for programs; a test
// changes issue or numeroProgramme only to make a call fail or to vary the number.
class SystemeNote : public SystemeLancement {
public:
    IssueOuverture issue = IssueOuverture::Ouvert;
    QStringList documents;
    QStringList verbes;
    QStringList dossiers;
    // Filled by both routes, one entry a call, so an index here matches documents or programmes
    // only in a test that uses a single route.
    std::vector<int> affichages;
    QStringList programmes;
    std::vector<bool> attentes;

    // The third argument is not recorded, so no test here can check what was passed in it.
    IssueOuverture ouvreDocument(const QString& verbe, const QString& cible, const QString&,
                                 const QString& dossier, int affichage) override {
        verbes.append(verbe);
        documents.append(cible);
        dossiers.append(dossier);
        affichages.push_back(affichage);
        return issue;
    }
    // Zero stands for a program that did not start; other values are process numbers.
    qint64 numeroProgramme = 4321;

    qint64 lanceProgramme(const QString& ligneCommande, int affichage, bool attendre) override {
        programmes.append(ligneCommande);
        affichages.push_back(affichage);
        attentes.push_back(attendre);
        return numeroProgramme;
    }
};

class Lanceur : public ::testing::Test {
protected:
    // The defaults describe a plain opening: verb "open", no parameters, no waiting, and mode "2",
    // which CodeAffichage turns into 1.
    bool lance(const QString& fichier, bool verifie, QString verbe = QStringLiteral("open"),
               QString parametres = {}, bool attendre = false, QString mode = QStringLiteral("2")) {
        // Left empty, so a folder seen by SystemeNote was worked out by LanceFichier from the file
        // path.
        QString dossier;
        return LanceFichier(fichier, verifie, verbe, parametres, dossier, mode, attendre, systeme,
                            messages);
    }
    SystemeNote systeme;
    MessagesNotes messages;
};

TEST_F(Lanceur, LaPageDAccueilSOuvreNormalementSansMessage) {
    OuvreSiteInternet(systeme, messages);
    ASSERT_EQ(systeme.documents, QStringList{PageAccueil()});
    EXPECT_EQ(systeme.verbes, QStringList{QStringLiteral("open")});
    EXPECT_EQ(systeme.affichages, std::vector<int>{1});
    EXPECT_TRUE(messages.vus.empty());
}

TEST_F(Lanceur, LaPageLocaleEstUneAdresseDeFichier) {
    // With a configured address, PageAccueil need not be a local file, and the two checks below
    // would have no meaning.
    if (!QString::fromUtf8(PageAccueilConfiguree).isEmpty())
        GTEST_SKIP() << "a home page address was set for this build";
    EXPECT_TRUE(PageAccueil().startsWith(QStringLiteral("file:///")));
    EXPECT_TRUE(PageAccueil().endsWith(QStringLiteral("/kalvimbra.html")));
}

TEST_F(Lanceur, UnFichierAbsentEstSignaleQuandOnLeVerifie) {
    EXPECT_FALSE(lance(QStringLiteral("/nulle/part/lettre.doc"), true));
    ASSERT_EQ(messages.vus.size(), 1u);
    EXPECT_EQ(messages.vus[0].texte, QStringLiteral("Fichier /nulle/part/lettre.doc inexistant !"));
    EXPECT_EQ(messages.vus[0].gravite, GraviteMessage::Erreur);
    // The check comes before the opening: a missing file must not reach the system at all.
    EXPECT_TRUE(systeme.documents.isEmpty());
}

TEST_F(Lanceur, AttendreUnDocumentAvertitPuisLOuvreQuandMeme) {
    // The path does not exist, which is why verifie is false. The request to wait only brings a
    // warning; the document is still opened and the result is true.
    EXPECT_TRUE(lance(QStringLiteral("/docs/lettre.doc"), false, QStringLiteral("open"), {}, true));
    ASSERT_EQ(messages.vus.size(), 1u);
    EXPECT_EQ(messages.vus[0].texte,
              QStringLiteral("L'attente de la fin d'exécution d'un document n'est pas gérée !"));
    EXPECT_EQ(messages.vus[0].gravite, GraviteMessage::Avertissement);
    EXPECT_EQ(systeme.documents, QStringList{QStringLiteral("/docs/lettre.doc")});
    // The folder is the path up to and including its last slash: "/docs/lettre.doc" gives
    // "/docs/".
    EXPECT_EQ(systeme.dossiers, QStringList{QStringLiteral("/docs/")});
}

struct Echec {
    const char* nom;
    IssueOuverture issue;
    const char* message; // empty: none
    GraviteMessage gravite;
};

class EchecsDOuverture : public Lanceur, public ::testing::WithParamInterface<Echec> {};

TEST_P(EchecsDOuverture, DonnentFauxAvecLeurMessage) {
    systeme.issue = GetParam().issue;
    // The extension appears in capitals in one expected message: "notes.txt" is reported as type
    // TXT.
    EXPECT_FALSE(lance(QStringLiteral("/docs/notes.txt"), false));
    const QString attendu = QString::fromUtf8(GetParam().message);
    // An empty expected text means that the failure must stay silent. The gravite of such a row is
    // not read.
    if (attendu.isEmpty()) {
        EXPECT_TRUE(messages.vus.empty());
        return;
    }
    ASSERT_EQ(messages.vus.size(), 1u);
    EXPECT_EQ(messages.vus[0].texte, attendu);
    EXPECT_EQ(messages.vus[0].gravite, GetParam().gravite);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, EchecsDOuverture,
    ::testing::Values(Echec{"SansApplication", IssueOuverture::AucuneApplication,
                            "Le fichier à lancer est de type TXT mais aucune application n'est "
                            "associée.",
                            GraviteMessage::Avertissement},
                      Echec{"ManqueDeMemoire", IssueOuverture::ManqueMemoire,
                            "Le système manque de mémoire pour exécuter le fichier.",
                            GraviteMessage::Erreur},
                      Echec{"AutreEchec", IssueOuverture::Echec, "", GraviteMessage::Erreur}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Lanceur, UnProgrammeEntreGuillemetsGardeSesParametres) {
    EXPECT_TRUE(lance(QStringLiteral("\"/opt/outil/x.exe\" /x"), false));
    // The comparison is exact: the expected line has two blanks before /x where the input has one.
    // The quotes around the program are kept and not doubled.
    EXPECT_EQ(systeme.programmes, QStringList{QStringLiteral("\"/opt/outil/x.exe\"  /x")});
    EXPECT_TRUE(systeme.documents.isEmpty());
}

TEST_F(Lanceur, UnProgrammeAttenduEstLanceEnAttente) {
    EXPECT_TRUE(lance(QStringLiteral("/opt/outil/x.exe"), false, QStringLiteral("open"), {}, true));
    // A path given without quotes gets them, and with no parameters nothing follows the closing
    // quote.
    EXPECT_EQ(systeme.programmes, QStringList{QStringLiteral("\"/opt/outil/x.exe\"")});
    EXPECT_EQ(systeme.attentes, std::vector<bool>{true});
    // Waiting is possible for a program, so the warning given for a document must not appear.
    EXPECT_TRUE(messages.vus.empty());
}

TEST_F(Lanceur, UnProgrammeQuiNePeutDemarrerLeveUneErreurPourLAppelant) {
    systeme.numeroProgramme = 0;
    try {
        lance(QStringLiteral("/opt/outil/absent.exe"), false);
        // Reached only if lance did not throw. Without it, the test would pass when no error is
        // raised.
        ADD_FAILURE() << "no error raised";
    } catch (const KalvimbraError& erreur) {
        EXPECT_STREQ(erreur.what(),
                     "Le programme \"/opt/outil/absent.exe\" n'a pas pu être lancé.");
    }
    // The caller learns of this failure from the exception alone; a message as well would report
    // it twice.
    EXPECT_TRUE(messages.vus.empty());
    systeme.numeroProgramme = 7; // a small process number is a started program here
    EXPECT_TRUE(lance(QStringLiteral("/opt/outil/x.exe"), false));
}

TEST_F(Lanceur, UneAdresseInternetSOuvreToujoursAvecLeVerbeOpen) {
    // verifie is true, yet an address is not looked for on disk. The verb "print" is replaced by
    // "open".
    EXPECT_TRUE(
        lance(QStringLiteral("https://exemple.invalid/page"), true, QStringLiteral("print")));
    EXPECT_EQ(systeme.verbes, QStringList{QStringLiteral("open")});
    EXPECT_EQ(systeme.documents, QStringList{QStringLiteral("https://exemple.invalid/page")});
    EXPECT_TRUE(messages.vus.empty());
}

TEST_F(Lanceur, UnFichierPresentEstOuvertQuandOnLeVerifie) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("lettre.doc"));
    QFile fichier(chemin);
    // An empty file is enough, since only its presence matters to the check.
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    EXPECT_TRUE(lance(chemin, true));
    EXPECT_EQ(systeme.documents, QStringList{chemin});
}

struct Mode {
    const char* texte;
    int code;
};

class ModesDAffichage : public ::testing::TestWithParam<Mode> {};

TEST_P(ModesDAffichage, DonnentLeurCode) {
    EXPECT_EQ(CodeAffichage(QString::fromUtf8(GetParam().texte)), GetParam().code);
}

// Only "1", "2" and "3" have codes of their own. Empty text, a digit outside that range and a word
// all give 0.
INSTANTIATE_TEST_SUITE_P(Cas, ModesDAffichage,
                         ::testing::Values(Mode{"1", 6}, Mode{"2", 1}, Mode{"3", 3}, Mode{"", 0},
                                           Mode{"4", 0}, Mode{"normal", 0}),
                         [](const auto& info) {
                             // The number in a test name is the position of the row, not the mode:
                             // mode "1" runs as Mode0 and mode "3" as Mode2. The row with empty
                             // text is called Vide.
                             const std::string texte(info.param.texte);
                             return texte.empty() ? std::string("Vide")
                                                  : "Mode" + std::to_string(info.index);
                         });

} // namespace
} // namespace kalvimbra
