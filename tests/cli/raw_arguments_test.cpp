// SPDX-License-Identifier: GPL-3.0-or-later
// Paths on the command line taken from their exact bytes: a folder, a data folder or a photo
// whose name is not valid UTF-8, or begins with a byte-order mark, is that one, never a folder
// whose name merely shows alike.

#include "cli_fixture.h"

#include "cli/command_line.h"
#include "common/disk_fixtures.h"
#include "support/code_tables.h"
#include "support/native_name.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

class ArgumentsBruts : public CliTest {
protected:
    // The test's folder, then a name given by its bytes, as the program holds such a path.
    QString chemin(const QByteArray& nom) const { return photos() + u'/' + TexteDepuisOctets(nom); }
    QByteArray octets(const QByteArray& nom) const {
        return QFile::encodeName(photos()) + '/' + nom;
    }

    void dossierAvecPhoto(const QByteArray& nom, const QByteArray& contenu = "photo") {
        ASSERT_TRUE(CreeDossier(photos(), nom));
        ASSERT_TRUE(EcritFichier(photos(), nom + "/a.jpg", contenu));
    }
    std::set<QByteArray> nomsBruts(const QByteArray& dossier) const {
        std::set<QByteArray> resultat;
        for (const auto& [nom, contenu] : EtatDossierOctets(octets(dossier)))
            resultat.insert(nom);
        return resultat;
    }
    static std::map<QByteArray, QByteArray> EtatDossierOctets(const QByteArray& chemin) {
        std::map<QByteArray, QByteArray> etat;
        DIR* flux = opendir(chemin.constData());
        if (!flux)
            return etat;
        while (const dirent* entree = readdir(flux)) {
            const QByteArray nom(entree->d_name);
            if (nom != "." && nom != "..")
                etat[nom] = {};
        }
        closedir(flux);
        return etat;
    }

    // A data folder of the tests' Modeles.dat and the given lines of Parametres.dat.
    void ecritDonnees(const QByteArray& nom, const QStringList& parametres) {
        ASSERT_TRUE(CreeDossier(photos(), nom));
        ASSERT_TRUE(EcritFichier(photos(), nom + "/Modeles.dat",
                                 EncodeWindows1252(kModeleParDefaut) + "\r\n"));
        ASSERT_TRUE(
            EcritFichier(photos(), nom + "/Parametres.dat",
                         EncodeWindows1252(parametres.join(QStringLiteral("\r\n"))) + "\r\n"));
    }

    ExecutionCli renommeDans(const QString& dossier, const QString& dossierDonnees) {
        return LanceCli({QStringLiteral("rename"), QStringLiteral("-y"), QStringLiteral("-t"),
                         QStringLiteral("<Nom>_x"), QStringLiteral("--data-dir"), dossierDonnees,
                         dossier});
    }
};

TEST(ArgumentsDepuisArgv, KeepsEveryByteAndTheByteOrderMark) {
    const char* argv[] = {"kalvimbra-cli", "rename", "caf\xe9", "\xef\xbb\xbfphotos"};
    const QStringList arguments = ArgumentsDepuisArgv(4, argv);
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(OctetsDepuisTexte(arguments[2]), "caf\xe9");
    EXPECT_EQ(OctetsDepuisTexte(arguments[3]), "\xef\xbb\xbfphotos");
    EXPECT_EQ(arguments[1], QStringLiteral("rename"));
}

// The folder named caf\xe9 is renamed; the one named with U+FFFD in its place is not touched.
TEST_F(ArgumentsBruts, LeDossierHorsUtf8EstCeluiQuiEstNomme) {
    dossierAvecPhoto("caf\xe9");
    dossierAvecPhoto("caf\xef\xbf\xbd");

    const ExecutionCli execution = renommeDans(chemin("caf\xe9"), donnees());

    EXPECT_EQ(execution.code, 0) << execution.erreurs.toStdString();
    EXPECT_EQ(nomsBruts("caf\xe9"), std::set<QByteArray>{"a_x.JPG"});
    EXPECT_EQ(nomsBruts("caf\xef\xbf\xbd"), std::set<QByteArray>{"a.jpg"});
}

