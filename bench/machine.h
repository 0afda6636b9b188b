// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kalvimbra::bench {

// What the figures were measured on: processors, memory, the file system of the photo folders,
// the kernel and the build.
QStringList DecritMachine(const QString& dossierPhotos);

} // namespace kalvimbra::bench
