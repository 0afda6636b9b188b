#include "bench/figures.h"
#include "bench/photo_fixtures.h"

#include <QCoreApplication>
#include <QDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace kalvimbra::bench {

namespace {

// The peak resident memory, in MiB, of this program started as a probe (--sonde); -1 when it
// could not be started or failed.
double PicSonde(const ParametresBanc& p, const QString& dossier, int n, const QString& mode) {
    const QList<QByteArray> arguments = {QCoreApplication::applicationFilePath().toLocal8Bit(),
                                         "--sonde",
                                         dossier.toLocal8Bit(),
                                         QByteArray::number(n),
                                         mode.toLatin1(),
                                         "--catalogue",
                                         p.catalogue.chemin.toLocal8Bit()};
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int statut = 0;
    rusage usage{};
    if (wait4(pid, &statut, 0, &usage) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024; // kilobytes on Linux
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
