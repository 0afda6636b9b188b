// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The targets the figures are judged by, and notes on those that do not hold.

#include "bench/figures.h"
#include "bench/report.h"

#include <map>

namespace kalvimbra::bench {

struct Mesures {
    std::map<int, MesuresRenommage> renommage; // by number of photos
    MesuresListe liste;
    MesuresApercu apercu;
    MesuresTableau tableau; // 10,000 photos
    MesuresMemoire memoire; // 100,000 photos
    AppelsRun appels;       // 10,000 photos
};

void JugeObjectifs(const Mesures& m, Rapport& rapport);

// Per file: the time of the command beyond its floor.
void NoteTempsPropre(const Mesures& m, Rapport& rapport);

// For the rename command and the dry run, the system calls per file beyond the floor's.
void NoteAppelsEnTrop(Rapport& rapport);

} // namespace kalvimbra::bench
