// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/figures.h"
#include "bench/photo_fixtures.h"

#include <QCoreApplication>
#include <QDir>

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
    if (EcritDossierPhotos(dossier, n).size() != n) {
        m.erreur = "impossible d'écrire les photos dans " + dossier;
    } else {
        m.sansCommande = PicSonde(p, dossier, n, "aucune");
        m.commande = PicSonde(p, dossier, n, "commande");
        if (m.commande < 0 || m.sansCommande < 0)
            m.erreur = "the probe run failed";
    }
    SupprimeDossier(dossier);
    return m;
}

} // namespace kalvimbra::bench
