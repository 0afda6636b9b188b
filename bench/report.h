// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The figures of one run, the targets judged from them, and their two outputs: the table on the
// terminal and docs/performance.md.

#include <QString>
#include <QStringList>
#include <cmath>
#include <vector>

namespace kalvimbra::bench {

struct Ligne {
    QString figure;
    qint64 n = 1;         // files (or calls) the time covers
    double secondes = -1; // median; negative when not measured
    double ratio = NAN;   // to `plancher`, measured in the same run
    QString plancher;     // which floor the ratio is to
    QString note;         // why a figure is missing, or what it covers
    double parFichier() const { return n > 0 ? secondes / double(n) : secondes; }
};

struct Objectif {
    QString quoi;
    QString cible;
    QString mesure; // the measured value, as written in the table
    bool mesure_ok = false;
    bool tenu = false;
};

// The system calls made per file by one kind of run, counted by strace or by a counting file
// system.
struct TableAppels {
    QString titre;
    QString source;
    struct Compte {
        QString appel;
        qint64 total = 0;
        double parFichier = 0;
        double erreursParFichier = 0;
    };
    std::vector<Compte> comptes; // most frequent first
    QString note;
};

struct Rapport {
    QString mode; // "full" or "quick"
    std::vector<Ligne> lignes;
    std::vector<Objectif> objectifs;
    std::vector<TableAppels> appels;
    QStringList machine; // "label: value" lines
    QStringList remarques;
};

// A duration written with a unit that fits (s, ms, µs, ns).
QString Duree(double secondes);

QString TableTerminal(const Rapport& rapport);
QString Markdown(const Rapport& rapport);

} // namespace kalvimbra::bench
