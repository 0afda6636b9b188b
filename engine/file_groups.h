// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files of one picture, renamed together: a raw file and its JPEG, a phone's still and its
// Live Photo video, the sidecars that raw editors keep beside them.
//
// A group is made of the listed files whose names are the same up to the extension (the bytes
// before the last point, compared as the folder's file system compares names: exactly, or with
// case ignored where it ignores case) and of the sidecars of its members, found among the
// folder's names whether the list shows them or not:
//
//   STEM.xmp  STEM.pp3  STEM.dop  STEM.aae  STEM.thm  STEM.wav    named like any member
//   NAME.EXT.xmp  NAME.EXT.pp3  NAME.EXT.dop  NAME.EXT.json       follow NAME.EXT's new name
//
// Its main file, the one whose facts sort and name the group, is a raw file if there is one, else
// a still photo, else a video, else its first listed file; the other members follow it. A group
// never holds two members of one extension (case ignored): the second listed file of an
// extension is a group of its own, the second sidecar stays out. A sidecar is taken only when it
// is a regular file, by the first group that asks for it.

#include "support/native_name.h"

#include <QtGlobal>
#include <functional>
#include <vector>

namespace kalvimbra {

struct MembreGroupe {
    NomNatif nom;
    qsizetype position = -1; // its place in the file list; -1 for a sidecar the list leaves out
    // NAME.EXT.xmp: the member (its index in the group) whose whole name it extends; -1 otherwise.
    qint32 prolonge = -1;
};

struct GroupeFichiers {
    std::vector<MembreGroupe> membres; // the main file first
};

// The groups of the listed `fichiers` (every listed file in exactly one group), in the list's
// order of their main files. `presents` tells, at each file's place, that its facts could be
// read: a file that is not there, a name listed twice and an undo file's name are groups of
// their own. `nomsDuDossier` are every name of the folder; `estFichierOrdinaire` is asked about
// the sidecars the list leaves out; `casseIgnoree`: the file system takes names that differ by
// case alone for one name.
std::vector<GroupeFichiers>
RegroupeFichiers(const std::vector<NomNatif>& fichiers, const std::vector<bool>& presents,
                 const std::vector<NomNatif>& nomsDuDossier,
                 const std::function<bool(const NomNatif&)>& estFichierOrdinaire,
                 bool casseIgnoree = false);

// False when RegroupeFichiers, whatever its other arguments, makes each of `fichiers` a group of
// its own: no two of them share a stem (case ignored, which takes in the names equal with case
// counted), and no name of them or of `nomsDuDossier` has a sidecar's extension. True otherwise,
// and (rarely) when two stems only share a hash.
bool GroupesPossibles(const std::vector<NomNatif>& fichiers,
                      const std::vector<NomNatif>& nomsDuDossier);

} // namespace kalvimbra
