// SPDX-License-Identifier: GPL-3.0-or-later
// The settings in a folder whose name is not valid UTF-8 (a portable copy in such a folder):
// Kalvimbra.ini and Kalvimbra.conf written at close and read at the next start by the folder's
// own bytes, and the program folder found to hold its settings.

#include "common/native_tree.h"
#include "support/native_name.h"
#include "support/text_file.h"
#include "window/saved_settings.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace kalvimbra::test {
namespace {

// "réglages" in Latin-1, beside the test's other folders.
QByteArray DossierNonUtf8(const EnvironnementFenetre& environnement) {
    return QFile::encodeName(environnement.chemin(QStringLiteral("r"))) + "\xE9glages";
}

// The folders of the test's temporary folder, by their bytes, sorted.
QByteArrayList Dossiers(const EnvironnementFenetre& environnement) {
    QByteArrayList noms;
    if (DIR* flux = ::opendir(QFile::encodeName(environnement.chemin(QString())).constData())) {
        while (const dirent* entree = ::readdir(flux)) {
            const QByteArray nom(entree->d_name);
            if (entree->d_type == DT_DIR && nom != "." && nom != "..")
                noms.append(nom);
        }
        ::closedir(flux);
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

TEST(ReglagesDossierNonUtf8, SontEcritsALaFermetureEtRelusAuDemarrage) {
    EnvironnementFenetre environnement;
    const ArbreNatif arbre(DossierNonUtf8(environnement));
    const QByteArray& dossier = arbre.chemin();
    OptionsFenetre options = environnement.options();
    options.cheminReglages = TexteDepuisOctets(dossier + "/Kalvimbra.ini");
    {
        auto fenetre = CreeFenetrePrincipale(options);
        ASSERT_NE(fenetre, nullptr);
        Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("Été %Num%"));
        Controle<QLineEdit>(*fenetre, "Text1")->setText(QStringLiteral("*.jpg"));
        Controle<QSpinBox>(*fenetre, "PremierNumero")->setValue(42);
        fenetre->close();
    }
    EXPECT_TRUE(environnement.dialogues.messages.empty());
    // The folder made with its own name, and both files in it: no other folder beside.
    const LectureTexte ini = LitFichierTexte(CheminNatif::depuisOctets(dossier + "/Kalvimbra.ini"));
    ASSERT_TRUE(ini.ok) << ini.erreur.toStdString();
    EXPECT_EQ(ini.lignes.value(0), QStringLiteral("Été %Num%"));
    EXPECT_TRUE(LitOctetsDonnees(CheminNatif::depuisOctets(dossier + "/Kalvimbra.conf")).ok);
    EXPECT_EQ(Dossiers(environnement), (QByteArrayList{"photos", "programme", "r\xE9glages"}));

    auto fenetre = CreeFenetrePrincipale(options);
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(Controle<QComboBox>(*fenetre, "Combo1")->currentText(), QStringLiteral("Été %Num%"));
    EXPECT_EQ(Controle<QLineEdit>(*fenetre, "Text1")->text(), QStringLiteral("*.jpg"));
    EXPECT_EQ(Controle<QSpinBox>(*fenetre, "PremierNumero")->value(), 42);
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

TEST(ReglagesDossierNonUtf8, UnProgrammePortableLesGardeACoteDeLui) {
    EnvironnementFenetre environnement;
    const ArbreNatif arbre(DossierNonUtf8(environnement));
    const QByteArray& programme = arbre.chemin();
    ASSERT_EQ(::mkdir(programme.constData(), 0755), 0);
    ASSERT_TRUE(EcritFichierTexte(CheminNatif::depuisOctets(programme + "/Modeles.dat"), {}));
    QTemporaryDir configuration;

    EXPECT_EQ(CheminReglages(TexteDepuisOctets(programme), configuration.path()),
              TexteDepuisOctets(programme + "/Kalvimbra.ini"));
}

} // namespace
} // namespace kalvimbra::test
