// SPDX-License-Identifier: GPL-3.0-or-later
// The shot date outside the EXIF block: XMP packets and IPTC records, read only when the EXIF
// block gives no date, each in its own local time.

#include "common/container_builder.h"
#include "exif/shot_date.h"
#include "exif/xmp_date.h"
#include "exif_test_support.h"
#include "kept/memory_byte_source.h"

#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// One XMP packet and the date text it must give; an empty attendue means that the packet holds no
// usable shot date.
struct CasXmp {
    const char* nom;
    QByteArray paquet;
    std::optional<QString> attendue;
};

// GoogleTest finds this function through the namespace of CasXmp, so it must stay beside the type.
// Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const CasXmp& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class Xmp : public ::testing::TestWithParam<CasXmp> {};

// The zone is dropped, not applied: 15:47:53+02:00 stays 15:47:53 and does not become 13:47:53.
TEST_P(Xmp, GivesTheDateInItsOwnLocalTime) {
    EXPECT_EQ(exif::DateDuPaquetXmp(GetParam().paquet), GetParam().attendue);
}

// The cases fix three rules. Missing parts are filled with zeros, down to a date alone, but a year
// alone is refused. The order of preference is exif:DateTimeOriginal, photoshop:DateCreated, then
// xmp:CreateDate, whatever their order in the packet. A property whose date does not exist, such
// as 30 February, is passed over and the next one is tried.
INSTANTIATE_TEST_SUITE_P(
    Paquets, Xmp,
    ::testing::Values(
        CasXmp{"CreateDateWithZone", PaquetXmp({{"xmp:CreateDate", "2021-04-11T15:47:53+02:00"}}),
               "2021:04:11 15:47:53"},
        CasXmp{"Utc", PaquetXmp({{"exif:DateTimeOriginal", "2016-05-04T03:02:01Z"}}),
               "2016:05:04 03:02:01"},
        CasXmp{"Fraction", PaquetXmp({{"exif:DateTimeOriginal", "2016-05-04T03:02:01.25-05:00"}}),
               "2016:05:04 03:02:01"},
        CasXmp{"NoSeconds", PaquetXmp({{"xmp:CreateDate", "2016-05-04T03:02"}}),
               "2016:05:04 03:02:00"},
        CasXmp{"DateAloneIsMidnight", PaquetXmp({{"photoshop:DateCreated", "2003-08-30"}}),
               "2003:08:30 00:00:00"},
        CasXmp{"Element", PaquetXmp({{"xmp:CreateDate", "2010-01-02T03:04:05"}}, true),
               "2010:01:02 03:04:05"},
        // The moment the picture was taken first, as for EXIF.
        CasXmp{"OriginalBeforeCreated",
               PaquetXmp({{"xmp:CreateDate", "2020-01-01T00:00:00"},
                          {"photoshop:DateCreated", "2019-01-01"},
                          {"exif:DateTimeOriginal", "2018-01-01T10:00:00"}}),
               "2018:01:01 10:00:00"},
        CasXmp{"PhotoshopBeforeCreateDate",
               PaquetXmp({{"xmp:CreateDate", "2020-01-01T00:00:00"},
                          {"photoshop:DateCreated", "2019-06-07"}}),
               "2019:06:07 00:00:00"},
        CasXmp{"AnImpossibleDateGivesTheNext",
               PaquetXmp({{"exif:DateTimeOriginal", "2018-02-30T10:00:00"},
                          {"xmp:CreateDate", "2020-01-01T00:00:00"}}),
               "2020:01:01 00:00:00"},
        CasXmp{"YearAloneIsNoDate", PaquetXmp({{"xmp:CreateDate", "2020"}}), std::nullopt},
        CasXmp{"ModifyDateIsNotTheShot", PaquetXmp({{"xmp:ModifyDate", "2020-01-01T00:00:00"}}),
               std::nullopt},
        CasXmp{"ALongerNameIsAnother",
               PaquetXmp({{"exif:DateTimeOriginalExtra", "2020-01-01T00:00:00"}}), std::nullopt},
        CasXmp{"Cut", QByteArray("<x:xmpmeta xmp:CreateDate=\"2020-01-01T00:"), std::nullopt},
        CasXmp{"Empty", QByteArray(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Iptc, DateAndTimeWithoutTheirZone) {
    const QByteArray segment = SegmentIptc("20140302", "010203+0500");
    // The four bytes skipped are the JPEG marker and the segment's length, two bytes each; the
    // parser expects what follows them. The view borrows the bytes of segment, which must
    // therefore outlive it.
    const QByteArrayView charge = QByteArrayView(segment).sliced(4);
    EXPECT_EQ(exif::DateDesEnregistrementsIptc(exif::IptcDansPhotoshop(charge)),
              "2014:03:02 01:02:03");
    // Without a time record the date still counts, at midnight.
    const QByteArray seule = SegmentIptc("20140302", {});
    EXPECT_EQ(
        exif::DateDesEnregistrementsIptc(exif::IptcDansPhotoshop(QByteArrayView(seule).sliced(4))),
        "2014:03:02 00:00:00");
    // The month is 13, so the whole date is refused, although the time beside it is valid.
    const QByteArray fausse = SegmentIptc("20141302", "010203");
    EXPECT_EQ(
        exif::DateDesEnregistrementsIptc(exif::IptcDansPhotoshop(QByteArrayView(fausse).sliced(4))),
        std::nullopt);
}

// --- In the containers, and only when the EXIF block has no date ---

QByteArray BlocSansDate() {
    // An EXIF block that is present and readable but holds only the camera make. It shows that the
    // search goes on past a block without a date, not just past a missing block.
    ConstructeurExif exif(Ordre::Intel);
    exif.ascii(Ifd::Zero, 0x010F, "Kalvi");
    return exif.segment();
}

QByteArray BlocAvecDate() {
    ConstructeurExif exif(Ordre::Intel);
    // 0x9003 is DateTimeOriginal, which is why the case using this block expects
    // ExifDateTimeOriginal as its source.
    exif.ascii(Ifd::Exif, 0x9003, "2003:11:29 07:55:00");
    return exif.segment();
}

// Its date differs from those of the EXIF and IPTC samples, so the text alone already tells which
// of the three was read.
const QByteArray kPaquet = PaquetXmp({{"xmp:CreateDate", "2021-04-11T15:47:53+02:00"}});

// A whole picture file with the date text and the origin expected from it. When nothing is found,
// the text is empty and the source is Aucune.
struct CasHorsExif {
    const char* nom;
    // A function rather than bytes: the file is built only when the test body calls it.
    std::function<QByteArray()> fichier;
    QString texte;
    SourceDateCliche source;
};

void PrintTo(const CasHorsExif& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class HorsExif : public ::testing::TestWithParam<CasHorsExif> {};

// The name "photo" has no extension, so the container has to be recognised from its contents. Text
// and source are both checked, since a right date with a wrong origin would otherwise pass.
TEST_P(HorsExif, TakesTheDateFromWhereItStands) {
    SourceOctetsMemoire source(GetParam().fichier());
    const TexteCliche date = LitTexteCliche("photo", source, nullptr);
    EXPECT_EQ(date.texte, GetParam().texte);
    EXPECT_EQ(date.source, GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Conteneurs, HorsExif,
    ::testing::Values(
        CasHorsExif{"JpegXmp",
                    [] {
                        // The dateless EXIF block comes first and must not end the search before
                        // the XMP segment.
                        return JpegAvecSegments({BlocSansDate(), SegmentXmp(kPaquet)});
                    },
                    "2021:04:11 15:47:53", SourceDateCliche::Xmp},
        CasHorsExif{"JpegIptc",
                    [] { return JpegAvecSegments({SegmentIptc("20140302", "010203+0500")}); },
                    "2014:03:02 01:02:03", SourceDateCliche::Iptc},
        CasHorsExif{
            "JpegXmpBeforeIptc",
            [] {
                // IPTC stands first in the file and XMP still wins, so the kind of record decides
                // and not its position.
                return JpegAvecSegments({SegmentIptc("20140302", "010203"), SegmentXmp(kPaquet)});
            },
            "2021:04:11 15:47:53", SourceDateCliche::Xmp},
        // A photo with an EXIF date is named as before.
        CasHorsExif{"JpegExifWins",
                    [] {
                        // All three kinds are present with different dates; the EXIF one must be
                        // chosen.
                        return JpegAvecSegments({BlocAvecDate(), SegmentXmp(kPaquet),
                                                 SegmentIptc("20140302", "010203")});
                    },
                    "2003:11:29 07:55:00", SourceDateCliche::ExifDateTimeOriginal},
        // Behind 40 KB of other segments: read by position.
        CasHorsExif{"JpegXmpFarAway",
                    [] {
                        // A JPEG segment's length is a 16-bit number, so 40000 bytes still fit in
                        // a single segment.
                        return JpegAvecSegments(
                            {SegmentJpeg(0xE2, QByteArray(40000, 'i')), SegmentXmp(kPaquet)});
                    },
                    "2021:04:11 15:47:53", SourceDateCliche::Xmp},
        CasHorsExif{"PngXmp", [] { return Png({MorceauXmpPng(kPaquet)}, true); },
                    "2021:04:11 15:47:53", SourceDateCliche::Xmp},
        CasHorsExif{"PngXmpCompressed", [] { return Png({MorceauXmpPng(kPaquet, true)}); },
                    "2021:04:11 15:47:53", SourceDateCliche::Xmp},
        CasHorsExif{"WebPXmp",
                    [] {
                        // RIFF chunk names have exactly four characters; the space in "XMP " is
                        // part of the name.
                        return WebP({{"XMP ", kPaquet}});
                    },
                    "2021:04:11 15:47:53", SourceDateCliche::Xmp},
        CasHorsExif{"TiffTag700",
                    [] {
                        // Big-endian order here, where the EXIF blocks above are little-endian, so
                        // this case covers the other byte order too.
                        ConstructeurExif exif(Ordre::Motorola);
                        // Tag 700 holds the XMP packet in a TIFF file. Its type is Byte, so the
                        // entry's count is the packet's size in bytes.
                        exif.ascii(Ifd::Zero, 0x010F, "Scanner")
                            .entree(Ifd::Zero, 700, type::Byte, quint32(kPaquet.size()), kPaquet);
                        return FichierTiff(exif);
                    },
                    "2021:04:11 15:47:53", SourceDateCliche::Xmp},
        CasHorsExif{"RafXmp", [] { return Raf(JpegAvecSegments({SegmentXmp(kPaquet)})); },
                    "2021:04:11 15:47:53", SourceDateCliche::Xmp},
        CasHorsExif{"Nothing", [] { return JpegSansExif(); }, QString(), SourceDateCliche::Aucune}),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra::test
