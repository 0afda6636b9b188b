// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measures of the benchmark. Each makes its own photos under `racine` and removes them.

#include "bench/rename_setup.h"
#include "bench/report.h"

#include <QString>
#include <cmath>

namespace kalvimbra::bench {

struct ParametresBanc {
    QString racine; // an empty temporary folder
    JetonsCatalogue catalogue;
    QString erreurCatalogue; // non-empty: the figures that need the catalogue are skipped
    QString exifIni50;       // an exif.ini of 50 sections, written by the caller
    int repetitions = 0;     // 0: chosen by the size of the run
    bool froid = false;      // also measure with the page cache dropped (root only)
};

// One rename row: the median of its times in seconds, the median of the floors (open, read 4096,
// close, no-replace rename, or without the rename for a dry run) measured on the same copies of
// the folder right before it, and the median of each round's time over that round's floor.
struct Rangee {
    double temps = -1; // negative when not measured
    double plancher = -1;
    double ratio = NAN;
    bool mesuree() const { return temps >= 0; }
};

// One size of the rename command and its floors.
struct MesuresRenommage {
    int n = 0;
    double plancher = -1;        // open, read 4096, close, no-replace rename: the first copies'
    double plancherLecture = -1; // open, read 4096, close
    Rangee commande;             // the whole command, sorted by shot date, undo files on
    Rangee simulation;           // the same as a dry run, to the read-only floor
    Rangee jhead;                // jhead renaming the same kind of folder by date, where installed
    Rangee deuxCoeurs;           // the command on two processors (10,000 photos only)
    Rangee quatreCoeurs;         // the command on four processors (10,000 photos only)
    Rangee nomSansAnnulation;    // name sort, no undo files, four processors (10,000 only)
    Rangee avecTz;               // the command with TZ=Europe/Paris (10,000 photos only)
    double plancherFroid = -1;   // the floor, page cache dropped before it (10,000 photos only)
    Rangee commandeFroide;       // the command, page cache dropped before it, to the cold floor
    QString noteFroid;           // why the cold figures are missing
    QString erreur;
};

MesuresRenommage MesureRenommage(const ParametresBanc& p, int n);
void AjouteLignes(const MesuresRenommage& m, Rapport& rapport);

// The per-file floors the single-call figures are compared with (from the largest rename run).
struct Planchers {
    double renommage = -1; // seconds per file
    double lecture = -1;
};

void MesureExif(const ParametresBanc& p, const Planchers& planchers, Rapport& rapport);
// The dry run of 1,000 photos whose shot date lies behind a 20 KB MakerNote (a second read).
void MesureExifLoin(const ParametresBanc& p, const Planchers& planchers, Rapport& rapport);
// For each container kind, 10,000 files: the dry run, a floor reading the same bytes, exiv2.
void MesureConteneurs(const ParametresBanc& p, Rapport& rapport);
void MesureNomFichierGenere(const ParametresBanc& p, const Planchers& planchers, Rapport& rapport);

struct MesuresListe {
    int n = 0;
    double plancher = -1;    // opendir and readdir
    double liste = -1;       // ListeFichiers
    double remplissage = -1; // the names into the list widget
    QString erreur;
};
MesuresListe MesureListe(const ParametresBanc& p, int n, Rapport& rapport);

struct MesuresApercu {
    double cadre = -1;   // decoded at the frame's size
    double complet = -1; // full decode
    QString erreur;
};
MesuresApercu MesureApercu(const ParametresBanc& p, Rapport& rapport);

// The window's table of new names on `n` photos while a template is typed on four processors:
// from the last keystroke to the table showing the typed template's names, and the longest the
// window's thread is held (a keystroke's handling; any gap of its event loop, the plan's arrival
// and the preview's refresh included).
struct MesuresTableau {
    int n = 0;
    double latence = -1;    // median over the rounds
    double latenceMax = -1; // slowest round
    double touche = -1;     // the longest keystroke's handling
    double boucle = -1;     // the longest gap of the event loop
    bool quatreCoeurs = false;
    QString erreur;
};
MesuresTableau MesureTableau(const ParametresBanc& p, int n, Rapport& rapport);

// The peak memory, in MiB, of `kalvimbra-cli rename` on `n` photos (its maximum resident set, as
// /usr/bin/time gives it); beside it, that of a probe run of the same command in this benchmark's
// process, and of one that does everything but the command (start, catalogue, the request's
// names): the probe's own VmHWM, its maximum resident set since its exec.
struct MesuresMemoire {
    int n = 0;
    double cli = -1;
    double commande = -1;
    double sansCommande = -1;
    QString erreur;
};
MesuresMemoire MesureMemoire(const ParametresBanc& p, int n);

// The kernel calls of a probe run of the command on `n` photos on every processor: its futex
// calls (start included), and its calls per file beyond those of a run without the command.
struct AppelsRun {
    int n = 0;
    int fils = 0; // the reading threads of the run
    qint64 futex = -1;
    double parFichier = -1;
};

// Writes an exif.ini with `sections` sections of catalogue tag names, each with a few labels and
// a Format line that leaves the value unchanged, so that it costs lookups but changes nothing.
bool EcritExifIni(const QString& chemin, int sections);

} // namespace kalvimbra::bench
