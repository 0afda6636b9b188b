// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The POSIX side of SystemeFichiersLocal, open to the tests: the no-replace rename with its
// fallbacks, each of which the tests can force, and a fresh instance of the local file system.

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include "support/file_system.h"

#include <QByteArray>
#include <functional>
#include <memory>

namespace kalvimbra::posix {

// The ways to rename without replacing, tried in this order, each where the previous one is
// refused by the file system:
enum class EtapeRenommage {
    RenommageExclusif,   // renameat2 with RENAME_NOREPLACE (refused with EINVAL on NFS, old FUSE)
    LienPuisSuppression, // linkat to the new name, then unlinkat of the old one (refused on FAT)
    Reservation,         // the new name reserved by an exclusive create, then renamed onto
};

struct OptionsRenommage {
    // The first step tried: the earlier ones count as refused by the file system.
    EtapeRenommage premiere = EtapeRenommage::RenommageExclusif;
    // For tests: runs just before the final rename onto the reservation.
    std::function<void()> avantRenommageSurReservation;
    // For tests: stands for unlinkat(dossierFd, nom, 0) (returns 0 or -1 with errno set).
    std::function<int(int dossierFd, const char* nom)> supprimeNom;
    // The caller's: runs just before the reservation is made; false gives ECANCELED.
    AvantReservation avantReservation;
};

// Renames `ancien` to `nouveau` inside the open folder, never replacing anything that is at
// `nouveau`, never leaving the file under both names. Both must be plain names (EstNomSimple).
Resultat RenommeSansEcraserDans(int dossierFd, const QByteArray& ancien, const QByteArray& nouveau,
                                const OptionsRenommage& options = {});

// A build for ThreadSanitizer: GCC says so with a macro, Clang through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define KALVIMBRA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KALVIMBRA_THREAD_SANITIZER 1
#endif
#endif

// Whether prepareFilLecture gives the thread a table of descriptors of its own: on Linux, but in
// ThreadSanitizer's builds. That tool follows each descriptor by its number for the whole
// process: in tables of their own one number names two files, which it would take for a race.
#if defined(Q_OS_LINUX) && !defined(KALVIMBRA_THREAD_SANITIZER)
inline constexpr bool kTableDeDescripteursParFil = true;
#else
inline constexpr bool kTableDeDescripteursParFil = false;
#endif

// A local file system object of its own (SystemeFichiersLocal is one shared instance), holding
// its own open folder; its renames begin with `premiere` (tests force the later steps).
std::unique_ptr<SystemeFichiers>
NouveauSystemeFichiersLocal(EtapeRenommage premiere = EtapeRenommage::RenommageExclusif);

} // namespace kalvimbra::posix

#endif
