// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one loop over a folder's entries, for the two listings (the file list and the names the
// rename checks against).

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace kalvimbra {

// Calls `chaque` with every entry of the open folder but "." and ".."; 0 when readdir reached the
// end, otherwise the error number it failed with.
template <class Chaque> int LitEntreesDossier(DIR* flux, Chaque&& chaque) {
    for (;;) {
        errno = 0;
        const dirent* entree = readdir(flux);
        if (!entree)
            return errno;
        if (std::strcmp(entree->d_name, ".") != 0 && std::strcmp(entree->d_name, "..") != 0)
            chaque(*entree);
    }
}

} // namespace kalvimbra

#endif
