// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a file's shot date came from: shown beside it in the preview and in the dry run's list.

#include <QString>
#include <QtGlobal>

namespace kalvimbra {

enum class SourceDateCliche : quint8 {
    Aucune,                // no shot date: the fallback date
    ExifDateTimeOriginal,  // EXIF 0x9003
    ExifDateTimeDigitized, // EXIF 0x9004, where DateTimeOriginal is missing, blank or zero
    Xmp,                   // exif:DateTimeOriginal, photoshop:DateCreated or xmp:CreateDate
    Iptc,                  // IPTC DateCreated and TimeCreated
    QuickTimeCreation,     // a movie's com.apple.quicktime.creationdate or ©day
    EnTeteFilm,            // a movie header's creation time (mvhd)
    // For a photo without any of these, when the settings say to date it all the same:
    NomDuFichier,     // the date and time written in its name (IMG_20180725_163423)
    DateModification, // its modification date
};

// The French label of the source, as the window and the terminal show it.
QString LibelleSourceDateCliche(SourceDateCliche source);

} // namespace kalvimbra
