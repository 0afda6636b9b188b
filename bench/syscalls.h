// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Counting the calls a rename command makes per file: at the file-system interface (a counting
// wrapper around the machine's file system) and at the kernel (strace -c on a probe run of this
// program, less a probe run that does everything but the command).

#include "bench/figures.h"
#include "bench/report.h"

namespace kalvimbra::bench {

// The interface calls per file of one command and one dry run on `n` photos.
void CompteAppelsInterface(const ParametresBanc& p, int n, Rapport& rapport);

// The kernel calls per file, when strace is on the machine.
void CompteAppelsSysteme(const ParametresBanc& p, int n, Rapport& rapport);

// The kernel calls of the command on `n` photos, on every processor (the futex target's
// measure); its table goes to the report.
AppelsRun CompteAppelsRun(const ParametresBanc& p, int n, Rapport& rapport);

// The probe run itself (the program started with --sonde): the command on the photos of
// `dossier`, or everything but the command when `mode` is "aucune". Returns the exit code.
int LanceSonde(const QString& dossier, int n, const QString& mode, const QString& catalogue);

} // namespace kalvimbra::bench
