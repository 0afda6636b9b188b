// SPDX-License-Identifier: GPL-3.0-or-later
// The containers: one EXIF block gives the same entries in every container that holds it, the
// container is told by the file's first bytes (never by its extension), and a TIFF structure
// spread over a file is read by position, within its bounds.

#include "common/bmff_builder.h"
#include "common/container_builder.h"
#include "exif/containers.h"
#include "exif/file_ranges.h"
#include "exif/shot_date.h"
#include "exif_test_support.h"
#include "kept/memory_byte_source.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace kalvimbra::test {
namespace {

// Compares readings of the same EXIF block wrapped in different containers, checks which container
// the first bytes select, and measures how much of a file is read. Lu is a plain copy of a
// reading, made by LectureDe, so that two readings can be compared with one ==; the JPEG reading
// is the reference for the other containers. The later tests place a TIFF structure far into a
// file or give it impossible offsets and counts. A counting source there shows how many bytes the
// reading took.
struct Lu {
    quint8 statut;
    bool intel;
    // Tag, name, type, count, number and text of an entry. The numbers are compared exactly, which
    // works because both readings decode the same stored bytes and do no differing arithmetic.
    std::vector<std::tuple<qint32, QString, qint32, qint32, double, QString>> entrees;
    // Compares the members in turn. As the entries are a vector, their order and number must agree
    // as well as their contents.
    bool operator==(const Lu&) const = default;
};

// Copies everything out, so the result stays usable after the clsEXIF object is gone. The
// arguments of emplace_back must follow the tuple's order: DataType and Count are both integers,
// and the compiler would accept them swapped.
Lu LectureDe(const clsEXIF& exif) {
    Lu lu{exif.ReadStatus(), exif.IntelByteAlignment(), {}};
    for (const ExifEntry& e : exif.Entries())
        lu.entrees.emplace_back(e.TagID, e.TagName, e.DataType, e.Count, e.Number, e.Text);
    return lu;
}

// A camera's block: texts, numbers, rationals and undefined values, in IFD0 and the sub-IFD.
ConstructeurExif Appareil(Ordre ordre) {
    // Mixes values that fit in an entry's four-byte field, such as the orientation 6 or "0230",
    // with values stored elsewhere through an offset, up to 600 bytes. A container that shifts the
    // offsets wrongly would then show in the entries. The three dates all differ, so the text
    // 07:55:00 can only come from 0x9003.
    ConstructeurExif b(ordre);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi")
        .ascii(Ifd::Zero, 0x0110, "Modele 3000")
        .court(Ifd::Zero, 0x0112, 6)
        .rationnel(Ifd::Zero, 0x011A, 72, 1)
        .ascii(Ifd::Zero, 0x0132, "2004:01:01 00:00:00")
        .rationnel(Ifd::Exif, 0x829A, 1, 250)
        .rationnel(Ifd::Exif, 0x829D, 28, 10)
        .entree(Ifd::Exif, 0x9000, type::Undefined, 4, "0230")
        .ascii(Ifd::Exif, 0x9003, "2003:11:29 07:55:00")
        .ascii(Ifd::Exif, 0x9004, "2003:11:29 08:00:00")
        .entree(Ifd::Exif, 0x9101, type::Undefined, 4, QByteArray("\x01\x02\x03\x00", 4))
        .rationnelSigne(Ifd::Exif, 0x9204, -1, 3)
        .entree(Ifd::Exif, 0x927C, type::Undefined, 600, QByteArray(600, 'n'));
    return b;
}

struct CasConteneur {
    EnveloppeConteneur enveloppe;
    Ordre ordre;
};

void PrintTo(const CasConteneur& cas, std::ostream* sortie) {
    *sortie << cas.enveloppe.nom << (cas.ordre == Ordre::Intel ? "Intel" : "Motorola");
}

// Pairs each envelope with both byte orders. A new envelope added to EnveloppesConteneurs() is
// thus tested twice with no change here.
std::vector<CasConteneur> Conteneurs() {
    std::vector<CasConteneur> cas;
    for (const EnveloppeConteneur& enveloppe : EnveloppesConteneurs())
        for (Ordre ordre : {Ordre::Intel, Ordre::Motorola})
            cas.push_back({enveloppe, ordre});
    return cas;
}

class MemeBloc : public ::testing::TestWithParam<CasConteneur> {};

TEST_P(MemeBloc, GivesTheSameEntriesAsInAJpeg) {
    const ConstructeurExif exif = Appareil(GetParam().ordre);
    const Lu jpeg = LectureDe(LitOctets(JpegAvecSegment(exif.segment())));
    // The reference is checked first and stops the test if it is wrong; otherwise two readings
    // that both failed the same way would compare equal.
    ASSERT_EQ(jpeg.statut, 0);
    // The builder is given 13 values, 5 in IFD0 and 8 in the sub-IFD. The fourteenth entry is the
    // ExifOffset pointer that links the two.
    ASSERT_EQ(jpeg.entrees.size(), 14u);
    const QByteArray fichier = GetParam().enveloppe.enveloppe(exif);
    EXPECT_EQ(LectureDe(LitOctets(fichier)), jpeg);

    // From the disk, through a file opened by its path, and as the engine reads the dates.
    QTemporaryDir dossier;
    // The name ends in .jpg for every container, so a reading that trusted the extension would
    // fail here.
    const QString chemin = dossier.filePath("photo.jpg");
    ASSERT_TRUE(EcritFichier(chemin, fichier));
    clsEXIF disque(SansReglesAffichage());
    disque.setImageFile(chemin);
    EXPECT_EQ(LectureDe(disque), jpeg);
    // The dates are read by another function than the entries, so this path needs its own check:
    // the right date and also the tag it is reported to come from.
    SourceOctetsMemoire source(fichier);
    const TexteCliche date = LitTexteCliche(chemin, source, nullptr);
    EXPECT_EQ(date.texte, "2003:11:29 07:55:00");
    EXPECT_EQ(date.source, SourceDateCliche::ExifDateTimeOriginal);
}

INSTANTIATE_TEST_SUITE_P(Conteneurs, MemeBloc, ::testing::ValuesIn(Conteneurs()),
                         [](const auto& info) {
                             // The byte order must be part of the name: each envelope appears
                             // twice, and GoogleTest requires the names within a suite to be
                             // unique.
                             return std::string(info.param.enveloppe.nom) +
                                    (info.param.ordre == Ordre::Intel ? "Intel" : "Motorola");
                         });

// --- The container is told by the first bytes ---

struct CasMagique {
    const char* nom;
    QByteArray debut;
    exif::Conteneur attendu;
};

void PrintTo(const CasMagique& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class Magique : public ::testing::TestWithParam<CasMagique> {};

TEST_P(Magique, ChoosesTheContainer) {
    QByteArray debut = GetParam().debut;
    // Zeros follow the magic bytes, so that the choice rests on those bytes and not on the input
    // being too short to examine. For an ftyp case the zeros lie beyond the size that the box
    // declares.
    debut += QByteArray(64, '\0');
    EXPECT_EQ(exif::LecteurPour(debut).genre, GetParam().attendu);
}

// Jpeg is also the answer when nothing is recognised, as "Texte" shows, so the choice always
// yields a reader for these inputs. Starts that contain a zero byte need an explicit length:
// without it "II*\0" would end after three bytes. In the JPEG XL case the first four bytes, 0x0C,
// are the box's own size, 12, which is the whole array.
INSTANTIATE_TEST_SUITE_P(
    Debuts, Magique,
    ::testing::Values(CasMagique{"Jpeg", "\xFF\xD8\xFF\xE1", exif::Conteneur::Jpeg},
                      CasMagique{"TiffIntel", QByteArray("II*\0", 4), exif::Conteneur::Tiff},
                      CasMagique{"TiffMotorola", QByteArray("MM\0*", 4), exif::Conteneur::Tiff},
                      CasMagique{"OrfIIRO", "IIRO", exif::Conteneur::Tiff},
                      CasMagique{"OrfIIRS", "IIRS", exif::Conteneur::Tiff},
                      CasMagique{"OrfMMOR", "MMOR", exif::Conteneur::Tiff},
                      CasMagique{"Rw2", QByteArray("IIU\0", 4), exif::Conteneur::Tiff},
                      // A TIFF header with another number is no TIFF: read as a JPEG is.
                      CasMagique{"TiffAutreNombre", QByteArray("II+\0", 4), exif::Conteneur::Jpeg},
                      CasMagique{"Texte", "Bonjour", exif::Conteneur::Jpeg},
                      CasMagique{"Heic", Ftyp("heic", {"mif1"}), exif::Conteneur::Heif},
                      CasMagique{"Avif", Ftyp("avif", {"mif1"}), exif::Conteneur::Heif},
                      CasMagique{"Cr3", Ftyp("crx ", {"isom"}), exif::Conteneur::Cr3},
                      CasMagique{"JpegXl", QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12),
                                 exif::Conteneur::JpegXl},
                      CasMagique{"Mov", Ftyp("qt  "), exif::Conteneur::Film},
                      CasMagique{"Mp4", Ftyp("isom", {"mp41"}), exif::Conteneur::Film},
                      CasMagique{"MovSansFtyp", Boite("wide", {}), exif::Conteneur::Film}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Conteneur, ATiffNamedJpgIsReadAsATiff) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("IMG_0001.JPG");
    ASSERT_TRUE(EcritFichier(chemin, FichierTiff(Appareil(Ordre::Motorola))));
    clsEXIF exif(SansReglesAffichage());
    exif.setImageFile(chemin);
    EXPECT_EQ(exif.Container(), exif::Conteneur::Tiff);
    EXPECT_EQ(exif.ReadStatus(), 0);
    // Intel order is the other possible answer, so a Motorola file shows that the flag was really
    // taken from this header.
    EXPECT_FALSE(exif.IntelByteAlignment());
}

// --- A TIFF structure spread over the file ---

// Reads counted, as the file system's source would be asked.
class SourceComptee final : public SourceOctets {
public:
    explicit SourceComptee(QByteArray octets) : memoire_(std::move(octets)) {}
    qint64 taille() const override { return memoire_.taille(); }
    QByteArray lit(qint64 position, qsizetype nombre) override {
        QByteArray lus = memoire_.lit(position, nombre);
        // Counts each call, including one that returns nothing, while the octets below add up what
        // was delivered and not what was asked for. A request reaching past the end therefore adds
        // only the bytes that exist.
        ++lectures;
        octets += lus.size();
        return lus;
    }
    int lectures = 0;
    qint64 octets = 0;

private:
    SourceOctetsMemoire memoire_;
};

TEST(TiffEtale, IfdsPastMegabytesOfPixelsAreReadByPosition) {
    ConstructeurExif exif = Appareil(Ordre::Intel);
    // Moves IFD0 three million bytes into the file, out of reach of a reading that only takes the
    // beginning.
    exif.pixelsAvantIfd0(3'000'000);
    const QByteArray fichier = FichierTiff(exif);
    SourceComptee source(fichier);
    const TexteCliche date = LitTexteCliche("photo.tif", source, nullptr);
    EXPECT_EQ(date.texte, "2003:11:29 07:55:00");
    // The first bytes, then IFD0 with what follows it; never the pixels.
    EXPECT_LE(source.lectures, 3);
    // The limit is 13,288 bytes, against more than 3,000,000 in the file, so a reading that ran
    // through the pixels could not pass.
    EXPECT_LT(source.octets, 3 * 4096 + 1000);
    // The same texts as the structure without pixels (the offsets differ).
    const auto textes = [](const clsEXIF& exif) {
        std::vector<std::pair<qint32, QString>> liste;
        for (const ExifEntry& e : exif.Entries())
            if (e.TagID != TagExifOffset)
                liste.emplace_back(e.TagID, e.Text);
        return liste;
    };
    const clsEXIF complet = LitOctets(fichier);
    EXPECT_EQ(complet.ReadStatus(), 0);
    const clsEXIF sansPixels = LitOctets(FichierTiff(Appareil(Ordre::Intel)));
    // The 14 entries less ExifOffset. Checking the count first keeps two empty lists from passing
    // as equal.
    ASSERT_EQ(textes(complet).size(), 13u);
    EXPECT_EQ(textes(complet), textes(sansPixels));
}

TEST(TiffEtale, AShotDateInIfd0IsReadWhenTheFileHasNoExifSubIfd) {
    ConstructeurExif exif(Ordre::Motorola);
    // DateTimeOriginal belongs in the Exif sub-IFD. Here it stands in IFD0 and must still be
    // found, and be reported under the same source as usual.
    exif.ascii(Ifd::Zero, 0x010F, "Scanner").ascii(Ifd::Zero, 0x9003, "2002:07:28 21:23:22");
    SourceOctetsMemoire source(FichierTiff(exif));
    const TexteCliche date = LitTexteCliche("scan.tif", source, nullptr);
    EXPECT_EQ(date.texte, "2002:07:28 21:23:22");
    EXPECT_EQ(date.source, SourceDateCliche::ExifDateTimeOriginal);
}

// The values' bound counts every entry, decoded or not: reading one tag answers as the full
// reading, also where the bound cuts the values.
TEST(TiffEtale, ATagAloneAnswersAsTheFullReadingPastTheValuesBound) {
    ConstructeurExif exif(Ordre::Intel);
    const QByteArray texte(70000, 't');
    // Each text of 70,000 bytes is cut to 65,536, so the 70 texts come to 4,587,520 bytes. That is
    // enough to exhaust the bound before the date in the sub-IFD, as the last lines of the test
    // confirm.
    for (int i = 0; i < 70; ++i)
        exif.ascii(Ifd::Zero, quint16(0x1000 + i), texte);
    exif.ascii(Ifd::Exif, 0x9003, "2003:11:29 07:55:00");
    const QByteArray fichier = FichierTiff(exif);
    const clsEXIF complet = LitOctets(fichier);
    ASSERT_EQ(complet.ReadStatus(), 0);
    // The first text, the 63rd, the 64th, the 70th and then the date: tags well before the cut,
    // close to it and after it.
    for (qint32 tag : {0x1000, 0x103E, 0x103F, 0x1045, 0x9003}) {
        QString attendu, obtenu;
        complet.MetaInfo(tag, attendu);
        // A new object for each tag, so that nothing from an earlier reading can supply the
        // answer.
        clsEXIF seul(SansReglesAffichage());
        seul.MetaInfoSeul("photo.tif", fichier, tag, obtenu);
        EXPECT_EQ(obtenu, attendu) << tag;
    }
    QString premier, dernier;
    complet.MetaInfo(0x1000, premier);
    complet.MetaInfo(0x9003, dernier);
    EXPECT_EQ(premier.size(), 65536); // cut at ValeurMax
    // An empty text, not the "?" of a tag that is missing.
    EXPECT_TRUE(dernier.isEmpty());   // past the values' bound
}

struct CasBorne {
    const char* nom;
    // A function and not the bytes themselves, so that a large file is built when its test runs
    // and not when the suite is registered.
    std::function<QByteArray()> fichier;
    quint8 statut;
};

void PrintTo(const CasBorne& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

// Writes the offset with its lowest byte first, as Intel order wants: 1,000,000, or 0x0F4240,
// becomes 40 42 0F 00. The header takes eight bytes, so an offset of 8 designates the first byte
// of suite.
QByteArray TiffIntel(quint32 offsetIfd0, const QByteArray& suite) {
    QByteArray octets("II*\0", 4);
    for (int i = 0; i < 4; ++i)
        octets += char(offsetIfd0 >> (8 * i));
    return octets + suite;
}

class Bornes : public ::testing::TestWithParam<CasBorne> {};

TEST_P(Bornes, StayWithinTheFileAndTheBounds) {
    SourceComptee source(GetParam().fichier());
    clsEXIF exif(SansReglesAffichage());
    exif.setImageSource("borne.tif", source);
    EXPECT_EQ(exif.ReadStatus(), GetParam().statut);
    // 6 << 20 is 6,291,456 bytes. The limit applies whatever sizes the entries announce, and to
    // successful readings as well as failed ones.
    EXPECT_LE(source.octets, 6 << 20);
    // The list's text is not compared; the call makes sure that it can be produced after a failed
    // or shortened reading.
    exif.ListInfo();
}

// 0x80000000 would turn negative in a signed 32-bit number. HeaderCut is exactly eight bytes with
// an offset of 8, so IFD0 would begin at the end of the file, where even its entry count is
// absent. In CountPastTheEnd the entries would need 65,535 × 12 = 786,420 bytes, and 40 are there.
// HugeValues ends with status 0: its directory is complete, and values that are merely too long
// are shortened without failing the reading.
INSTANTIATE_TEST_SUITE_P(
    Cas, Bornes,
    ::testing::Values(
        CasBorne{"Ifd0PastTheEnd", [] { return TiffIntel(1'000'000, {}); }, 2},
        CasBorne{"Ifd0OffsetAbove2To31", [] { return TiffIntel(0x80000000u, {}); }, 2},
        CasBorne{"HeaderCut", [] { return QByteArray("II*\0\x08", 5) + QByteArray(3, '\0'); }, 2},
        // 65,535 entries announced, a few bytes there.
        CasBorne{"CountPastTheEnd",
                 [] { return TiffIntel(8, QByteArray("\xFF\xFF", 2) + QByteArray(40, '\0')); }, 2},
        // 30,000 entries of one ASCII value of 2 GB - 1 each: cut to what the bounds allow.
        CasBorne{"HugeValues",
                 [] {
                     ConstructeurExif b(Ordre::Intel);
                     for (int i = 0; i < 30000; ++i)
                         b.entreeChamp(Ifd::Zero, 0x010E, type::Ascii, 0x7FFFFFFF, 8);
                     return FichierTiff(b);
                 },
                 0}),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra::test
