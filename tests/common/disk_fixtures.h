// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Folders on the real disk for the platform tests: files written from raw bytes, the whole state
// of a folder for before/after comparisons, and small tmpfs mounts where the tests run as root.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra::test {

inline QByteArray CheminOctets(const QString& dossier, const QByteArray& nom) {
    return QFile::encodeName(dossier) + '/' + nom;
}

inline bool EcritFichier(const QString& dossier, const QByteArray& nom, const QByteArray& contenu) {
    const int fd = open(CheminOctets(dossier, nom).constData(),
                        O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ecrit = write(fd, contenu.constData(), size_t(contenu.size())) == contenu.size();
    return close(fd) == 0 && ecrit;
}

inline QByteArray LitFichier(const QString& dossier, const QByteArray& nom) {
    const int fd = open(CheminOctets(dossier, nom).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<absent>";
    QByteArray contenu;
    char tampon[4096];
    ssize_t lus;
    while ((lus = read(fd, tampon, sizeof tampon)) > 0)
        contenu.append(tampon, lus);
    close(fd);
    return contenu;
}

// Runs the shell script at `chemin` as a user would, from another folder, Enter typed at its
// pause; its exit status, its output (both streams) in `sortie`.
inline int LanceScriptSh(const QString& chemin, QByteArray& sortie) {
    QProcess processus;
    processus.setWorkingDirectory(QDir::tempPath());
    processus.setProcessChannelMode(QProcess::MergedChannels);
    processus.start("sh", {chemin});
    processus.write("\n");
    processus.closeWriteChannel();
    EXPECT_TRUE(processus.waitForFinished(30000));
    sortie = processus.readAll();
    return processus.exitCode();
}

inline bool CreeLien(const QString& dossier, const QByteArray& nom, const QByteArray& cible) {
    return symlink(cible.constData(), CheminOctets(dossier, nom).constData()) == 0;
}

inline bool CreeDossier(const QString& dossier, const QByteArray& nom) {
    return mkdir(CheminOctets(dossier, nom).constData(), 0755) == 0;
}

// Every entry of the folder (not below) by its raw name: a file's content, "[dossier]",
// "[lien] target", or "[special]" (a FIFO is never opened).
inline std::map<QByteArray, QByteArray> EtatDossier(const QString& dossier) {
    std::map<QByteArray, QByteArray> etat;
    DIR* flux = opendir(QFile::encodeName(dossier).constData());
    if (!flux)
        return etat;
    while (const dirent* entree = readdir(flux)) {
        const QByteArray nom(entree->d_name);
        if (nom == "." || nom == "..")
            continue;
        struct stat infos;
        const QByteArray chemin = CheminOctets(dossier, nom);
        if (lstat(chemin.constData(), &infos) != 0) {
            etat[nom] = "[disparu]";
        } else if (S_ISLNK(infos.st_mode)) {
            char cible[4096];
            const ssize_t longueur = readlink(chemin.constData(), cible, sizeof cible);
            etat[nom] = "[lien] " + QByteArray(cible, longueur > 0 ? longueur : 0);
        } else if (S_ISDIR(infos.st_mode)) {
            etat[nom] = "[dossier]";
        } else if (S_ISREG(infos.st_mode)) {
            etat[nom] = LitFichier(dossier, nom);
        } else {
            etat[nom] = "[special]";
        }
    }
    closedir(flux);
    return etat;
}

// A tmpfs mounted on a fresh folder, unmounted (lazily, in case something still holds it) at the
// end. Needs root; `monte` reports whether the mount took place.
class MontageTmpfs {
public:
    explicit MontageTmpfs(const QString& dossier) : dossier_(QFile::encodeName(dossier)) {}
    ~MontageTmpfs() {
        if (monte_)
            umount2(dossier_.constData(), MNT_DETACH);
    }
    MontageTmpfs(const MontageTmpfs&) = delete;
    MontageTmpfs& operator=(const MontageTmpfs&) = delete;

    bool monte(const char* options) {
        mkdir(dossier_.constData(), 0755);
        monte_ = mount("tmpfs", dossier_.constData(), "tmpfs", 0, options) == 0;
        return monte_;
    }
    bool passeEnLectureSeule(const char* options) {
        return mount("tmpfs", dossier_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, options) == 0;
    }

private:
    QByteArray dossier_;
    bool monte_ = false;
};

} // namespace kalvimbra::test
