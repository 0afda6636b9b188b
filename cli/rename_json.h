// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// rename --json: one JSON object per listed file, in the order the run took them (see
// cli/json_lines.h for the names that are not valid UTF-8):
//   {"old":"IMG_1.JPG","new":"2003-11-29 07h55.JPG","outcome":"renamed",
//    "shot_date":"2003-11-29T07:55:00","shot_date_source":"exif-datetimeoriginal",
//    "report":"IMG_1.JPG -> 2003-11-29 07h55.JPG"}

#include "engine/batch_rename.h"

#include <QStringList>

namespace kalvimbra {

// The word of each outcome: renamed (would-rename in a dry run), already-named, name-taken,
// not-found, refused, not-processed.
QString MotIssue(IssueFichier issue, bool simulation);

// The word of each source of the shot date: none, exif-datetimeoriginal, exif-datetimedigitized,
// xmp, iptc, quicktime, movie-header.
QString MotSourceCliche(SourceDateCliche source);

QStringList LignesJsonRenommage(const DemandeRenommage& demande, const ResultatRenommage& resultat);

} // namespace kalvimbra
