// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file's bytes, read at any position: what the readers of photo and video containers are
// given, so that a movie header at the end of a file of several gigabytes is reached by a few
// positional reads and never by reading the whole file. The file system hands one out for a file
// it opened (one descriptor, one status query); tests and fuzz targets wrap bytes in memory
// (kept/memory_byte_source.h).

#include <QByteArray>
#include <QtGlobal>

namespace kalvimbra {

class SourceOctets {
public:
    virtual ~SourceOctets() = default;
    // The file's size in bytes when it was opened.
    virtual qint64 taille() const = 0;
    // At most `nombre` bytes from `position`: fewer at the end of the file, empty past it or on
    // any failure. Memory is taken by what is read, never by `nombre` alone.
    virtual QByteArray lit(qint64 position, qsizetype nombre) = 0;
};

} // namespace kalvimbra
