// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/buffered_output.h"

#include <QFileDevice>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <io.h>
#endif

namespace kalvimbra {

namespace {

// The buffer lives outside the object so that the signal handler reaches it. `rempli` counts the
// bytes in it; the handler writes those, which are always whole (the count is raised after the
// copy), and the writing out by the program itself runs with both signals held back.
constexpr std::size_t kCapacite = 1 << 16;
char tampon[kCapacite];
std::atomic<std::size_t> rempli{0};
int descripteurSortie = -1;
void (*anciensGestionnaires[2])(int) = {SIG_DFL, SIG_DFL};
constexpr int kSignaux[2] = {SIGINT, SIGTERM};

static_assert(std::atomic<std::size_t>::is_always_lock_free);

// Every byte or an error; write(2) alone, as the signal handler may call it.
bool EcritTout(int descripteur, const char* donnees, std::size_t taille) {
    while (taille > 0) {
#ifdef Q_OS_UNIX
        const ssize_t ecrits = ::write(descripteur, donnees, taille);
#else
        const int ecrits = ::_write(descripteur, donnees, unsigned(taille));
#endif
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            return false;
        donnees += ecrits;
        taille -= std::size_t(ecrits);
    }
    return true;
}

extern "C" void VideAvantSignal(int signal) {
    const int erreur = errno;
    EcritTout(descripteurSortie, tampon, rempli.load());
    rempli.store(0);
    errno = erreur;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// SIGINT and SIGTERM held back for the time of one writing out by the program.
class SignauxRetenus {
public:
#ifdef Q_OS_UNIX
    SignauxRetenus() {
        sigset_t signaux;
        sigemptyset(&signaux);
        for (const int signal : kSignaux)
            sigaddset(&signaux, signal);
        sigprocmask(SIG_BLOCK, &signaux, &precedents_);
    }
    ~SignauxRetenus() {
        sigprocmask(SIG_SETMASK, &precedents_, nullptr);
    }

private:
    sigset_t precedents_;
#endif
};

} // namespace

SortieTamponnee::SortieTamponnee(int descripteur) {
    descripteurSortie = descripteur;
    rempli.store(0);
    for (int index = 0; index < 2; ++index)
        anciensGestionnaires[index] = std::signal(kSignaux[index], VideAvantSignal);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

SortieTamponnee::~SortieTamponnee() {
    vide();
    for (int index = 0; index < 2; ++index) {
        if (anciensGestionnaires[index] != SIG_ERR)
            std::signal(kSignaux[index], anciensGestionnaires[index]);
    }
    descripteurSortie = -1;
}

bool SortieTamponnee::vide() {
    const SignauxRetenus retenus;
    const bool ecrit = EcritTout(descripteurSortie, tampon, rempli.load());
    rempli.store(0);
    return ecrit;
}

qint64 SortieTamponnee::writeData(const char* donnees, qint64 taille) {
    const auto octets = std::size_t(taille);
    if (octets > kCapacite - rempli.load() && !vide())
        return -1;
    if (octets >= kCapacite) {
        const SignauxRetenus retenus;
        return EcritTout(descripteurSortie, donnees, octets) ? taille : -1;
    }
    const std::size_t debut = rempli.load();
    std::memcpy(tampon + debut, donnees, octets);
    rempli.store(debut + octets);
    return taille;
}

ErreursApresSortie::ErreursApresSortie(QIODevice& erreurs, SortieTamponnee& sortie)
    : erreurs_(erreurs), sortie_(sortie) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ErreursApresSortie::writeData(const char* donnees, qint64 taille) {
    sortie_.vide();
    const qint64 ecrits = erreurs_.write(donnees, taille);
    if (auto* fichier = qobject_cast<QFileDevice*>(&erreurs_))
        fichier->flush();
    return ecrits;
}

} // namespace kalvimbra
