// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_file.h"

#include "support/ini_file.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvimbra {
using namespace Qt::StringLiterals;
namespace {

// Checks text files as lists of lines: how bytes are split and decoded, what is written to disk,
// and which paths are refused with which French reason. Two tables feed the parameterised tests,
// while the FichierTexte fixture keeps its files in a temporary folder and goes around the reader
// and the writer with QFile, so that each is judged against raw bytes. The later tests put the
// reading under a memory limit, on special files and on pipes. There the order counts: the limit
// is set in a child process only, and a pipe is filled, then closed or left open, before it is
// read.
struct CasDecoupe {
    const char* nom;
    QByteArray octets;
    QStringList lignes;
};

class Decoupe : public ::testing::TestWithParam<CasDecoupe> {};

TEST_P(Decoupe, SplitsOnEveryLineEnd) {
    EXPECT_EQ(DecoupeLignes(GetParam().octets), GetParam().lignes);
}

// A line end closes a line and opens none after it, so "a\r\n" gives one line and not two. CR LF
// counts as one end but LF CR as two, hence the empty line in the middle of "a\n\rb". The case
// with a nul byte gives its length, 3, because a plain C string would stop at "a". In the last
// case the bytes are Windows-1252: 0xC9 is É and 0x80 is €.
INSTANTIATE_TEST_SUITE_P(
    Fins, Decoupe,
    ::testing::Values(CasDecoupe{"vide", "", {}}, CasDecoupe{"une_ligne_sans_fin", "a", {"a"}},
                      CasDecoupe{"crlf_final_sans_ligne_vide", "a\r\n", {"a"}},
                      CasDecoupe{"crlf", "a\r\nb", {"a", "b"}},
                      CasDecoupe{"cr_seul", "a\rb\r", {"a", "b"}},
                      CasDecoupe{"lf_seul", "a\nb\n", {"a", "b"}},
                      CasDecoupe{"lf_puis_cr_deux_fins", "a\n\rb", {"a", "", "b"}},
                      CasDecoupe{"lignes_vides", "\r\n\r\nb\r\n", {"", "", "b"}},
                      CasDecoupe{"blancs_gardes", " a\t \r\n", {" a\t "}},
                      CasDecoupe{"octet_nul_garde", QByteArray("a\0b", 3), {QString(u"a\0b"_s)}},
                      CasDecoupe{"windows1252", "\xC9t\xE9\r\n\x80", {u"Été"_s, u"€"_s}}),
    [](const auto& info) { return std::string(info.param.nom); });

class FichierTexte : public ::testing::Test {
protected:
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
    // An ASSERT that fails here leaves this helper only, and the calling test goes on with the
    // failure recorded. The QFile closes as the helper returns, so the bytes are on the file
    // before the test reads it.
    void ecritOctets(const QString& nom, const QByteArray& octets) const {
        QFile fichier(chemin(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        ASSERT_EQ(fichier.write(octets), octets.size());
    }
    // A file that cannot be opened also comes back as empty bytes, so compare the result with
    // content that is not empty.
    QByteArray litOctets(const QString& nom) const {
        QFile fichier(chemin(nom));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }
    QTemporaryDir dossier;
};

TEST_F(FichierTexte, WritesWindows1252WithCrLf) {
    ASSERT_TRUE(
        EcritFichierTexte(CheminNatif::depuisTexte(chemin("a.dat")), {u"Été"_s, "", u"€ ł"_s}));
    // The empty line is a CR LF alone, the euro sign becomes the byte 0x80, and ł, which
    // Windows-1252 does not have, becomes a question mark without making the writing fail.
    EXPECT_EQ(litOctets("a.dat"), QByteArray("\xC9t\xE9\r\n\r\n\x80 ?\r\n"));
}

TEST_F(FichierTexte, ReadsBackWhatWasWritten) {
    // The tab, the empty line and the blanks around "b" would be lost if either way trimmed or
    // skipped anything.
    const QStringList lignes = {u"Modèle\tà"_s, "", " b "};
    ASSERT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(chemin("a.dat")), lignes));
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(chemin("a.dat")));
    EXPECT_TRUE(lecture.ok);
    EXPECT_EQ(lecture.lignes, lignes);
}

