// SPDX-License-Identifier: GPL-3.0-or-later
// A file written whole by its native path: what is at the path before (nothing, a file and its
// permissions, a link, a dangling link, a folder, a missing folder), what is there after, and
// the message of a failure.

#include "support/text_file.h"

#include "common/native_tree.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvimbra {
namespace {

// The test's folder, by its bytes: its name is not valid UTF-8 ("été" in Latin-1).
class DossierNatif {
public:
    // The folder itself is made here, inside the temporary one. The checks are EXPECT because an
    // ASSERT, which returns from its function, cannot be used in a constructor.
    DossierNatif() : dossier_(QFile::encodeName(racine_.path()) + "/\xE9t\xE9") {
        EXPECT_TRUE(racine_.isValid());
        EXPECT_EQ(::mkdir(dossier_.chemin().constData(), 0755), 0);
    }
    QByteArray chemin(const QByteArray& nom) const { return dossier_.chemin() + '/' + nom; }
    // The path goes over as bytes, since 0xE9 followed by a plain letter is not valid UTF-8 and
    // might not survive a passage through text.
    CheminNatif natif(const QByteArray& nom) const {
        return CheminNatif::depuisOctets(chemin(nom));
    }
    void ecrit(const QByteArray& nom, const QByteArray& octets, mode_t mode = 0644) const {
        const int fd = ::open(chemin(nom).constData(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, octets.constData(), size_t(octets.size())), octets.size());
        ::close(fd);
        // open applies the umask to the mode, and ignores the mode when the file exists. The chmod
        // sets it exactly: 0666 would otherwise end as 0644 under a umask of 022.
        ASSERT_EQ(::chmod(chemin(nom).constData(), mode), 0);
    }
    // The marker keeps a failed reading from passing for an empty file.
    QByteArray lit(const QByteArray& nom) const {
        const LectureOctets lecture = LitOctetsDonnees(natif(nom));
        return lecture.ok ? lecture.octets : QByteArray("(illisible)");
    }
    // stat follows links, so for a link these are the permissions of its target. The mask drops
    // the file type, and 0 stands for a path that cannot be examined.
    mode_t droits(const QByteArray& nom) const {
        struct stat etat {};
        return ::stat(chemin(nom).constData(), &etat) == 0 ? etat.st_mode & 07777 : 0;
    }
    bool estUnLien(const QByteArray& nom) const {
        struct stat etat {};
        // lstat looks at the link itself, where stat would describe its target.
        return ::lstat(chemin(nom).constData(), &etat) == 0 && S_ISLNK(etat.st_mode);
    }
    // The names in the folder, sorted.
    QByteArrayList noms() const {
        QByteArrayList liste;
        if (DIR* flux = ::opendir(dossier_.chemin().constData())) {
            while (const dirent* entree = ::readdir(flux)) {
                const QByteArray nom(entree->d_name);
                if (nom != "." && nom != "..")
                    liste.append(nom);
            }
            ::closedir(flux);
        }
        // readdir gives names in no set order, and the tests compare whole lists.
        std::sort(liste.begin(), liste.end());
        return liste;
    }

private:
    // Must stay declared before dossier_, whose path is built from it: members are initialised in
    // the order of their declaration.
    QTemporaryDir racine_;
    test::ArbreNatif dossier_;
};

struct CasEcriture {
    const char* nom;
    // Sets up what is in the folder before the writing. An ASSERT that fails inside it leaves the
    // lambda only, not the test.
    std::function<void(const DossierNatif&)> avant;
    QByteArray ecrit;   // the name written
    const char* raison; // the reason of the failure; null when it is written
    std::function<void(const DossierNatif&)> apres;
};

// GoogleTest finds this by its name and the type's namespace, and shows the name of the case
// instead of the raw bytes of the structure.
void PrintTo(const CasEcriture& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class EcritureNative : public testing::TestWithParam<CasEcriture> {};

TEST_P(EcritureNative, EcritLeFichierEntierOuDitPourquoi) {
    // Fixed at 022 so that the permissions expected of a new file do not depend on who runs the
    // tests; the former mask is put back right after the writing.
    const mode_t masque = ::umask(022);
    const DossierNatif dossier;
    GetParam().avant(dossier);

    QString erreur;
    const bool ecrit =
        EcritOctetsFichier(dossier.natif(GetParam().ecrit), QByteArray("nouveau\r\n"), &erreur);
    ::umask(masque);

    if (GetParam().raison) {
        EXPECT_FALSE(ecrit);
        EXPECT_EQ(erreur, QStringLiteral("Impossible d'écrire le fichier %1 : %2")
                              .arg(dossier.natif(GetParam().ecrit).texte(),
                                   QString::fromUtf8(GetParam().raison)));
    } else {
        EXPECT_TRUE(ecrit) << erreur.toStdString();
        // A success must leave the message empty, not merely return true.
        EXPECT_TRUE(erreur.isEmpty());
    }
    // Run after a failure too, since a refused writing must leave the folder as it was.
    GetParam().apres(dossier);
}

INSTANTIATE_TEST_SUITE_P(
    Chemins, EcritureNative,
    testing::Values(
        CasEcriture{"Nouveau", [](const DossierNatif&) {}, "r\xE9glages.ini", nullptr,
                    [](const DossierNatif& d) {
                        EXPECT_EQ(d.lit("r\xE9glages.ini"), "nouveau\r\n");
                        EXPECT_EQ(d.droits("r\xE9glages.ini"), 0644u) << "0666 under the umask";
                        // The whole list is compared, so a temporary file left next to the new one
                        // would show.
                        EXPECT_EQ(d.noms(), QByteArrayList{"r\xE9glages.ini"});
                    }},
        CasEcriture{"RemplaceEtGardeLesDroits",
                    [](const DossierNatif& d) { d.ecrit("a.ini", "ancien", 0600); }, "a.ini",
                    nullptr,
                    [](const DossierNatif& d) {
                        EXPECT_EQ(d.lit("a.ini"), "nouveau\r\n");
                        // The mode is that of the old file: one created anew under this umask
                        // would have 0644.
                        EXPECT_EQ(d.droits("a.ini"), 0600u);
                        EXPECT_EQ(d.noms(), QByteArrayList{"a.ini"}) << "nothing left beside";
                    }},
        CasEcriture{"SuitUnLien",
                    [](const DossierNatif& d) {
                        d.ecrit("cible.ini", "ancien", 0640);
                        // The target is relative, so it is resolved from the folder of the link,
                        // not from the current directory of the test.
                        ASSERT_EQ(::symlink("cible.ini", d.chemin("lien.ini").constData()), 0);
                    },
                    "lien.ini", nullptr,
                    [](const DossierNatif& d) {
                        // A file renamed over the link's own name would hold the right bytes but
                        // would no longer be a link, with cible.ini left unchanged.
                        EXPECT_TRUE(d.estUnLien("lien.ini"));
                        EXPECT_EQ(d.lit("cible.ini"), "nouveau\r\n");
                        EXPECT_EQ(d.droits("cible.ini"), 0640u);
                        EXPECT_EQ(d.noms(), (QByteArrayList{"cible.ini", "lien.ini"}));
                    }},
        CasEcriture{"UnLienSansCibleLaCree",
                    [](const DossierNatif& d) {
                        ASSERT_EQ(::symlink("cible.ini", d.chemin("lien.ini").constData()), 0);
                    },
                    "lien.ini", nullptr,
                    [](const DossierNatif& d) {
                        // The link dangles before the writing, which creates the file it names and
                        // keeps the link.
                        EXPECT_TRUE(d.estUnLien("lien.ini"));
                        EXPECT_EQ(d.lit("cible.ini"), "nouveau\r\n");
                    }},
        CasEcriture{"UnDossierALaPlace",
                    [](const DossierNatif& d) {
                        ASSERT_EQ(::mkdir(d.chemin("a.ini").constData(), 0755), 0);
                    },
                    "a.ini", "c'est un dossier",
                    [](const DossierNatif& d) {
                        EXPECT_EQ(d.noms(), QByteArrayList{"a.ini"}) << "nothing left beside";
                    }},
        CasEcriture{"DossierAbsent", [](const DossierNatif&) {}, "absent/a.ini",
                    "dossier introuvable",
                    [](const DossierNatif& d) { EXPECT_TRUE(d.noms().isEmpty()); }}),
    [](const testing::TestParamInfo<CasEcriture>& info) { return std::string(info.param.nom); });

// A folder that refuses new files (a user's file in a shared folder): the file is written in
// place. Root is never refused, so as root the writing is made by a child process that has
// become another user.
TEST(EcritureNative, UnDossierQuiRefuseLesNouveauxFichiersEstEcritEnPlace) {
    const DossierNatif dossier;
    // Open to all, because the child that writes it as another user is neither its owner nor in
    // its group.
    dossier.ecrit("a.ini", "ancien", 0666);
    const QByteArray chemin = dossier.chemin("a.ini");
    const QByteArray parent = chemin.first(chemin.lastIndexOf('/'));
    // Every folder above it open to others, the folder itself closed to new names.
    for (qsizetype fin = parent.lastIndexOf('/'); fin > 0; fin = parent.lastIndexOf('/', fin - 1)) {
        if (parent.first(fin).startsWith(QFile::encodeName(QDir::tempPath()) + '/')) {
            ASSERT_EQ(::chmod(parent.first(fin).constData(), 0755), 0);
        }
    }
    // Reading and crossing the folder stay allowed, but no name can be added or removed, so a file
    // beside the old one cannot be created.
    ASSERT_EQ(::chmod(parent.constData(), 0555), 0);

    const auto ecrit = [&] {
        return EcritOctetsFichier(CheminNatif::depuisOctets(chemin), QByteArray("nouveau\r\n"));
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(ecrit());
    } else {
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        // The group is changed before the user, because a process that has given up root can no
        // longer change its group. _exit keeps the child from running the parent's destructors.
        if (enfant == 0)
            _exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? (ecrit() ? 0 : 1) : 2);
        int statut = 0;
        ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
        ASSERT_TRUE(WIFEXITED(statut));
        EXPECT_EQ(WEXITSTATUS(statut), 0) << "1: not written, 2: could not become another user";
    }
    ::chmod(parent.constData(), 0755);
    EXPECT_EQ(dossier.lit("a.ini"), "nouveau\r\n");
    // The same single name shows that the attempt to write elsewhere first, if there was one, left
    // nothing.
    EXPECT_EQ(dossier.noms(), QByteArrayList{"a.ini"});
}

TEST(EcritureNative, LesLignesSontEnWindows1252FiniesParCrLf) {
    const DossierNatif dossier;
    ASSERT_TRUE(EcritFichierTexte(dossier.natif("a.ini"), {QStringLiteral("Été"), QString()}));
    // É and é take one byte each, and the null QString is written as an empty line, a CR LF alone.
    EXPECT_EQ(dossier.lit("a.ini"), "\xC9t\xE9\r\n\r\n");
}

} // namespace
} // namespace kalvimbra
