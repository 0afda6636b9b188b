// SPDX-License-Identifier: GPL-3.0-or-later
// The reading past the first 4096 bytes: the whole Exif segment of a JPEG file, wherever its
// markers put it, and the bounds of the marker walk; and, for every reading that the first 4096
// bytes answer without running into their end, the same answer as those bytes alone give.

#include "common/exif_corpus.h"
#include "exif_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace kalvimbra::test {
namespace {

const QByteArray kDate = "2003:11:29 07:55:00";

QString TexteDe(const clsEXIF& exif, qint32 tag) {
    QString texte;
    exif.MetaInfo(tag, texte);
    return texte;
}

ConstructeurExif Appareil(Ordre ordre = Ordre::Intel) {
    ConstructeurExif b(ordre);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi").ascii(Ifd::Exif, 0x9004, kDate);
    return b;
}

QByteArray Commentaires(int nombre, qsizetype taille) {
    QByteArray octets;
    for (int i = 0; i < nombre; ++i)
        octets += SegmentJpeg(0xFE, QByteArray(taille, 'c'));
    return octets;
}

// The file's start, `avant` (whole segments) inserted after SOI, then the Exif segment.
QByteArray JpegApres(const QByteArray& avant, const QByteArray& segment = Appareil().segment()) {
    return JpegAvecSegments({avant, segment});
}

struct CasLoin {
    const char* nom;
    std::function<QByteArray()> fichier;
    quint8 statut;
    QString date; // what MetaInfo(0x9004) gives
};

void PrintTo(const CasLoin& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

// The largest comment segments: 65,537 bytes each with their marker.
QByteArray GrandsCommentaires(int nombre) {
    return Commentaires(nombre, 65533);
}

const CasLoin casLoin[] = {
    {"ExifAfterApp13Of10KB", [] { return JpegExifApresApp13(kDate); }, 0, kDate},
    {"ExifAfterApp13BigEndian", [] { return JpegExifApresApp13(kDate, Ordre::Motorola); }, 0,
     kDate},
    {"SubIfdBehindMakerNoteOf20KB", [] { return JpegSousIfdApresMakerNote(kDate); }, 0, kDate},
    {"DateBehindMakerNoteOf20KB", [] { return JpegDateApresMakerNote(kDate); }, 0, kDate},
    {"DateBehindMakerNoteBigEndian", [] { return JpegDateApresMakerNote(kDate, Ordre::Motorola); },
     0, kDate},
    {"ExifAtPosition4092",
     [] { return JpegAvecSegment(Appareil().segment(), 4092 - PositionExifDansJpeg(1) + 1); }, 0,
     kDate},
    {"ExifAtPosition4091HeaderStraddling",
     [] { return JpegAvecSegment(Appareil().segment(), 4091 - PositionExifDansJpeg(1) + 1); }, 0,
     kDate},
    {"ExifAfterXmpApp1",
     [] {
         return JpegApres(SegmentJpeg(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
                                                QByteArray(6000, 'x')));
     },
     0, kDate},
    {"ExifAfterIccApp2AndApp6To9",
     [] {
         QByteArray avant = SegmentJpeg(0xE2, "ICC_PROFILE" + QByteArray(3000, 'i'));
         for (quint8 marqueur = 0xE6; marqueur <= 0xE9; ++marqueur)
             avant += SegmentJpeg(marqueur, QByteArray(400, 'a'));
         return JpegApres(avant);
     },
     0, kDate},
    // The walk: 4095 segments then the Exif segment (the 4096th looked at), or 4096 before it.
    // It used to stop after 64 segments and before 1 MiB, where real files with large ICC
    // profiles or Photoshop blocks keep their Exif segment.
    {"ExifIsThe64thSegment", [] { return JpegApres(Commentaires(63, 100)); }, 0, kDate},
    {"ExifIsThe65thSegment", [] { return JpegApres(Commentaires(64, 100)); }, 0, kDate},
    {"ExifIsThe4096thSegment", [] { return JpegApres(Commentaires(4095, 10)); }, 0, kDate},
    {"ExifIsThe4097thSegment", [] { return JpegApres(Commentaires(4096, 10)); }, 1, "?"},
    // 15 segments of 65,537 bytes: the Exif segment starts at byte 983,057; 16: past 1 MiB.
    {"ExifStartsBefore1MiB", [] { return JpegApres(GrandsCommentaires(15)); }, 0, kDate},
    {"ExifStartsPast1MiB", [] { return JpegApres(GrandsCommentaires(16)); }, 0, kDate},
    {"WalkStopsAtStartOfScan",
     [] { return JpegApres(Commentaires(1, 5000) + QByteArray("\xFF\xDA\x00\x08", 4)); }, 1, "?"},
    {"WalkStopsAtEndOfImage",
     [] { return JpegApres(Commentaires(1, 5000) + QByteArray("\xFF\xD9", 2)); }, 1, "?"},
    {"WalkStopsAtByteThatIsNoMarker",
     [] { return JpegApres(Commentaires(1, 5000) + QByteArray(10, '\0')); }, 1, "?"},
    {"WalkStopsAtFillByte", [] { return JpegApres(Commentaires(1, 5000) + QByteArray("\xFF", 1)); },
     1, "?"},
    {"WalkStopsAtLengthBelow2",
     [] { return JpegApres(SegmentJpeg(0xFE, QByteArray(5000, 'c'), 1)); }, 1, "?"},
    {"WalkStopsAtLengthZero", [] { return JpegApres(SegmentJpeg(0xFE, QByteArray(5000, 'c'), 0)); },
     1, "?"},
    {"WalkLengthRunsPastEndOfFile",
     [] { return JpegAvecSegments({SegmentJpeg(0xFE, QByteArray(5000, 'c'), 60000)}); }, 1, "?"},
    {"ChainNeverReachesExif", [] { return JpegAvecSegments({Commentaires(30, 500)}); }, 1, "?"},
    // The Exif segment's own length field lies.
    {"App1LengthPastEndOfFileCutsTheSubIfd",
     [] { return JpegSousIfdApresMakerNote(kDate).first(20 * 1024); }, 2, "?"},
    {"App1LengthPastEndOfFileDateInside",
     [] {
         QByteArray segment = Appareil().segment();
         segment[2] = char(0xFF); // 65,535 bytes said, far fewer there
         segment[3] = char(0xFF);
         return JpegAvecSegment(segment, 4000);
     },
     0, kDate},
    {"App1LengthBelow2ReadAsBefore",
     [] {
         QByteArray fichier = JpegDateApresMakerNote(kDate);
         fichier[4] = 0;
         fichier[5] = 1;
         return fichier;
     },
     0, ""},
    {"App1LengthEndingInWindowReadAsBefore",
     [] {
         QByteArray fichier = JpegDateApresMakerNote(kDate);
         fichier[4] = char(0x0F); // 4,000 bytes
         fichier[5] = char(0xA0);
         return fichier;
     },
     0, ""},
    // Read as before: not a JPEG, or an "Exif" that does not begin an APP1 segment.
    {"NotAJpeg", [] { return QByteArray(5000, ' ') + Appareil().bloc(); }, 1, "?"},
    {"BareBlockDatePastWindow",
     [] {
         ConstructeurExif c(Ordre::Intel);
         c.ascii(Ifd::Zero, 0x010F, "Kalvi")
             .entree(Ifd::Exif, 0x927C, type::Undefined, 20000, QByteArray(20000, 'm'))
             .ascii(Ifd::Exif, 0x9004, kDate);
         return c.bloc();
     },
     0, ""},
    {"ExifInsideACommentBeforeTheRealOne",
     [] { return JpegApres(SegmentJpeg(0xFE, QByteArray("Exif\0\0", 6) + QByteArray(5000, 'c'))); },
     2, "?"},
};

class LectureLoin : public ::testing::TestWithParam<CasLoin> {};

TEST_P(LectureLoin, StatusAndShotDate) {
    const QByteArray fichier = GetParam().fichier();
    const clsEXIF exif = LitOctets(fichier);
    EXPECT_EQ(exif.ReadStatus(), GetParam().statut);
    EXPECT_EQ(TexteDe(exif, 0x9004), GetParam().date);
    // The reading of the shot date alone answers alike.
    clsEXIF seul(SansReglesAffichage());
    QString date;
    seul.MetaInfoSeul(QStringLiteral("photo.jpg"), fichier, 0x9004, date);
    EXPECT_EQ(seul.ReadStatus(), GetParam().statut);
    EXPECT_EQ(date, GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(Cas, LectureLoin, ::testing::ValuesIn(casLoin),
                         [](const auto& info) { return std::string(info.param.nom); });

// --- What is read ---

// The first bytes of a file in memory, counting what is asked.
struct DebutCompte {
    QByteArray fichier;
    std::vector<qint64> demandes;
    QByteArray operator()(qint64 n) {
        demandes.push_back(n);
        return fichier.first(std::min<qint64>(n, fichier.size()));
    }
};

struct CasLectures {
    const char* nom;
    std::function<QByteArray()> fichier;
    std::vector<qint64> demandes; // the sizes asked beyond the first 4096 bytes
};

void PrintTo(const CasLectures& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

qint64 FinSegmentExif(const QByteArray& fichier) {
    const qsizetype exif = fichier.indexOf(QByteArray("Exif\0", 5));
    return exif - 2 + (qint64(quint8(fichier[exif - 2])) << 8 | quint8(fichier[exif - 1]));
}

const CasLectures casLectures[] = {
    {"InsideTheWindowNothingMore", [] { return JpegAvecSegment(Appareil().segment()); }, {}},
    {"NoExifSmallJpegNothingMore", [] { return JpegSansExif(); }, {}},
    {"DateBehindMakerNoteTheRestOfItsSegment",
     [] { return JpegDateApresMakerNote(kDate); },
     {FinSegmentExif(JpegDateApresMakerNote(kDate))}},
    // The walk reads each header by position; through a reader of the file's start (the fuzz
    // target's, and this test's) a read past the longest start read yet asks for twice that, or
    // for what it needs when more: the header past the 10 KB APP13, then the Exif segment.
    {"ExifAfterApp13", [] { return JpegExifApresApp13(kDate); }, {10269, 20538}},
    {"BigCommentsGrowTwofoldToTheExifPast1MiB",
     [] { return JpegApres(GrandsCommentaires(16)); },
     {2 + 65537 + 9, 2 * (2 + 65537 + 9), 4 * (2 + 65537 + 9), 8 * (2 + 65537 + 9),
      16 * (2 + 65537 + 9)}},
};

class LecturesAuDela : public ::testing::TestWithParam<CasLectures> {};

TEST_P(LecturesAuDela, AsksOnlyWhatItNeeds) {
    DebutCompte debut{GetParam().fichier(), {}};
    clsEXIF exif(SansReglesAffichage());
    exif.ReadTags(QStringLiteral("photo.jpg"), debut.fichier.left(4096),
                  [&debut](qint64 n) { return debut(n); }, {0x9004, 0x9003});
    EXPECT_EQ(debut.demandes, GetParam().demandes);
}

INSTANTIATE_TEST_SUITE_P(Cas, LecturesAuDela, ::testing::ValuesIn(casLectures),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(LectureAuDela, FromTheDiskAsFromMemory) {
    QTemporaryDir dossier;
    for (const Graine& graine : GrainesAuDelaDeLaFenetre()) {
        const QString chemin = dossier.filePath(graine.nom + ".jpg");
        ASSERT_TRUE(EcritFichier(chemin, graine.octets));
        clsEXIF exif(SansReglesAffichage());
        exif.setImageFile(chemin);
        const clsEXIF memoire = LitOctets(graine.octets);
        EXPECT_EQ(exif.ReadStatus(), graine.statut) << graine.nom.toStdString();
        EXPECT_EQ(exif.ListInfo(), memoire.ListInfo()) << graine.nom.toStdString();
    }
}

TEST(LectureAuDela, ListInfoShowsTheValuesOfTheWholeSegment) {
    const clsEXIF exif = LitOctets(JpegSousIfdApresMakerNote(kDate));
    ASSERT_EQ(exif.ReadStatus(), 0);
    const ExifEntry* note = EntreeDe(exif, 0x927C);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Count, 20 * 1024);
    EXPECT_TRUE(exif.ListInfo().endsWith("DateTimeDigitized: 2003:11:29 07:55:00\r\n"));
}

// --- Readings that the first 4096 bytes answer: exactly as those bytes alone ---

struct Reading {
    quint8 statut;
    bool intel;
    std::vector<std::tuple<qint32, QString, qint32, qint32, double, QString>> entrees;
    bool operator==(const Reading&) const = default;
};

Reading Lecture(const clsEXIF& exif) {
    Reading lecture{exif.ReadStatus(), exif.IntelByteAlignment(), {}};
    for (const ExifEntry& e : exif.Entries())
        lecture.entrees.emplace_back(e.TagID, e.TagName, e.DataType, e.Count, e.Number, e.Text);
    return lecture;
}

// Bytes past the window that a reading would find if it looked there: another Exif segment with
// another date, and 60 KB more.
QByteArray SuiteTrompeuse() {
    ConstructeurExif autre(Ordre::Intel);
    autre.ascii(Ifd::Exif, 0x9004, "1999:01:01 00:00:00");
    return autre.segment() + QByteArray(60000, 'z');
}

struct CasFenetre {
    std::string nom;
    QByteArray fichier; // its first 4096 bytes answer without running into their end
};

void PrintTo(const CasFenetre& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

std::vector<CasFenetre> CasDansLaFenetre() {
    std::vector<CasFenetre> cas;
    for (const Graine& graine : Graines()) {
        QByteArray fichier = graine.octets;
        fichier.insert(std::min<qsizetype>(fichier.size(), 4096), SuiteTrompeuse());
        cas.push_back({graine.nom.toStdString(), fichier});
        if (graine.octets.startsWith("\xFF\xD8") && graine.octets.size() < 4096) {
            // The Exif segment's length field says it runs past the window.
            QByteArray longue = fichier;
            const qsizetype exif = longue.indexOf(QByteArray("Exif\0", 5));
            if (exif >= 4) {
                longue[exif - 2] = char(0xFF);
                longue[exif - 1] = char(0xF0);
                cas.push_back({graine.nom.toStdString() + "_length_past_window", longue});
            }
        }
    }
    // A JPEG whose block ends before a large segment that follows it.
    cas.push_back(
        {"jpeg_then_app13_of_30KB",
         JpegAvecSegments({Appareil().segment(), SegmentJpeg(0xED, QByteArray(30000, 'p'))})});
    return cas;
}

class DansLaFenetre : public ::testing::TestWithParam<CasFenetre> {};

TEST_P(DansLaFenetre, SameStatusEntriesAndTextsAsTheFirst4096BytesAlone) {
    const QByteArray& fichier = GetParam().fichier;
    ASSERT_GT(fichier.size(), 4096);
    const Reading fenetre = Lecture(LitOctets(fichier.first(4096)));
    EXPECT_EQ(Lecture(LitOctets(fichier)), fenetre);
    // The engine's reading: the first 4096 bytes, then the file on demand.
    DebutCompte debut{fichier, {}};
    clsEXIF exif(SansReglesAffichage());
    exif.ReadTags(QStringLiteral("photo.jpg"), fichier.first(4096),
                  [&debut](qint64 n) { return debut(n); }, {0x9004, 0x9003});
    EXPECT_TRUE(debut.demandes.empty());
    EXPECT_EQ(exif.ReadStatus(), fenetre.statut);
    QString attendue;
    LitOctets(fichier.first(4096)).MetaInfo(0x9004, attendue);
    EXPECT_EQ(TexteDe(exif, 0x9004), attendue);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DansLaFenetre, ::testing::ValuesIn(CasDansLaFenetre()),
                         [](const auto& info) { return info.param.nom; });

} // namespace
} // namespace kalvimbra::test
