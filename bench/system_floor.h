// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the system itself costs for a batch: the bare calls, with every path built beforehand.
// Each returns the elapsed seconds, or a negative value when a call failed.

#include <QString>
#include <QStringList>

namespace kalvimbra::bench {

// For each file: open, read 4096 bytes, close, then a no-replace rename to "F" + name.
double PlancherRenommage(const QString& dossier, const QStringList& noms);
// Renames "F" + name back to name (not timed; restores the folder after the floor).
bool AnnulePlancherRenommage(const QString& dossier, const QStringList& noms);
// For each file: open, read 4096 bytes, close.
double PlancherLecture(const QString& dossier, const QStringList& noms);
// Every entry of the folder read with opendir and readdir.
double PlancherListage(const QString& dossier);
// Writes back what the file system holds in memory, so that a measure does not pay for the
// writing of the previous one.
void VideCachesEcriture(const QString& dossier);
// Writes everything back, then drops the page cache, dentries and inodes (root only): the next
// measure reads from the disk. False when the system refused.
bool VideCachesLecture(const QString& dossier);

} // namespace kalvimbra::bench
