// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/machine.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <sys/utsname.h>
#include <unistd.h>

namespace kalvimbra::bench {

namespace {

// The value of the first "key : value" line of a /proc file whose key is `cle`.
QString ValeurProc(const QString& chemin, const QString& cle) {
    // A file that cannot be opened gives the text "unknown" instead of an error, so the
    // description is still complete.
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return "unknown";
    // /proc files tell no size: read them whole rather than testing for their end.
    for (const QByteArray& octets : fichier.readAll().split('\n')) {
        const QString ligne = QString::fromUtf8(octets);
        // Splits at the first colon only, so a value may contain colons itself. The key is trimmed
        // because these files pad it with tabs before the colon.
        const qsizetype deuxPoints = ligne.indexOf(':');
        if (deuxPoints > 0 && ligne.left(deuxPoints).trimmed() == cle)
            return ligne.mid(deuxPoints + 1).trimmed();
    }
    return "unknown";
}

QString Memoire() {
    const QString total = ValeurProc("/proc/meminfo", "MemTotal"); // "16318488 kB"
    bool ok = false;
    // The figure is in units of 1024 bytes: 16318488 / 1024 / 1024 is 15.56, shown as "15.6 GiB".
    // Text that is not a number, such as "unknown", is returned as it is.
    const double ko = total.section(' ', 0, 0).toDouble(&ok);
    return ok ? QString::number(ko / 1024 / 1024, 'f', 1) + " GiB" : total;
}

QString Noyau() {
    utsname nom{};
    if (uname(&nom) != 0)
        return "unknown";
    return QString("%1 %2 (%3)").arg(nom.sysname, nom.release, nom.machine);
}

// The first three fields of /proc/loadavg.
QString ChargeMachine() {
    QFile fichier("/proc/loadavg");
    if (!fichier.open(QIODevice::ReadOnly))
        return "unknown";
    // Fields 0 to 2 of "0.52 0.58 0.59 1/467 1234" are "0.52 0.58 0.59".
    return QString::fromUtf8(fichier.readAll()).section(' ', 0, 2);
}

} // namespace

QStringList DecritMachine(const QString& dossierPhotos) {
    const QStorageInfo volume(dossierPhotos);
    // The compiler's version is fixed at build time, while qVersion() names the Qt loaded at run
    // time. The load average is read during this call, so the caller makes it after the measures.
    return {
        QString("processors: %1 online (nproc)").arg(sysconf(_SC_NPROCESSORS_ONLN)),
        "CPU: " + ValeurProc("/proc/cpuinfo", "model name"),
        "memory: " + Memoire(),
        QString("photo folders: %1 on %2 (%3)")
            .arg(dossierPhotos, QString::fromUtf8(volume.fileSystemType()),
                 QString::fromUtf8(volume.device())),
        "kernel: " + Noyau(),
        "time zone: TZ unset, /etc/localtime " +
            (QFileInfo("/etc/localtime").isSymLink()
                 ? "→ " + QFileInfo("/etc/localtime").symLinkTarget()
                 : QString("(a file)")),
        QString("build: Release, g++ %1, Qt %2").arg(__VERSION__, qVersion()),
        "load average (1, 5, 15 minutes) as the figures were written: " + ChargeMachine() +
            "; other work on the machine slows the floors too, and every ratio is to a floor "
            "measured in the same rounds",
    };
}

} // namespace kalvimbra::bench
