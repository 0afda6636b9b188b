// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/bmff_metadata.h"
#include "exif/container_readers.h"
#include "exif/xmp_date.h"

namespace kalvimbra::exif {

namespace {

bool EstDeFamille(QByteArrayView debut, bmff::FamilleBmff famille) {
    return bmff::FamilleDuDebut(debut) == famille;
}

// The TIFF structure of a HEIF, CR3 or JPEG XL file. A CR3 file has two: CMT1, whose IFD0 is the
// photo's (Make, Model), then CMT2, whose IFD0 holds the Exif IFD's tags (the shot date among
// them); either alone when the file has only one.
BlocTiff BlocTiffBmff(QByteArrayView debut, SourceOctets& source) {
    bmff::MetadonneesBmff lues = bmff::LitMetadonneesBmff(source, debut.toByteArray(), false);
    if (!lues.tiff.isEmpty() && !lues.tiffExif.isEmpty()) {
        BlocTiff bloc = BlocEnMemoire(std::move(lues.tiff));
        bloc.suite = std::move(lues.tiffExif);
        return bloc;
    }
    QByteArray& tiff = lues.tiffExif.isEmpty() ? lues.tiff : lues.tiffExif;
    if (tiff.isEmpty())
        return {};
    return BlocEnMemoire(std::move(tiff));
}

} // namespace

bool EstHeif(QByteArrayView debut) {
    return EstDeFamille(debut, bmff::FamilleBmff::Heif);
}

bool EstCr3(QByteArrayView debut) {
    return EstDeFamille(debut, bmff::FamilleBmff::Cr3);
}

bool EstJpegXl(QByteArrayView debut) {
    return EstDeFamille(debut, bmff::FamilleBmff::JpegXl);
}

bool EstFilm(QByteArrayView debut) {
    return EstDeFamille(debut, bmff::FamilleBmff::Video);
}

BlocTiff BlocTiffHeif(QByteArrayView debut, SourceOctets& source) {
    return BlocTiffBmff(debut, source);
}

BlocTiff BlocTiffCr3(QByteArrayView debut, SourceOctets& source) {
    return BlocTiffBmff(debut, source);
}

BlocTiff BlocTiffJpegXl(QByteArrayView debut, SourceOctets& source) {
    return BlocTiffBmff(debut, source);
}

BlocTiff BlocTiffFilm(QByteArrayView, SourceOctets&) {
    return {}; // a movie holds no EXIF block
}

std::optional<DateHorsExif> DateDuFilm(QByteArrayView debut, SourceOctets& source) {
    const bmff::MetadonneesBmff lues = bmff::LitMetadonneesBmff(source, debut.toByteArray(), false);
    if (!lues.dateFilm)
        return std::nullopt;
    const bmff::DateFilm& date = *lues.dateFilm;
    const QString texte = QString::asprintf("%04d:%02d:%02d %02d:%02d:%02d", date.jour.year(),
                                            date.jour.month(), date.jour.day(), date.heure.hour(),
                                            date.heure.minute(), date.heure.second());
    return DateHorsExif{texte, date.origine == bmff::OrigineDateFilm::EnTeteFilm
                                   ? SourceDateCliche::EnTeteFilm
                                   : SourceDateCliche::QuickTimeCreation};
}

QByteArray XmpBmff(QByteArrayView debut, SourceOctets& source) {
    return bmff::LitMetadonneesBmff(source, debut.toByteArray()).xmp;
}

std::optional<DateHorsExif> DateHorsExifBmff(QByteArrayView debut, SourceOctets& source) {
    const QByteArray xmp = XmpBmff(debut, source);
    if (xmp.isEmpty())
        return std::nullopt;
    if (std::optional<QString> date = DateDuPaquetXmp(xmp))
        return DateHorsExif{*date, SourceDateCliche::Xmp};
    return std::nullopt;
}

} // namespace kalvimbra::exif
