// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file's bytes held in memory. No program reads from memory: the tests and the fuzz targets
// give it to the container readers.

#include "support/byte_source.h"

#include <utility>

namespace kalvimbra {

// Bytes held in memory, read as a file of exactly those bytes.
class SourceOctetsMemoire final : public SourceOctets {
public:
    explicit SourceOctetsMemoire(QByteArray octets) : octets_(std::move(octets)) {}
    qint64 taille() const override { return octets_.size(); }
    QByteArray lit(qint64 position, qsizetype nombre) override {
        if (position < 0 || nombre <= 0 || position >= octets_.size())
            return {};
        return octets_.mid(static_cast<qsizetype>(position), nombre);
    }

private:
    QByteArray octets_;
};

} // namespace kalvimbra
