// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/figures.h"
#include "bench/photo_fixtures.h"
#include "bench/rename_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace kalvimbra::bench {

namespace {

// The peak resident memory, in MiB, of this program started as a probe (--sonde), as the probe
// reads it from its own VmHWM at its end (the kernel's maximum resident set of a child counts
// the parent's memory until the exec, so wait4's ru_maxrss would give this benchmark's own); -1
// when it could not be started or failed.
double PicSonde(const ParametresBanc& p, const QString& dossier, int n, const QString& mode) {
    QProcess processus;
    processus.start(
        QCoreApplication::applicationFilePath(),
        {"--sonde", dossier, QString::number(n), mode, "--catalogue", p.catalogue.chemin});
    if (!processus.waitForFinished(600000) || processus.exitStatus() != QProcess::NormalExit ||
        processus.exitCode() != 0)
        return -1;
    for (const QByteArray& ligne : processus.readAllStandardOutput().split('\n')) {
        if (ligne.startsWith("VmHWM ")) {
            bool ok = false;
            const double ko = ligne.mid(6).trimmed().toDouble(&ok);
            return ok ? ko / 1024 : -1;
        }
    }
    return -1;
}

// The peak resident memory, in MiB, of `kalvimbra-cli rename` (shot-date template and sort, both
// undo files) on the photos of `dossier`, as /usr/bin/time reports it: the process's maximum
// resident set from its exec, which the small time program's own memory before it does not
// raise. The command is the one built beside this benchmark; its data folder is the catalogue's.
// -1 when it could not be started or did not rename every photo.
double PicCommandeCli(const ParametresBanc& p, const QString& dossier) {
    const QString cli = QCoreApplication::applicationDirPath() + "/kalvimbra-cli";
    QProcess processus;
    processus.setStandardOutputFile(QProcess::nullDevice());
    processus.start("/usr/bin/time",
                    {"-f", "VmHWM %M", "--", cli, "rename", "--yes", "--undo", "--sort", "shot",
                     "--template", ModeleDateNumero(p.catalogue), "--data-dir",
                     QFileInfo(p.catalogue.chemin).absolutePath(), dossier});
    if (!processus.waitForFinished(600000) || processus.exitStatus() != QProcess::NormalExit ||
        processus.exitCode() != 0)
        return -1;
    double ko = -1;
    for (const QByteArray& ligne : processus.readAllStandardError().split('\n')) {
        bool ok = false;
        if (ligne.startsWith("VmHWM ")) {
            const double valeur = ligne.mid(6).trimmed().toDouble(&ok);
            ko = ok ? valeur : -1;
        }
    }
    return ko < 0 ? -1 : ko / 1024;
}

} // namespace

MesuresMemoire MesureMemoire(const ParametresBanc& p, int n) {
    MesuresMemoire m;
    m.n = n;
    if (!p.erreurCatalogue.isEmpty()) {
        m.erreur = p.erreurCatalogue;
        return m;
    }
    const QString dossier = p.racine + "/memoire";
    QDir().mkpath(dossier);
    // Each run renames the photos: each has a folder of its own, written afresh.
    if (EcritDossierPhotos(dossier, n).size() != n) {
        m.erreur = "impossible d'écrire les photos dans " + dossier;
        SupprimeDossier(dossier);
        return m;
    }
    m.cli = PicCommandeCli(p, dossier);
    SupprimeDossier(dossier);
    QDir().mkpath(dossier);
    if (EcritDossierPhotos(dossier, n).size() != n) {
        m.erreur = "impossible d'écrire les photos dans " + dossier;
    } else {
        m.sansCommande = PicSonde(p, dossier, n, "aucune");
        m.commande = PicSonde(p, dossier, n, "commande");
        if (m.cli < 0)
            m.erreur = "kalvimbra-cli rename under /usr/bin/time failed";
        else if (m.commande < 0 || m.sansCommande < 0)
            m.erreur = "the probe run failed";
    }
    SupprimeDossier(dossier);
    return m;
}

} // namespace kalvimbra::bench
