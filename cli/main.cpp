// kalvimbra-cli: the process's streams handed to the terminal front end.

#include "cli/command_line.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QFile entree;
    QFile sortie;
    QFile erreurs;
    entree.open(stdin, QIODevice::ReadOnly);
    sortie.open(stdout, QIODevice::WriteOnly);
    erreurs.open(stderr, QIODevice::WriteOnly);
    kalvimbra::Terminal terminal{entree, sortie, erreurs, isatty(fileno(stdin)) != 0};
    return kalvimbra::LanceKalvimbraCli(QCoreApplication::arguments(), terminal);
}
