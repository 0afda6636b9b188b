// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The first phase of a rename run: the facts of every listed file (its dates, its shot date and
// the message that date calls for, its sort key), read on a bounded pool of worker threads into a
// vector indexed by the file's place in the list. What the user sees is what a reading of one
// file after another shows.

#include "engine/new_name.h"
#include "engine/sort_orders.h"
#include "support/native_name.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

namespace kalvimbra {

// The sort key of a file. A date-time (the date sorts) is kept as the number its 14 digits
// (CleDateHeure) write, whose order is that text's; a date-time that another text stands for (no
// valid date or time, a year outside 1 to 9999), and the name of the name sort, as that text.
struct CleTri {
    qint64 nombre = -1; // the 14 digits of the date-time; -1 when the key is `texte`
    QString texte;

    static CleTri DeDateHeure(const ChampsDateHeure& champs);
};

struct FaitsListe {
    FaitsLus lus;
    CleTri cle;
};

inline constexpr int kFilsLectureMax = 16;

// The threads that read `nombreFichiers` files: `demande` when it is positive, otherwise the
// processors the program may run on (one where it has one); never more than kFilsLectureMax, nor
// more than the files need.
int NombreFilsLecture(int demande, std::size_t nombreFichiers);

// The facts of each file of `fichiers` in `dossier`, at its index, read on `fils` threads (one
// when the file system takes no simultaneous reads). With the sort by shot date, each file's
// message is given to `message` here, on the calling thread, in list order and once every file
// before it has been read. `avant`, when given, is called on the calling thread while the other
// threads start reading, before any message: when it gives false, the reading stops there, no
// message is given and the facts are left incomplete.
std::vector<FaitsListe> RassembleFaits(const ContexteNommage& contexte, const CheminNatif& dossier,
                                       const std::vector<NomNatif>& fichiers, TriFichiers tri,
                                       int fils,
                                       const std::function<void(const QString&)>& message = {},
                                       const std::function<bool()>& avant = {});

} // namespace kalvimbra