// A folder that does not exist is refused: the one whose name lacks the mark stays as it is.
TEST_F(ArgumentsBruts, UnDossierQuiNExistePasEstRefuseSansSosie) {
    dossierAvecPhoto("album");

    const ExecutionCli execution = renommeDans(chemin("\xef\xbb\xbf"
                                                      "album"),
                                               donnees());

    EXPECT_EQ(execution.code, 2);
    EXPECT_TRUE(execution.erreurs.startsWith(QStringLiteral("Dossier %1 inexistant !")
                                                 .arg(chemin("\xef\xbb\xbf"
                                                             "album"))))
        << execution.erreurs.toStdString();
    EXPECT_EQ(nomsBruts("album"), std::set<QByteArray>{"a.jpg"});
}

// The data files are read from the folder named by its bytes, not from its look-alike.
TEST_F(ArgumentsBruts, LeDossierDeDonneesHorsUtf8EstCeluiQuiEstNomme) {
    dossierAvecPhoto("photos\xe9");
    ecritDonnees("donn\xe9"
                 "es",
                 LignesParametres());
    // The look-alike's catalogue knows no <Nom>: taking it would leave the name as typed.
    ecritDonnees("donn\xef\xbf\xbd"
                 "es",
                 {LignesParametres()[1]});
    const QString vraies = chemin("donn\xe9"
                                  "es");

    const ExecutionCli execution = renommeDans(chemin("photos\xe9"), vraies);

    EXPECT_EQ(execution.code, 0) << execution.erreurs.toStdString();
    EXPECT_EQ(nomsBruts("photos\xe9"), std::set<QByteArray>{"a_x.JPG"});
}

TEST_F(ArgumentsBruts, LaPhotoHorsUtf8DExifEstCelleQuiEstNommee) {
    ASSERT_TRUE(EcritFichier(photos(), "photo\xe9.jpg", PhotoPriseLe("2003:11:29 07:55:00")));
    ASSERT_TRUE(
        EcritFichier(photos(), "photo\xef\xbf\xbd.jpg", PhotoPriseLe("1999:01:01 00:00:00")));

    const ExecutionCli execution =
        LanceCli({QStringLiteral("exif"), QStringLiteral("--data-dir"), donnees(),
                  QStringLiteral("--tag"), QStringLiteral("0x9004"), chemin("photo\xe9.jpg")});

    EXPECT_EQ(execution.sortie, QStringLiteral("2003:11:29 07:55:00\n"));
    EXPECT_EQ(execution.code, 0);
}

// The built program, its arguments written by printf as bytes (QProcess passes UTF-8 only): the
// whole way from argv to the new names, the report's bytes on standard output, and the POSIX
// script run by sh, which gives back the exact old names.
TEST_F(ArgumentsBruts, LeProgrammeAgitDansLeDossierDeSesOctetsEtLeScriptLeDefait) {
    ASSERT_TRUE(CreeDossier(photos(), "caf\xe9"));
    for (const QByteArray nom : {"caf\xe9.jpg", "\xff\xfe.jpg", "ok.jpg"})
        ASSERT_TRUE(EcritFichier(photos(), "caf\xe9/" + nom, "photo " + nom));
    dossierAvecPhoto("caf\xef\xbf\xbd");
    const QString programme =
        QCoreApplication::applicationDirPath() + QStringLiteral("/kalvimbra-cli");
    const QString shell = this->shell();
    ASSERT_FALSE(shell.isEmpty());
    const auto lanceSh = [&shell](const QString& commande, const QStringList& arguments) {
        QProcess sh;
        sh.start(shell, QStringList{QStringLiteral("-c"), commande} + arguments);
        sh.write("\n"); // the script's pause
        sh.closeWriteChannel();
        EXPECT_TRUE(sh.waitForFinished(60000));
        EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().constData();
        return sh.readAllStandardOutput();
    };

    const QByteArray rapport =
        lanceSh(QStringLiteral("exec \"$0\" rename -y --undo -t '<Nom>_x' --data-dir \"$1\" "
                               "\"$(printf '%s/caf\\351' \"$2\")\" 2>/dev/null"),
                {programme, donnees(), photos()});

    EXPECT_EQ(rapport, "caf\xe9.jpg -> caf\xe9_x.JPG\nok.jpg -> ok_x.JPG\n"
                       "\xff\xfe.jpg -> \xff\xfe_x.JPG\n");
    const std::set<QByteArray> annulation = {"Annuler renommage.bat", "Annuler renommage.sh"};
    std::set<QByteArray> attendus = {"caf\xe9_x.JPG", "\xff\xfe_x.JPG", "ok_x.JPG"};
    attendus.insert(annulation.begin(), annulation.end());
    EXPECT_EQ(nomsBruts("caf\xe9"), attendus);
    EXPECT_EQ(nomsBruts("caf\xef\xbf\xbd"), std::set<QByteArray>{"a.jpg"});

    lanceSh(QStringLiteral("sh \"$(printf '%s/caf\\351/Annuler renommage.sh' \"$0\")\""),
            {photos()});
    EXPECT_EQ(nomsBruts("caf\xe9"),
              (std::set<QByteArray>{"caf\xe9.jpg", "\xff\xfe.jpg", "ok.jpg"}));
    EXPECT_EQ(LitFichier(photos(), "caf\xe9/\xff\xfe.jpg"), "photo \xff\xfe.jpg");
}