TEST_F(FichierTexte, ReplacesALongerFile) {
    // The new content takes 3 bytes; written over the old file without cutting it, it would leave
    // 997 x behind.
    ecritOctets("a.dat", QByteArray(1000, 'x'));
    ASSERT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(chemin("a.dat")), {"b"}));
    EXPECT_EQ(litOctets("a.dat"), QByteArray("b\r\n"));
}

TEST_F(FichierTexte, EmptyFileHasNoLine) {
    ecritOctets("vide.dat", "");
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(chemin("vide.dat")));
    // An empty file is a success with no line; ok is what tells it from a missing file, which has
    // no line either.
    EXPECT_TRUE(lecture.ok);
    EXPECT_TRUE(lecture.lignes.isEmpty());
}

TEST_F(FichierTexte, MissingFileIsAnErrorWithAFrenchMessage) {
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(chemin("absent.dat")));
    EXPECT_FALSE(lecture.ok);
    EXPECT_TRUE(lecture.lignes.isEmpty());
    EXPECT_EQ(lecture.erreur,
              QStringLiteral("Impossible de lire le fichier %1 : fichier introuvable")
                  .arg(chemin("absent.dat")));
}

TEST_F(FichierTexte, FolderIsAnError) {
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(dossier.path()));
    EXPECT_FALSE(lecture.ok);
    EXPECT_TRUE(lecture.erreur.startsWith("Impossible de lire le fichier"))
        << lecture.erreur.toStdString();
}

TEST_F(FichierTexte, PipeIsRefusedWithoutWaiting) {
    // Nothing ever opens this pipe for writing, so an ordinary blocking open would wait forever: a
    // regression here shows as a test that hangs, not one that fails.
    ASSERT_EQ(::mkfifo(QFile::encodeName(chemin("tube")).constData(), 0600), 0);
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(chemin("tube")));
    EXPECT_FALSE(lecture.ok);
    EXPECT_EQ(lecture.erreur,
              QStringLiteral("Impossible de lire le fichier %1 : ce n'est pas un fichier ordinaire")
                  .arg(chemin("tube")));
}

TEST_F(FichierTexte, WriteIntoMissingFolderFailsWithAMessage) {
    QString erreur;
    EXPECT_FALSE(
        EcritFichierTexte(CheminNatif::depuisTexte(chemin("absent/a.dat")), {"a"}, &erreur));
    EXPECT_TRUE(erreur.startsWith(u"Impossible d'écrire le fichier "_s)) << erreur.toStdString();
}

TEST_F(FichierTexte, BinaryContentAndLongLinesAreReadWhole) {
    QByteArray octets;
    for (int code = 0; code < 256; ++code)
        octets += static_cast<char>(code);
    octets += QByteArray(1024 * 1024, 'z');
    ecritOctets("binaire.dat", octets);
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(chemin("binaire.dat")));
    ASSERT_TRUE(lecture.ok);
    // Bytes 0x0A and 0x0D end the first line and the second; the rest is one long line.
    ASSERT_EQ(lecture.lignes.size(), 3);
    // Bytes 0x00 to 0x09, ten of them, come before the LF.
    EXPECT_EQ(lecture.lignes[0].size(), 10);
    // Only 0x0B and 0x0C stand between the LF and the CR.
    EXPECT_EQ(lecture.lignes[1].size(), 2);
    // Bytes 0x0E to 0xFF make 242 characters, and the z after them 1048576 more. The count holds
    // only if each byte gives exactly one character, even those Windows-1252 leaves unassigned.
    EXPECT_EQ(lecture.lignes[2].size(), 256 - 14 + 1024 * 1024);
}

} // namespace
} // namespace kalvimbra

// The data files are read with memory in proportion to their size: reading a small file must
// work in a process that has little memory left. They are read without ever waiting: whatever
// the path names (a device, a pipe, a kernel file that never ends), the reading gives the bytes
// or a French reason at once.

