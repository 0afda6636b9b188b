// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a drop on the window names: the first local path of its URI list, in its exact bytes.
// The URI list is read from its raw bytes, since a name that is not valid UTF-8 is written there
// percent-encoded byte by byte, and QUrl would decode it as UTF-8 and lose those bytes.

#include <QString>

class QMimeData;

namespace kalvimbra {

// The path (support/native_name.h) of the first "file:" URI of the drop; empty when it names
// no local file.
QString CheminDepose(const QMimeData& donnees);

} // namespace kalvimbra
