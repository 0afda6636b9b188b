// kalvimbra-cli: the process's streams handed to the terminal front end.

#include "cli/command_line.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool EntreeEstUnTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

bool ErreursSontUnTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

} // namespace

int main(int argc, char** argv) {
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
    kalvimbra::Terminal terminal{entree, sortie, erreurs, EntreeEstUnTerminal()};
    terminal.erreursInteractives = ErreursSontUnTerminal();
#ifdef Q_OS_WIN
    const QStringList arguments = QCoreApplication::arguments();
#else
    const QStringList arguments = kalvimbra::ArgumentsDepuisArgv(argc, argv);
#endif
    return kalvimbra::LanceKalvimbraCli(arguments, terminal);
}