namespace kalvimbra {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC tells of AddressSanitizer by a macro and Clang by __has_feature. The latter is asked in a
// nested #if, since a preprocessor that lacks it could not parse the call even behind a defined()
// test.
constexpr bool kSousAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSousAsan = true;
#else
constexpr bool kSousAsan = false;
#endif
#else
constexpr bool kSousAsan = false;
#endif

// The address space the process holds now, in bytes.
long long EspaceAdresses() {
    long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The first number of statm is the total size of the program, counted in pages. A failed
        // read leaves 0, which the test rejects before it relies on the value.
        if (std::fscanf(statm, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

TEST(ReliabilityFichierTexte, UnPetitFichierSeLitAvecPeuDeMemoireLibre) {
    if (kSousAsan)
        GTEST_SKIP() << "AddressSanitizer reserves its shadow memory: no address-space limit";
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Modeles.dat"));
    ASSERT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(chemin),
                                  {QStringLiteral("<N>"), QStringLiteral("<NOM>")}));
    // With 0 here the limit would be 16 MB in all, likely less than the process already holds, and
    // the child would fail for a reason unrelated to the reading.
    ASSERT_GT(EspaceAdresses(), 0);

    // The limit goes on a child because it also lowers the hard limit, which an ordinary process
    // cannot raise again: set here, it would weigh on every test that follows.
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // 16 MB beyond what the process holds: far more than the file, far less than 64 MB.
        const rlim_t limite = rlim_t(EspaceAdresses() + 16 * 1024 * 1024);
        const rlimit borne{limite, limite};
        if (setrlimit(RLIMIT_AS, &borne) != 0)
            _exit(3);
        try {
            const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(chemin));
            // _exit runs no destructor, so the child's copy of dossier does not delete the folder
            // the parent still uses, and the child never returns into the test runner.
            _exit(lecture.ok && lecture.lignes.size() == 2 ? 0 : 1);
        } catch (...) {
            // An allocation refused under the limit arrives here as an exception and gets its own
            // exit code.
            _exit(2);
        }
    }
    int statut = 0;
    ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
    // The exit status means something only for a child that ended by itself, so a death by signal
    // is ruled out first.
    ASSERT_TRUE(WIFEXITED(statut))
        << "the reading process was killed by signal " << WTERMSIG(statut);
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "1: wrong lines, 2: out of memory, 3: no limit set";
}

struct CasFichierSpecial {
    const char* nom;
    // Returns false when the path could not be set up, which stops the test before anything is
    // read.
    std::function<bool(const QString&)> prepare; // puts something at the path
    QString raison;                              // empty: the file is read
};

// The target comes first in symlink, and the link is made at chemin.
bool Lien(const QString& chemin, const char* cible) {
    return ::symlink(cible, QFile::encodeName(chemin).constData()) == 0;
}

class ReliabilityFichierSpecial : public testing::TestWithParam<CasFichierSpecial> {};

TEST_P(ReliabilityFichierSpecial, EstLuOuRefuseSansAttendre) {
    const CasFichierSpecial& cas = GetParam();
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Parametres.dat"));
    ASSERT_TRUE(cas.prepare(chemin));

    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(chemin));

    if (cas.raison.isEmpty()) {
        EXPECT_TRUE(lecture.ok) << lecture.erreur.toStdString();
        EXPECT_FALSE(lecture.lignes.isEmpty());
    } else {
        EXPECT_FALSE(lecture.ok);
        EXPECT_EQ(lecture.erreur,
                  QStringLiteral("Impossible de lire le fichier %1 : %2").arg(chemin, cas.raison));
        EXPECT_TRUE(IniFile::FromFile(CheminNatif::depuisTexte(chemin))
                        .IsEmpty()); // exif.ini goes the same way
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chemins, ReliabilityFichierSpecial,
    testing::Values(CasFichierSpecial{"LienVersUnPeripherique",
                                      [](const QString& c) { return Lien(c, "/dev/zero"); },
                                      QStringLiteral("ce n'est pas un fichier ordinaire")},
                    CasFichierSpecial{"Tube",
                                      [](const QString& c) {
                                          return ::mkfifo(QFile::encodeName(c).constData(), 0600) ==
                                                 0;
                                      },
                                      QStringLiteral("ce n'est pas un fichier ordinaire")},
                    CasFichierSpecial{"Dossier",
                                      [](const QString& c) {
                                          return ::mkdir(QFile::encodeName(c).constData(), 0700) ==
                                                 0;
                                      },
                                      QStringLiteral("c'est un dossier")},
                    // A hole of 64 MB and one byte: nothing is read, the size alone refuses it.
                    CasFichierSpecial{"FichierCreuxTropGrand",
                                      [](const QString& c) {
                                          QFile fichier(c);
                                          // resize extends the file without writing data, to
                                          // 67108865 bytes, so the case costs almost no disk
                                          // space.
                                          return fichier.open(QIODevice::WriteOnly) &&
                                                 fichier.resize(64 * 1024 * 1024 + 1);
                                      },
                                      QStringLiteral("fichier trop volumineux")},
                    // A kernel file says it is empty and still gives its bytes: read to its end.
                    CasFichierSpecial{"FichierDuNoyauDeTailleZero",
                                      [](const QString& c) { return Lien(c, "/proc/self/status"); },
                                      {}}),
    [](const testing::TestParamInfo<CasFichierSpecial>& info) {
        return std::string(info.param.nom);
    });

