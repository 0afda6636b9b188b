// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Picture files of every container the reader knows, assembled byte by byte around a TIFF
// structure built by ConstructeurExif (exif_builder.h), for the tests and the fuzz seeds.

#include "common/exif_builder.h"
#include "common/exif_corpus.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace kalvimbra::test {

// A TIFF file whose header, IFDs and values are the builder's; `magique` replaces the header's
// first four bytes when given (ORF "IIRO", RW2 "IIU" 00).
QByteArray FichierTiff(const ConstructeurExif& exif, const QByteArray& magique = {});

// A PNG chunk: length, type, data, CRC.
QByteArray MorceauPng(const QByteArray& type, const QByteArray& donnees);
// A small PNG (one pixel) with `morceaux` after IHDR, or after IDAT when `apresImage`.
QByteArray Png(const std::vector<QByteArray>& morceaux, bool apresImage = false);
// ImageMagick's text chunk "Raw profile type exif": "\nexif\n", the length, the bytes in
// hexadecimal lines; in a tEXt chunk, or compressed in a zTXt chunk.
QByteArray ProfilBrutExif(const QByteArray& octets, bool compresse);
// An iTXt chunk "XML:com.adobe.xmp", compressed or not.
QByteArray MorceauXmpPng(const QByteArray& paquet, bool compresse = false);
// A WebP file (VP8X, a tiny VP8L image) with these chunks ("EXIF", "XMP ", ...) after it.
QByteArray WebP(const std::vector<std::pair<QByteArray, QByteArray>>& morceaux);
// A Fujifilm RAF file whose JPEG preview, after `avant` bytes of header, is `jpeg`.
QByteArray Raf(const QByteArray& jpeg, qsizetype avant = 160);
// A Minolta MRW file whose TTW block holds `tiff`, after a PRD block.
QByteArray Mrw(const QByteArray& tiff);
// An XMP packet whose rdf:Description holds these properties (name, value), as attributes, or
// as elements when `elements`.
QByteArray PaquetXmp(const std::vector<std::pair<QByteArray, QByteArray>>& proprietes,
                     bool elements = false);
// A JPEG APP1 XMP segment, and an APP13 segment with IPTC DateCreated and TimeCreated.
QByteArray SegmentXmp(const QByteArray& paquet);
QByteArray SegmentIptc(const QByteArray& date, const QByteArray& heure);

// A container around the builder's block, and the name of its kind.
struct EnveloppeConteneur {
    const char* nom;
    std::function<QByteArray(const ConstructeurExif&)> enveloppe;
};
// Every kind: JPEG, the bare block, TIFF (and its variants), ...
std::vector<EnveloppeConteneur> EnveloppesConteneurs();

// Seeds of every container (status 0): a camera's block in both byte orders in each of them, and
// files whose date stands in XMP or IPTC alone.
std::vector<Graine> GrainesConteneurs();

} // namespace kalvimbra::test
