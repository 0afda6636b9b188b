// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-cli: the process's streams handed to the terminal front end.

#include "cli/buffered_output.h"
#include "cli/command_line.h"
#include "support/large_blocks.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

int Descripteur(std::FILE* flux) {
#ifdef Q_OS_WIN
    return _fileno(flux);
#else
    return fileno(flux);
#endif
}

bool EstUnTerminal(std::FILE* flux) {
#ifdef Q_OS_WIN
    return _isatty(Descripteur(flux)) != 0;
#else
    return isatty(Descripteur(flux)) != 0;
#endif
}

// Both streams are one file or one pipe (2>&1).
bool MemeDestination(std::FILE* premier, std::FILE* second) {
#ifdef Q_OS_WIN
    (void)premier;
    (void)second;
    return true;
#else
    struct stat a {};
    struct stat b {};
    return fstat(Descripteur(premier), &a) == 0 && fstat(Descripteur(second), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#endif
}

} // namespace

int main(int argc, char** argv) {
    // A rename of 100,000 files lets go of its facts half-way: what they took goes back at once.
    kalvimbra::GrandsBlocsRendusAuSysteme();
    QCoreApplication application(argc, argv);
#ifdef SIGPIPE
    // A reader that goes away (kalvimbra-cli ... | head) must not end a rename half-way: the
    // writes fail instead, and the run goes on to its end.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QFile entree;
    QFile sortie;
    QFile erreurs;
    entree.open(stdin, QIODevice::ReadOnly);
    sortie.open(stdout, QIODevice::WriteOnly);
    erreurs.open(stderr, QIODevice::WriteOnly);
    // A terminal sees each line as it is written; a pipe or a file gets them in blocks, written
    // out before each message where the messages go to the same place.
    std::optional<kalvimbra::SortieTamponnee> tampon;
    std::optional<kalvimbra::ErreursApresSortie> erreursApresSortie;
    if (!EstUnTerminal(stdout)) {
        tampon.emplace(Descripteur(stdout));
        if (MemeDestination(stdout, stderr))
            erreursApresSortie.emplace(erreurs, *tampon);
    }
    kalvimbra::Terminal terminal{entree, tampon ? static_cast<QIODevice&>(*tampon) : sortie,
                                 erreursApresSortie ? static_cast<QIODevice&>(*erreursApresSortie)
                                                    : erreurs,
                                 EstUnTerminal(stdin)};
    terminal.erreursInteractives = EstUnTerminal(stderr);
    terminal.sortieInteractive = !tampon;
#ifdef Q_OS_WIN
    const QStringList arguments = QCoreApplication::arguments();
#else
    const QStringList arguments = kalvimbra::ArgumentsDepuisArgv(argc, argv);
#endif
    return kalvimbra::LanceKalvimbraCli(arguments, terminal);
}