// Every message that names the photo folder gives its bytes as they are, the one the byte stands
// in included: never the look-alike with U+FFFD in its place.
struct CasMessageDuDossier {
    const char* nom;
    bool verrou; // the undo's lock folder made in the photo folder first
    QStringList (*arguments)(const QString& dossier, const QString& donnees);
    QString (*attendu)(const QString& dossier);
};

class MessagesDuDossier : public ArgumentsBruts,
                          public testing::WithParamInterface<CasMessageDuDossier> {};

TEST_P(MessagesDuDossier, NommentLeDossierParSesOctets) {
    const CasMessageDuDossier& cas = GetParam();
    dossierAvecPhoto("caf\xe9");
    if (cas.verrou) {
        ASSERT_TRUE(CreeDossier(photos(), "caf\xe9/Annuler renommage.verrou"));
    }
    const QString dossier = chemin("caf\xe9");

    const ExecutionCli execution = LanceCli(cas.arguments(dossier, donnees()));

    const QString messages = execution.sortie + execution.erreurs;
    EXPECT_TRUE(messages.contains(cas.attendu(dossier))) << messages.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cas, MessagesDuDossier,
    testing::Values(
        CasMessageDuDossier{"LeScriptDAnnulationAnnonce", false,
                            [](const QString& dossier, const QString& donnees) {
                                return QStringList{"rename",  "-y",         "--undo", "-t",
                                                   "<Nom>_x", "--data-dir", donnees,  dossier};
                            },
                            [](const QString& dossier) {
                                return "lancez '" + dossier + "/Annuler renommage.sh' ;";
                            }},
        CasMessageDuDossier{"UneAnnulationEnCours", true,
                            [](const QString& dossier, const QString&) {
                                return QStringList{"undo", dossier};
                            },
                            [](const QString& dossier) {
                                return "le dossier " + dossier + "/Annuler renommage.verrou existe";
                            }},
        CasMessageDuDossier{
            "UnFichierPourDossier", false,
            [](const QString& dossier, const QString&) {
                return QStringList{"undo", dossier + "/a.jpg"};
            },
            [](const QString& dossier) { return dossier + "/a.jpg n'est pas un dossier."; }},
        CasMessageDuDossier{
            "UnDossierAbsent", false,
            [](const QString& dossier, const QString& donnees) {
                return QStringList{"rename",           "-y", "-t", "<Nom>_x", "--data-dir", donnees,
                                   dossier + "/absent"};
            },
            [](const QString& dossier) { return "Dossier " + dossier + "/absent inexistant !"; }}),
    [](const testing::TestParamInfo<CasMessageDuDossier>& info) {
        return std::string(info.param.nom);
    });

} // namespace
} // namespace kalvimbra::test
