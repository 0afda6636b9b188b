// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The EXIF tag catalogue: the names that clsEXIF gives the tags it knows (the section names of
// exif.ini and the names that ListInfo prints), and the tags that the reader and the engine both
// ask for by number.

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <optional>

namespace kalvimbra {

struct ExifTagName {
    qint32 id;
    QStringView name;
};

// The field types of an IFD entry (TIFF 6.0); 0 is no type of the standard.
namespace TypesTiff {
inline constexpr quint16 Aucun = 0, Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5,
                         SByte = 6, Undefined = 7, SShort = 8, SLong = 9, SRational = 10,
                         Float = 11, Double = 12;
}

// The pointer of IFD0 to the Exif sub-IFD, and the two shot dates of the sub-IFD.
inline constexpr qint32 TagExifOffset = 0x8769;
inline constexpr qint32 TagDateTimeOriginal = 0x9003;
inline constexpr qint32 TagDateTimeDigitized = 0x9004;
// What the name templates read beside the dates: the camera model (the clock shift of one
// camera) and the sub-seconds of the shot date.
inline constexpr qint32 TagModel = 0x0110;
inline constexpr qint32 TagSubsecTimeOriginal = 0x9291;
inline constexpr qint32 TagSubsecTimeDigitized = 0x9292;

// In catalogue order, not sorted by number (0x8298 and 0x8769 come before 0x829A). Most names are
// those of the TIFF 6.0 and EXIF 2.x standards; ExifOffset and ExifInteroperabilityOffset stand
// for the IFD pointers, ExifImageWidth and ExifImageHeight for the pixel dimensions. Artist and
// LensModel, which the name templates read, come last.
inline constexpr auto ExifTagCatalogue = std::to_array<ExifTagName>({
    {0x010E, u"ImageDescription"},
    {0x010F, u"Make"},
    {0x0110, u"Model"},
    {0x0112, u"Orientation"},
    {0x011A, u"XResolution"},
    {0x011B, u"YResolution"},
    {0x0128, u"ResolutionUnit"},
    {0x0131, u"Software"},
    {0x0132, u"DateTime"},
    {0x013E, u"WhitePoint"},
    {0x013F, u"PrimaryChromaticities"},
    {0x0211, u"YCbCrCoefficients"},
    {0x0213, u"YCbCrPositioning"},
    {0x0214, u"ReferenceBlackWhite"},
    {0x8298, u"Copyright"},
    {TagExifOffset, u"ExifOffset"},
    {0x829A, u"ExposureTime"},
    {0x829D, u"FNumber"},
    {0x8822, u"ExposureProgram"},
    {0x8827, u"ISOSpeedRatings"},
    {0x9000, u"ExifVersion"},
    {TagDateTimeOriginal, u"DateTimeOriginal"},
    {TagDateTimeDigitized, u"DateTimeDigitized"},
    {0x9101, u"ComponentsConfiguration"},
    {0x9102, u"CompressedBitsPerPixel"},
    {0x9201, u"ShutterSpeedValue"},
    {0x9202, u"ApertureValue"},
    {0x9203, u"BrightnessValue"},
    {0x9204, u"ExposureBiasValue"},
    {0x9205, u"MaxApertureValue"},
    {0x9206, u"SubjectDistance"},
    {0x9207, u"MeteringMode"},
    {0x9208, u"LightSource"},
    {0x9209, u"Flash"},
    {0x920A, u"FocalLength"},
    {0x927C, u"MakerNote"},
    {0x9286, u"UserComment"},
    {0x9290, u"SubsecTime"},
    {0x9291, u"SubsecTimeOriginal"},
    {0x9292, u"SubsecTimeDigitized"},
    {0xA000, u"FlashPixVersion"},
    {0xA001, u"ColorSpace"},
    {0xA002, u"ExifImageWidth"},
    {0xA003, u"ExifImageHeight"},
    {0xA004, u"RelatedSoundFile"},
    {0xA005, u"ExifInteroperabilityOffset"},
    {0xA20E, u"FocalPlaneXResolution"},
    {0xA20F, u"FocalPlaneYResolution"},
    {0xA210, u"FocalPlaneResolutionUnit"},
    {0xA215, u"ExposureIndex"},
    {0xA217, u"SensingMethod"},
    {0xA300, u"FileSource"},
    {0xA301, u"SceneType"},
    {0xA302, u"CFAPattern"},
    {0x013B, u"Artist"},
    {0xA434, u"LensModel"},
});

// A tag number written in decimal, or in hexadecimal after "0x"; nothing outside 0 to 65535.
std::optional<qint32> NumeroBalise(const QString& texte);

// A tag given by its number (NumeroBalise) or by its name in the catalogue above, case ignored
// ("DateTimeOriginal", "datetimeoriginal"): kalvimbra-cli exif --tag and the EXIF lines of
// Parametres.dat.
std::optional<qint32> BaliseDonnee(const QString& texte);

} // namespace kalvimbra
