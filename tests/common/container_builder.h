#pragma once

// Picture files of every container the reader knows, assembled byte by byte around a TIFF
// structure built by ConstructeurExif (exif_builder.h), for the tests and the fuzz seeds.

#include "common/exif_builder.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace kalvimbra::test {

// A TIFF file whose header, IFDs and values are the builder's; `magique` replaces the header's
// first four bytes when given (ORF "IIRO", RW2 "IIU" 00).
QByteArray FichierTiff(const ConstructeurExif& exif, const QByteArray& magique = {});

// A container around the builder's block, and the name of its kind.
struct EnveloppeConteneur {
    const char* nom;
    std::function<QByteArray(const ConstructeurExif&)> enveloppe;
};
// Every kind: JPEG, the bare block, TIFF (and its variants), ...
std::vector<EnveloppeConteneur> EnveloppesConteneurs();

} // namespace kalvimbra::test
