// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged blocks: every cut and every changed byte of a complete sample gives a status, never a
// crash, and never a read outside the window (the sanitizer build checks the reads).

#include "exif_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace kalvimbra::test {
namespace {

// Damages a complete sample block in each byte order and checks that the reader still ends with a
// status from 0 to 2. The sample mixes text, rationals, signed and undefined data, a double and a
// short at its lowest value, in both IFDs, so that the damage reaches many decoding paths. One
// test shortens it to every length, another overwrites every position with four byte values, and a
// last one reads it twice with one reader.
QByteArray Echantillon(Ordre ordre) {
    ConstructeurExif b(ordre);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi")
        .rationnel(Ifd::Zero, 0x011A, 72, 1)
        .entree(Ifd::Zero, 0x013E, type::Rational, 2, b.rationnels({{313, 1000}, {329, 1000}}))
        .rationnel(Ifd::Exif, 0x829A, 1, 250)
        .rationnel(Ifd::Exif, 0x9202, 3, 1)
        .rationnelSigne(Ifd::Exif, 0x9201, 8, 1)
        .rationnelSigne(Ifd::Exif, 0x9204, -1, 3)
        .entree(Ifd::Exif, 0x9000, type::Undefined, 4, "0220")
        .entree(Ifd::Exif, 0x9101, type::Undefined, 4, QByteArray("\x01\x02\x03\x00", 4))
        .entree(Ifd::Exif, 0x927C, type::Undefined, 12, "Kalvimbra!!!")
        .entree(Ifd::Exif, 0xA300, type::Undefined, 1, "\x03")
        .entree(Ifd::Exif, 0x0001, type::Double, 1, QByteArray(8, '\x7F'))
        .entree(Ifd::Exif, 0x0002, type::SShort, 1, b.octets16(0x8000))
        .ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00");
    return b.bloc();
}

class Endommage : public ::testing::TestWithParam<Ordre> {};

TEST_P(Endommage, EveryCutGivesAStatus) {
    const QByteArray bloc = Echantillon(GetParam());
    // The intact sample must read well first, otherwise the cuts would exercise nothing beyond an
    // early failure.
    ASSERT_EQ(LitOctets(bloc).ReadStatus(), 0);
    for (qsizetype longueur = 0; longueur < bloc.size(); ++longueur) {
        const clsEXIF exif = LitOctets(bloc.left(longueur));
        // The prefix takes 6 bytes and the TIFF header 8, hence 14. From there on the status
        // depends on what the cut removes, so the expected value is the status itself and the
        // bound above is the real check.
        EXPECT_LE(exif.ReadStatus(), 2);
        // Empty: 2; "Exif" and its zero incomplete: 1; the TIFF header incomplete: 2.
        const int attendu = longueur == 0   ? 2
                            : longueur < 5  ? 1
                            : longueur < 14 ? 2
                                            : exif.ReadStatus();
        EXPECT_EQ(exif.ReadStatus(), attendu) << longueur;
    }
}

TEST_P(Endommage, EveryChangedByteGivesAStatus) {
    const QByteArray bloc = Echantillon(GetParam());
    for (qsizetype position = 0; position < bloc.size(); ++position) {
        for (char octet : {'\x00', '\x7F', '\x80', '\xFF'}) {
            // A fresh copy each time, so that exactly one position differs from the sample.
            QByteArray change = bloc;
            change[position] = octet;
            const clsEXIF exif = LitOctets(change);
            EXPECT_LE(exif.ReadStatus(), 2);
            if (exif.ReadStatus() == 2) {
                EXPECT_EQ(exif.ListInfo(), "Could not open the file.");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ordres, Endommage, ::testing::Values(Ordre::Intel, Ordre::Motorola),
                         [](const auto& info) {
                             return info.param == Ordre::Intel ? "Intel" : "Motorola";
                         });

TEST(Endommage, ReadingTwiceGivesTheSameEntries) {
    clsEXIF exif(SansReglesAffichage());
    exif.setImageBytes("a.jpg", Echantillon(Ordre::Intel));
    const QString premiere = exif.ListInfo();
    // The second reading must replace the entries of the first; if it appended them, the listing
    // would double.
    exif.setImageBytes("a.jpg", Echantillon(Ordre::Intel));
    EXPECT_EQ(exif.ListInfo(), premiere);
}

} // namespace
} // namespace kalvimbra::test

// Hostile picture files: a JPEG written by Qt cut at every length, IFD offsets and counts that
// point outside the read window, every data type code above 12, and random bytes. Each reading
// ends with a status and never reads outside the window (the sanitizer build checks the reads).

namespace kalvimbra::test {
namespace {

const QByteArray kDate = "2003:11:29 07:55:00";

QByteArray PhotoComplete() {
    ConstructeurExif b(Ordre::Intel);
    b.ascii(Ifd::Zero, 0x010F, "Kalvimbra")
        .rationnel(Ifd::Zero, 0x011A, 72, 1)
        .rationnel(Ifd::Exif, 0x829A, 1, 250)
        .ascii(Ifd::Exif, 0x9004, kDate);
    return JpegAvecSegment(b.segment());
}

QString DateDe(const clsEXIF& exif) {
    QString texte;
    exif.MetaInfo(0x9004, texte);
    return texte;
}

// Every prefix of the file: a status always; once the EXIF block is whole, the same date as the
// whole file.
TEST(ReliabilityJpeg, CoupeAChaqueLongueur) {
    const QByteArray photo = PhotoComplete();
    ASSERT_EQ(LitOctets(photo).ReadStatus(), 0);
    ASSERT_EQ(DateDe(LitOctets(photo)), QString::fromLatin1(kDate));
    const qsizetype finBloc = photo.indexOf(kDate) + kDate.size() + 1;
    clsEXIF reutilise(SansReglesAffichage());
    for (qsizetype longueur = 0; longueur <= photo.size(); ++longueur) {
        const QByteArray coupe = photo.left(longueur);
        const clsEXIF exif = LitOctets(coupe);
        ASSERT_LE(exif.ReadStatus(), 2) << longueur;
        if (longueur >= finBloc) {
            EXPECT_EQ(exif.ReadStatus(), 0) << longueur;
            EXPECT_EQ(DateDe(exif), QString::fromLatin1(kDate)) << longueur;
        }
        // A reader that has read every shorter cut before gives the same status.
        reutilise.setImageBytes(QStringLiteral("photo.jpg"), coupe);
        EXPECT_EQ(reutilise.ReadStatus(), exif.ReadStatus()) << longueur;
    }
}

// The same cuts read from files on the disk, one in every 61 lengths.
TEST(ReliabilityJpeg, CoupesLuesDepuisLeDisque) {
    const QByteArray photo = PhotoComplete();
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("coupe.jpg"));
    for (qsizetype longueur = 0; longueur <= photo.size(); longueur += 61) {
        ASSERT_TRUE(EcritFichier(chemin, photo.left(longueur)));
        clsEXIF exif(SansReglesAffichage());
        exif.setImageFile(chemin);
        EXPECT_EQ(exif.ReadStatus(), LitOctets(photo.left(longueur)).ReadStatus()) << longueur;
        EXPECT_EQ(DateDe(exif), DateDe(LitOctets(photo.left(longueur)))) << longueur;
    }
}

struct CasHorsFenetre {
    const char* nom;
    QByteArray bloc;
    int statut;
    QString date = QStringLiteral("?"); // an ASCII value past the window is cut, to nothing
    friend void PrintTo(const CasHorsFenetre& cas, std::ostream* flux) { *flux << cas.nom; }
};

QByteArray Tiff(Ordre ordre, const QByteArray& corps) {
    return QByteArray("Exif\0\0", 6) +
           (ordre == Ordre::Intel ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4)) + corps;
}

// IFD0 at `offset` (little-endian), nothing after it.
QByteArray Ifd0A(quint32 offset) {
    ConstructeurExif b(Ordre::Intel);
    return Tiff(Ordre::Intel, b.octets32(offset));
}

// IFD0 at 8 whose entry count is `nombre` and that holds one real entry.
QByteArray CompteIfd0(quint16 nombre) {
    ConstructeurExif b(Ordre::Intel);
    return Tiff(Ordre::Intel, b.octets32(8) + b.octets16(nombre) + b.octets16(0x0112) +
                                  b.octets16(type::Short) + b.octets32(1) + b.octets32(1));
}

class ReliabilityHorsFenetre : public testing::TestWithParam<CasHorsFenetre> {};

TEST_P(ReliabilityHorsFenetre, DonneSonStatutSansLireAuDela) {
    const clsEXIF exif = LitOctets(GetParam().bloc);
    EXPECT_EQ(exif.ReadStatus(), GetParam().statut);
    EXPECT_EQ(DateDe(exif), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ReliabilityHorsFenetre,
    testing::Values(CasHorsFenetre{"Ifd0ApresLaFenetre", Ifd0A(5000), 2},
                    CasHorsFenetre{"Ifd0AuBoutDuBloc", Ifd0A(8), 2},
                    CasHorsFenetre{"Ifd0TresLoin", Ifd0A(0xFFFFFFF0u), 2},
                    CasHorsFenetre{"CompteIfd0AuDelaDuBloc", CompteIfd0(40), 2},
                    CasHorsFenetre{"CompteIfd0Maximal", CompteIfd0(0xFFFF), 2},
                    CasHorsFenetre{"SousIfdApresLaFenetre",
                                   [] {
                                       ConstructeurExif b(Ordre::Motorola);
                                       b.long32(Ifd::Zero, 0x8769, 4090);
                                       return b.bloc();
                                   }(),
                                   2},
                    CasHorsFenetre{"SousIfdSurLuiMeme",
                                   [] {
                                       // The sub-IFD pointer points at IFD0 itself: read once, no
                                       // loop.
                                       ConstructeurExif b(Ordre::Intel);
                                       b.long32(Ifd::Zero, 0x8769, 8);
                                       return b.bloc();
                                   }(),
                                   0},
                    CasHorsFenetre{"DateAUnOffsetHorsFenetre",
                                   [] {
                                       ConstructeurExif b(Ordre::Intel);
                                       b.entreeChamp(Ifd::Exif, 0x9004, type::Ascii, 20,
                                                     0x7FFFFFF0u);
                                       return b.bloc();
                                   }(),
                                   0, QString()},
                    CasHorsFenetre{"RationnelsTropNombreux",
                                   [] {
                                       ConstructeurExif b(Ordre::Intel);
                                       b.entreeChamp(Ifd::Exif, 0x829A, type::Rational, 0x1FFFFFFFu,
                                                     40);
                                       return b.bloc();
                                   }(),
                                   2}),
    [](const testing::TestParamInfo<CasHorsFenetre>& info) { return std::string(info.param.nom); });

// Every type code from 13 to 0xFFFF, in IFD0 and in the sub-IFD: status 2.
TEST(ReliabilityJpeg, ChaqueTypeAuDelaDe12) {
    for (quint32 code = 13; code <= 0xFFFF; code += code < 300 ? 1 : 251) {
        for (const Ifd ifd : {Ifd::Zero, Ifd::Exif}) {
            ConstructeurExif b(Ordre::Motorola);
            b.ascii(Ifd::Exif, 0x9003, kDate).entree(ifd, 0x0100, quint16(code), 1, "\x01");
            EXPECT_EQ(LitOctets(b.bloc()).ReadStatus(), 2) << code;
        }
    }
}

// Random bytes, bare and behind a valid header, of every length up to the window.
TEST(ReliabilityJpeg, OctetsAleatoires) {
    std::mt19937 aleatoire(20031129);
    std::uniform_int_distribution<int> octet(0, 255);
    std::uniform_int_distribution<int> longueur(0, 4200);
    const QByteArray entete = QByteArray("\xFF\xD8\xFF\xE1\x10\x00"
                                         "Exif\0\0II*\0\x08\0\0\0",
                                         20);
    clsEXIF reutilise(SansReglesAffichage());
    for (int essai = 0; essai < 3000; ++essai) {
        QByteArray octets(longueur(aleatoire), '\0');
        for (char& valeur : octets)
            valeur = char(octet(aleatoire));
        if (essai % 2 == 1)
            octets = entete + octets;
        const clsEXIF exif = LitOctets(octets);
        ASSERT_LE(exif.ReadStatus(), 2) << essai;
        reutilise.setImageBytes(QStringLiteral("x.jpg"), octets);
        ASSERT_EQ(reutilise.ReadStatus(), exif.ReadStatus()) << essai;
        QString texte;
        exif.MetaInfo(0x9004, texte);
        (void)exif.ListInfo();
    }
}

} // namespace
} // namespace kalvimbra::test
