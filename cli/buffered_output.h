// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard output when it is not a terminal: the report's lines gathered and written in blocks,
// not one system call per line. What is gathered is written when the buffer is full, at each
// flush (ErreursApresSortie flushes before each message where both streams go to one place, so
// that a shared file keeps the order of the lines), when the object goes, and, on SIGINT or
// SIGTERM, by the signal's handler before the signal takes its usual effect. One object at a
// time in the process: the handler is its own.

#include <QIODevice>

namespace kalvimbra {

class SortieTamponnee : public QIODevice {
public:
    explicit SortieTamponnee(int descripteur);
    ~SortieTamponnee() override;
    SortieTamponnee(const SortieTamponnee&) = delete;
    SortieTamponnee& operator=(const SortieTamponnee&) = delete;

    bool isSequential() const override { return true; }
    // Writes out what is gathered; false when the system refused it (it is then dropped).
    bool vide();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* donnees, qint64 taille) override;
};

// The error stream of a program whose standard output is a SortieTamponnee: what that holds is
// written out before each message, then the message at once.
class ErreursApresSortie : public QIODevice {
public:
    ErreursApresSortie(QIODevice& erreurs, SortieTamponnee& sortie);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* donnees, qint64 taille) override;

private:
    QIODevice& erreurs_;
    SortieTamponnee& sortie_;
};

} // namespace kalvimbra
