// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/exif_corpus.h"

#include "common/exif_builder.h"

namespace kalvimbra::test {

namespace {

// Every data type, in IFD0 and the Exif sub-IFD, inline and at an offset.
ConstructeurExif TousLesTypes(Ordre ordre) {
    ConstructeurExif b(ordre);
    // Data type 0 comes first, and the samples built from this still expect status 0, unlike type
    // 13 in Graines. Several values sit at a limit: 0x80 is -128 as a signed byte, 0xFFFF is -1 as
    // a signed short, and 0x80000000 is the lowest signed long. 0x3F800000 is 1.0 as a float.
    b.entree(Ifd::Zero, 0x0001, 0, 1, b.octets32(7))
        .entree(Ifd::Zero, 0x0002, type::Byte, 3, "\x01\x02\x03")
        .ascii(Ifd::Zero, 0x010F, "Kalvi")
        .ascii(Ifd::Zero, 0x0110, "K1")
        .court(Ifd::Zero, 0x0112, 6)
        .entree(Ifd::Zero, 0x0003, type::Short, 3, b.octets16(1) + b.octets16(2) + b.octets16(3))
        .long32(Ifd::Zero, 0xA002, 4000)
        .rationnel(Ifd::Zero, 0x9102, 2, 1)
        .entree(Ifd::Exif, 0x0004, type::SByte, 1, "\x80")
        .entree(Ifd::Exif, 0x9286, type::Undefined, 10, "ASCII\0\0\0ab")
        .entree(Ifd::Exif, 0x0005, type::SShort, 1, b.octets16(0xFFFF))
        .entree(Ifd::Exif, 0x0006, type::SLong, 1, b.octets32(0x80000000u))
        .rationnelSigne(Ifd::Exif, 0x9203, -5, 2)
        .entree(Ifd::Exif, 0x0007, type::Float, 1, b.octets32(0x3F800000u))
        .entree(Ifd::Exif, 0x0008, type::Double, 1, b.octets32(1) + b.octets32(2))
        .ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00");
    return b;
}

// Every tag with its own display, and rational lists of both signs.
ConstructeurExif ToutesLesEtiquettesSpeciales(Ordre ordre) {
    ConstructeurExif b(ordre);
    // Tags below 0x8000 go to IFD0, here 0x011A and 0x011B; the other five go to the sub-IFD.
    for (quint16 tag : {0x011A, 0x011B, 0x829D, 0x9206, 0x920A, 0xA20E, 0xA20F})
        b.rationnel(tag < 0x8000 ? Ifd::Zero : Ifd::Exif, tag, 72, 1);
    // The 0x9203 list holds -1/2 and 1/-4, so the sign is once in the numerator and once in the
    // denominator. 0x9101 gives its size because its last byte is a zero.
    b.entree(Ifd::Zero, 0x013E, type::Rational, 2, b.rationnels({{313, 1000}, {329, 1000}}))
        .rationnel(Ifd::Exif, 0x829A, 10, 1600)
        .rationnel(Ifd::Exif, 0x9202, 3, 1)
        .rationnel(Ifd::Exif, 0x9205, 2, 1)
        .rationnelSigne(Ifd::Exif, 0x9201, 8, 1)
        .rationnelSigne(Ifd::Exif, 0x9204, -1, 3)
        .entree(Ifd::Exif, 0x9203, type::SRational, 2,
                b.rationnels({{quint32(-1), 2}, {1, quint32(-4)}}))
        .entree(Ifd::Exif, 0x9000, type::Undefined, 4, "0220")
        .entree(Ifd::Exif, 0xA000, type::Undefined, 4, "0100")
        .entree(Ifd::Exif, 0x9101, type::Undefined, 4, QByteArray("\x01\x02\x03\x00", 4))
        .entree(Ifd::Exif, 0x927C, type::Undefined, 16, "Maker\x01\xFFnote\0 1234")
        .entree(Ifd::Exif, 0xA300, type::Undefined, 1, "\x03")
        .entree(Ifd::Exif, 0xA301, type::Undefined, 1, "\x01")
        .court(Ifd::Exif, 0xA401, 2)
        .ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00");
    return b;
}

} // namespace

std::vector<Graine> Graines() {
    std::vector<Graine> graines;
    for (Ordre ordre : {Ordre::Intel, Ordre::Motorola}) {
        const QString o = ordre == Ordre::Intel ? QStringLiteral("ii") : QStringLiteral("mm");
        const ConstructeurExif types = TousLesTypes(ordre);
        const ConstructeurExif speciales = ToutesLesEtiquettesSpeciales(ordre);
        graines.push_back({o + "_all_types", types.bloc(), 0});
        graines.push_back({o + "_special_tags", speciales.bloc(), 0});
        graines.push_back({o + "_jpeg_all_types", JpegAvecSegment(types.segment()), 0});
        // The 200-byte comment moves the "Exif" bytes from position 6 to 210.
        graines.push_back({o + "_jpeg_special_tags", JpegAvecSegment(speciales.segment(), 200), 0});

        // Values that cannot be shown as usual: a zero numerator, a zero denominator, a huge
        // exponent, a component number of 7 and an offset far past the block. The expected status
        // is still 0: a bad value does not make the reading fail.
        ConstructeurExif fautes(ordre);
        fautes.rationnel(Ifd::Exif, 0x829A, 0, 1)
            .rationnel(Ifd::Exif, 0x829D, 28, 0)
            .rationnelSigne(Ifd::Exif, 0x9201, 0x7FFFFFFF, 1)
            .entree(Ifd::Exif, 0x9101, type::Undefined, 4, QByteArray("\x01\x07\x03\x00", 4))
            .entreeChamp(Ifd::Exif, 0x013E, type::Rational, 2, 0x7FFFFFF0u)
            .ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00");
        graines.push_back({o + "_value_faults", fautes.bloc(), 0});

        // A valid entry comes before the one of type 13, and the expected status is 2.
        ConstructeurExif type13(ordre);
        type13.court(Ifd::Zero, 0x0112, 1).entree(Ifd::Zero, 0x0113, 13, 1, "\x01");
        graines.push_back({o + "_type_13", type13.bloc(), 2});

        // The date is in the block, but without ExifOffset no entry leads to it; the status is
        // still 0.
        ConstructeurExif ifd0Seul(ordre);
        ifd0Seul.ascii(Ifd::Zero, 0x010F, "Kalvi").ascii(Ifd::Exif, 0x9004, "x").sansExifOffset();
        graines.push_back({o + "_ifd0_only", ifd0Seul.bloc(), 0});
    }
    graines.push_back({"jpeg_without_exif", JpegSansExif(), 1});
    // marqueOrdre changes the two mark bytes alone, so the numbers behind "ii" are in Motorola
    // order.
    graines.push_back({"lower_case_ii", TousLesTypes(Ordre::Motorola).marqueOrdre("ii").bloc(), 0});
    return graines;
}

namespace {

// Large enough to push what follows past the first 4096 bytes, and small enough for one JPEG
// segment, whose payload ends at 65533 bytes.
constexpr qsizetype kTailleMakerNote = 20 * 1024;

ConstructeurExif AppareilAvecDate(Ordre ordre, const QByteArray& date, quint16 tag = 0x9004) {
    ConstructeurExif b(ordre);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi").ascii(Ifd::Zero, 0x0110, "K-1");
    b.rationnel(Ifd::Exif, 0x829A, 1, 250).ascii(Ifd::Exif, tag, date);
    return b;
}

// Gives exactly kTailleMakerNote bytes, the count its entries declare. The filler depends only on
// the position, so each run gives the same bytes.
QByteArray MakerNote() {
    QByteArray note("Kalvi\0", 6);
    for (qsizetype i = note.size(); i < kTailleMakerNote; ++i)
        note += char(i * 7 % 251);
    return note;
}

} // namespace

QByteArray JpegExifApresApp13(const QByteArray& date, Ordre ordre, bool originale) {
    // The payload is 14 + 10240 bytes, its size given so that the name keeps its zero. With the
    // marker and length the segment takes 10258, which puts "Exif" at byte 10264.
    const QByteArray iptc = QByteArray("Photoshop 3.0\0", 14) + QByteArray(10 * 1024, 'p');
    return JpegAvecSegments({SegmentJpeg(0xED, iptc),
                             AppareilAvecDate(ordre, date, originale ? 0x9003 : 0x9004).segment()});
}

QByteArray JpegSousIfdApresMakerNote(const QByteArray& date, Ordre ordre) {
    // IFD0 has three entries with ExifOffset, 42 bytes, then 6 + 20480 bytes of values, so the
    // sub-IFD lies at TIFF offset 20536, byte 20548 of the file. Cut to 20480 bytes, the file ends
    // before it.
    ConstructeurExif b(ordre);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi")
        .entree(Ifd::Zero, 0x927C, type::Undefined, quint32(kTailleMakerNote), MakerNote())
        .valeursIfd0AvantExif()
        .ascii(Ifd::Exif, 0x9004, date);
    return JpegAvecSegment(b.segment());
}

QByteArray JpegDateApresMakerNote(const QByteArray& date, Ordre ordre) {
    // The sub-IFD lies at TIFF offset 38, byte 50 of the file, while the date comes after both
    // other values, at 68 + 6 + 20480 = 20554, byte 20566 of the file.
    ConstructeurExif b(ordre);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi")
        .entree(Ifd::Exif, 0x927C, type::Undefined, quint32(kTailleMakerNote), MakerNote())
        .ascii(Ifd::Exif, 0x9004, date);
    return JpegAvecSegment(b.segment());
}

// The expected status is 0 where the date can be reached, 2 for the file cut short, and 1 where a
// length of 1 stops the walk before the Exif segment: a length counts its own two bytes, so it
// cannot be below 2.
std::vector<Graine> GrainesAuDelaDeLaFenetre() {
    const QByteArray date = "2003:11:29 07:55:00";
    std::vector<Graine> graines;
    for (Ordre ordre : {Ordre::Intel, Ordre::Motorola}) {
        const QString o = ordre == Ordre::Intel ? QStringLiteral("ii") : QStringLiteral("mm");
        graines.push_back({o + "_far_exif_after_app13", JpegExifApresApp13(date, ordre), 0});
        graines.push_back(
            {o + "_far_sub_ifd_after_maker_note", JpegSousIfdApresMakerNote(date, ordre), 0});
        graines.push_back(
            {o + "_far_date_after_maker_note", JpegDateApresMakerNote(date, ordre), 0});
    }
    // Shared by three samples. In the first, PositionExifDansJpeg(1) is 11, so the filler is 4091
    // - 11 + 1 = 4081 bytes. Asking with 1 and not 0 matters, since 0 would leave out the comment
    // segment's own 4 bytes.
    const QByteArray segment = AppareilAvecDate(Ordre::Intel, date).segment();
    // "Exif" at byte 4091: the header straddles the window's end.
    graines.push_back({"far_exif_straddling_4096",
                       JpegAvecSegment(segment, 4091 - PositionExifDansJpeg(1) + 1), 0});
    // A length field that runs past the end of the file: the file ends inside the sub-IFD.
    graines.push_back(
        {"far_length_past_end_of_file", JpegSousIfdApresMakerNote(date).first(20 * 1024), 2});
    // Seventy small segments before the Exif segment: more than the walk once looked at.
    std::vector<QByteArray> segments(70, SegmentJpeg(0xFE, QByteArray(100, 'c')));
    // The 70 segments take 104 bytes each, 7280 in all, so "Exif" lies at byte 7286.
    segments.push_back(segment);
    graines.push_back({"far_exif_after_70_segments", JpegAvecSegments(segments), 0});
    // A length field of 1 in the chain.
    graines.push_back({"far_length_below_2",
                       JpegAvecSegments({SegmentJpeg(0xFE, QByteArray(5000, 'c'), 1), segment}),
                       1});
    return graines;
}

} // namespace kalvimbra::test