// A descriptor that has no byte to give now, and no end (a kernel log, a pipe whose writer stays
// open): the reading gives up at once, with or without bytes already read.
TEST(ReliabilityLectureSansAttente, UnDescripteurSansFinEstAbandonne) {
    int tube[2];
    // The writing end stays open until the loop is over: a read on the emptied pipe then says
    // "nothing now" instead of "end of file", and O_NONBLOCK makes it say so rather than wait.
    ASSERT_EQ(::pipe2(tube, O_NONBLOCK | O_CLOEXEC), 0);
    // The first round writes nothing, so the very first read finds no byte; the second gives 9
    // bytes before the pipe runs dry.
    for (const QByteArray& deja : {QByteArray(), QByteArray("[Flash]\r\n")}) {
        ASSERT_EQ(::write(tube[1], deja.constData(), size_t(deja.size())), deja.size());
        QString raison;
        // In the second round the 9 bytes already read are dropped: an incomplete reading returns
        // nothing but its reason.
        EXPECT_TRUE(LitJusquALaFin(tube[0], 0, 1024, raison).isEmpty());
        EXPECT_EQ(raison, QStringLiteral("il ne donne pas ses octets sans attendre"));
    }
    ::close(tube[1]);
    ::close(tube[0]);
}

TEST(ReliabilityLectureSansAttente, LesOctetsJusquALaFinPuisLaBorne) {
    int tube[2];
    ASSERT_EQ(::pipe2(tube, O_NONBLOCK | O_CLOEXEC), 0);
    const QByteArray octets(3000, 'x');
    // 3000 bytes fit in the buffer of a pipe, so the write completes though nobody is reading yet.
    // Closing the writing end afterwards gives the reader a real end of file.
    ASSERT_EQ(::write(tube[1], octets.constData(), size_t(octets.size())), octets.size());
    ::close(tube[1]);
    QString raison;
    EXPECT_TRUE(LitJusquALaFin(tube[0], 10, 2999, raison).isEmpty()); // one byte too many
    EXPECT_EQ(raison, QStringLiteral("fichier trop volumineux"));
    ::close(tube[0]);

    // The first pipe has been read from, so the second check needs a new one with all 3000 bytes.
    ASSERT_EQ(::pipe2(tube, O_NONBLOCK | O_CLOEXEC), 0);
    ASSERT_EQ(::write(tube[1], octets.constData(), size_t(octets.size())), octets.size());
    ::close(tube[1]);
    // Emptied so that the check below speaks of the second reading and not of the refusal before
    // it.
    raison.clear();
    // The bound is inclusive: 3000 bytes pass under 3000 and were refused under 2999. The 10 is
    // only an announced size and does not stop the reading.
    EXPECT_EQ(LitJusquALaFin(tube[0], 10, 3000, raison), octets); // more than announced, read on
    EXPECT_TRUE(raison.isEmpty());
    ::close(tube[0]);
}

} // namespace
} // namespace kalvimbra
