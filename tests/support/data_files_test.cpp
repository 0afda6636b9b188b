// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/data_files.h"

#include "support/native_name.h"
#include "support/program_folder.h"
#include "support/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra {
namespace {

// Checks the startup test that names the first missing data file, and what happens to a file it
// lets pass. Each case sets a file, nothing, a folder or a dangling link at the two names, then
// compares the whole message, or its absence. The check asks only whether something is at the
// name; the last test shows that LitFichierTexte is what reports a link without a target.
enum class Mis { Fichier, Rien, Dossier, LienSansCible };

struct CasDemarrage {
    const char* nom;
    Mis modeles;
    Mis parametres;
    const char* signale; // the file of the message; nullptr: the check passes
};

// A data folder whose name is not valid UTF-8: the message names it from its bytes.
class VerificationDemarrage : public ::testing::TestWithParam<CasDemarrage> {
protected:
    // Works on raw bytes with system calls, so the folder name that is not UTF-8 reaches the disk
    // unchanged. A failed ASSERT leaves this helper only, not the test that called it.
    void met(const QByteArray& chemin, Mis mis) {
        switch (mis) {
        case Mis::Fichier: {
            const int fd = ::open(chemin.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "a\r\n", 3), 3);
            ::close(fd);
            break;
        }
        case Mis::Rien:
            break;
        case Mis::Dossier:
            ASSERT_EQ(::mkdir(chemin.constData(), 0700), 0);
            break;
        case Mis::LienSansCible:
            // The target is relative to the link's own folder, where nothing is called "absent".
            ASSERT_EQ(::symlink("absent", chemin.constData()), 0);
            break;
        }
    }

    QTemporaryDir racine;
    // Declared after racine, whose path it needs when it is initialised. The literal is split
    // because "e" is a hexadecimal digit and would be taken into the \xe9 escape. File names are
    // appended directly, hence the final slash.
    QByteArray dossier = QFile::encodeName(racine.path()) + "/donn\xe9" + "es/";
};

TEST_P(VerificationDemarrage, SignaleLePremierFichierManquantSeulement) {
    const CasDemarrage& cas = GetParam();
    ASSERT_EQ(::mkdir(dossier.constData(), 0700), 0);
    met(dossier + "Modeles.dat", cas.modeles);
    met(dossier + "Parametres.dat", cas.parametres);

    // The order of this list decides which file is named when both are missing: Modeles.dat.
    const std::optional<QString> message = FichierDonneesManquant(
        CheminNatif::depuisOctets(dossier), {NomFichierModeles, NomFichierParametres});

    if (!cas.signale) {
        EXPECT_EQ(message, std::nullopt);
        return;
    }
    ASSERT_TRUE(message.has_value());
    // Both arguments go in one call to arg, so a percent sign in the folder's text is not taken
    // for a placeholder.
    EXPECT_EQ(*message, QStringLiteral("Fichier %1%2 inexistant !")
                            .arg(TexteDepuisOctets(dossier), QLatin1String(cas.signale)));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, VerificationDemarrage,
    ::testing::Values(CasDemarrage{"LesDeux", Mis::Fichier, Mis::Fichier, nullptr},
                      CasDemarrage{"SansModeles", Mis::Rien, Mis::Fichier, "Modeles.dat"},
                      CasDemarrage{"SansParametres", Mis::Fichier, Mis::Rien, "Parametres.dat"},
                      CasDemarrage{"SansLesDeuxModelesDAbord", Mis::Rien, Mis::Rien, "Modeles.dat"},
                      // There, but not a file to read: the reading that follows says why.
                      CasDemarrage{"UnDossierALaPlace", Mis::Dossier, Mis::Fichier, nullptr},
                      CasDemarrage{"UnLienSansCible", Mis::Fichier, Mis::LienSansCible, nullptr}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(VerificationDemarrage, UnDossierDeDonneesAbsent) {
    QTemporaryDir racine;
    const CheminNatif dossier =
        CheminNatif::depuisTexte(racine.filePath(QStringLiteral("absent/")));
    // With the folder itself missing, the message still names the file and has the same form.
    EXPECT_EQ(FichierDonneesManquant(dossier, {NomFichierParametres}),
              QStringLiteral("Fichier %1Parametres.dat inexistant !").arg(dossier.texte()));
}

TEST(VerificationDemarrage, LaLectureDitPourquoiUnFichierLaissePasser) {
    QTemporaryDir racine;
    const CheminNatif dossier = CheminNatif::depuisTexte(racine.path());
    const CheminNatif lien = dossier.enfant(QStringLiteral("Parametres.dat"));
    ASSERT_EQ(::symlink("absent", lien.natif()), 0);
    // The link has to pass the check first; otherwise the reading below would not be the step that
    // reports it.
    ASSERT_EQ(FichierDonneesManquant(dossier, {NomFichierParametres}), std::nullopt);

    const LectureTexte lecture = LitFichierTexte(lien);
    EXPECT_FALSE(lecture.ok);
    // Not absent although opening it finds nothing: the name is there, and the reason says that
    // its target is not.
    EXPECT_FALSE(lecture.absent);
    EXPECT_EQ(lecture.erreur, QStringLiteral("Impossible de lire le fichier %1 : lien symbolique "
                                             "sans cible")
                                  .arg(lien.texte()));
}

} // namespace
} // namespace kalvimbra
