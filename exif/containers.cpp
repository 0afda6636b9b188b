// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/containers.h"

#include "exif/container_readers.h"

#include <algorithm>
#include <array>

namespace kalvimbra::exif {

namespace {

// Chooses the reader of a file from its first bytes and holds the byte helpers that the readers
// share. LecteurPour tries the rows of a constant table in order and returns the matching one,
// whose function pointers then give the TIFF block and the outside date. The number helpers leave
// the bounds to their caller, while BlocDuFichier and BlocEnMemoire turn a chunk's declared place
// into bounded bytes, and those into a BlocTiff.
bool Toujours(QByteArrayView) {
    return true;
}

// In order: the first row that recognises the first bytes reads the file; the last row takes
// what no other does.
constexpr auto kLecteurs = std::to_array<LecteurConteneur>({
    {Conteneur::Tiff, u"TIFF", EstTiff, BlocTiffTiff, DateHorsExifTiff},
    {Conteneur::Png, u"PNG", EstPng, BlocTiffPng, DateHorsExifPng},
    {Conteneur::WebP, u"WebP", EstWebP, BlocTiffWebP, DateHorsExifWebP},
    {Conteneur::Raf, u"RAF", EstRaf, BlocTiffRaf, DateHorsExifRaf},
    {Conteneur::Mrw, u"MRW", EstMrw, BlocTiffMrw, nullptr},
    {Conteneur::Heif, u"HEIF", EstHeif, BlocTiffHeif, DateHorsExifBmff},
    {Conteneur::Cr3, u"CR3", EstCr3, BlocTiffCr3, DateHorsExifBmff},
    {Conteneur::JpegXl, u"JPEG XL", EstJpegXl, BlocTiffJpegXl, DateHorsExifBmff},
    {Conteneur::Film, u"MP4/MOV", EstFilm, BlocTiffFilm, DateDuFilm},
    {Conteneur::Jpeg, u"JPEG", Toujours, BlocTiffJpeg, DateHorsExifJpeg},
});

} // namespace

const LecteurConteneur& LecteurPour(QByteArrayView debut) {
    // Dereferenced without an end test because Toujours, in the last row, accepts any bytes; a row
    // placed after it would never be reached.
    return *std::find_if(
        kLecteurs.begin(), kLecteurs.end(),
        [debut](const LecteurConteneur& lecteur) { return lecteur.reconnait(debut); });
}

quint32 Lit32Be(QByteArrayView octets, qint64 position) {
    // Read as unsigned: a plain char of 0x80 or more could be sign-extended and spoil the higher
    // bytes. 00 00 01 10 gives 272.
    const auto* o = reinterpret_cast<const uchar*>(octets.data() + position);
    return quint32(o[0]) << 24 | quint32(o[1]) << 16 | quint32(o[2]) << 8 | quint32(o[3]);
}

quint32 Lit32Le(QByteArrayView octets, qint64 position) {
    const auto* o = reinterpret_cast<const uchar*>(octets.data() + position);
    return quint32(o[3]) << 24 | quint32(o[2]) << 16 | quint32(o[1]) << 8 | quint32(o[0]);
}

quint16 Lit16Be(QByteArrayView octets, qint64 position) {
    const auto* o = reinterpret_cast<const uchar*>(octets.data() + position);
    return quint16(quint16(o[0]) << 8 | o[1]);
}

quint16 Lit16Le(QByteArrayView octets, qint64 position) {
    const auto* o = reinterpret_cast<const uchar*>(octets.data() + position);
    return quint16(quint16(o[1]) << 8 | o[0]);
}

QByteArray BlocDuFichier(QByteArrayView debut, SourceOctets& source, qint64 position,
                         qint64 longueur, qint64 plafond) {
    if (position < 0 || longueur <= 0)
        return {};
    // Capped before the range test and the read, so that a huge declared length never sizes a
    // read.
    longueur = std::min(longueur, plafond);
    if (position + longueur <= debut.size())
        return debut.sliced(position, longueur).toByteArray();
    return source.lit(position, qsizetype(longueur));
}

BlocTiff BlocEnMemoire(QByteArray octets) {
    BlocTiff bloc;
    const qint64 entete = octets.startsWith(QByteArrayView("Exif\0\0", 6)) ? 6 : 0;
    // Eight bytes must follow the prefix, the size of a TIFF header; otherwise `entete` stays
    // unset, which means no structure. Tested before `octets` is moved away.
    if (octets.size() >= entete + 8)
        bloc.entete = entete;
    bloc.octets = std::move(octets);
    return bloc;
}

} // namespace kalvimbra::exif
