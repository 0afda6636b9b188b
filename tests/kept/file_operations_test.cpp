// SPDX-License-Identifier: GPL-3.0-or-later
// The file routines that no program calls: the zero date-time, the name without its extension,
// attributes, the directory entry and dates, deletion and the trash, and writing.

#include "kept/file_operations.h"

#include "common/temporary_files.h"
#include "support/error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kalvimbra {
using namespace Qt::StringLiterals;
namespace {

using test::Fichiers;

// A path and the bare name expected from it.
struct CasChemin {
    const char* nom;
    QString chemin;
    QString attendu;
};

// Shows the case's name in the test's full name. GoogleTest accepts only letters, digits and
// underscores there, and no two cases of a suite may share a name.
auto NomDuCas = [](const auto& info) { return std::string(info.param.nom); };

class SansExtension : public ::testing::TestWithParam<CasChemin> {};
TEST_P(SansExtension, DropsFolderAndExtension) {
    EXPECT_EQ(NomSansExtension(GetParam().chemin), GetParam().attendu);
}
INSTANTIATE_TEST_SUITE_P(
    Cas, SansExtension,
    ::testing::Values(CasChemin{"deux_points", u"C:\\Photos\\img.01.jpg"_s, u"img.01"_s},
                      CasChemin{"sans_extension", u"C:\\Photos\\readme"_s, u"readme"_s},
                      CasChemin{"dossier_pointe_sans_extension", u"/photos.2004/readme"_s,
                                u"readme"_s},
                      CasChemin{"eszett", u"straße.jpg"_s, u"straße"_s}),
    NomDuCas);

// Zero stands for "no size" as well as for an empty file, so a caller cannot tell the two apart
// from this result.
TEST_F(Fichiers, SizeIsZeroForWhatIsNoReadableFile) {
    ecrit("a.jpg", "12345");
    EXPECT_EQ(TailleFichier(chemin("a.jpg")), 5);
    EXPECT_EQ(TailleFichier(chemin("absent")), 0);
    EXPECT_EQ(TailleFichier(dossier.path()), 0);
    // A named pipe exists but is no regular file. Opening one for reading normally waits for a
    // writer, so a size routine that did so would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(chemin("tube")).constData(), 0600), 0);
    EXPECT_EQ(TailleFichier(chemin("tube")), 0);
}

TEST_F(Fichiers, AttributesAndTheirReset) {
    ecrit("a.jpg", "x");
    ecrit(".cache", "x");
    EXPECT_EQ(AttributsFichier(chemin("a.jpg")), AttributNormal);
    // A leading dot in the name is what makes a file hidden.
    EXPECT_EQ(AttributsFichier(chemin(".cache")), AttributCache);
    EXPECT_EQ(AttributsFichier(dossier.path()), AttributDossier);
    EXPECT_EQ(AttributsFichier(chemin("absent")), std::nullopt);
    // With only the owner's read permission left, the file counts as read-only; the reset below
    // must make it writable again.
    ASSERT_TRUE(QFile::setPermissions(chemin("a.jpg"), QFileDevice::ReadOwner));
    EXPECT_EQ(AttributsFichier(chemin("a.jpg")), AttributLectureSeule);
    EXPECT_TRUE(ReinitialiseAttributs(chemin("a.jpg")));
    EXPECT_EQ(AttributsFichier(chemin("a.jpg")), AttributNormal);
}

// --- Dates ---

TEST(DateZero, IsTheLastDayOf1899AtMidnight) {
    // The zero date is 30 December 1899. The date routines return it in place of an error, for a
    // missing file or a negative time, and EstDateZero recognises it.
    EXPECT_EQ(DateZero().date(), QDate(1899, 12, 30));
    EXPECT_EQ(DateZero().time(), QTime(0, 0, 0));
    EXPECT_TRUE(EstDateZero(DateZero()));
    EXPECT_FALSE(EstDateZero(QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
}

TEST(DateFichierLocale, ConvertsUtcTicksToLocalTimeToTheSecond) {
    const QDateTime utc(QDate(2004, 7, 14), QTime(12, 34, 56), Qt::UTC);
    // Ticks are units of 100 ns counted from 1601, so milliseconds are multiplied by 10000 and the
    // distance from 1601 to 1970 is added. The extra 789 ms must disappear in the conversion.
    const qint64 ticks = (utc.toMSecsSinceEpoch() + 789) * 10000 + 116444736000000000LL;
    const QDateTime locale = DateFichierLocale(ticks);
    EXPECT_EQ(locale, utc);
    // QDateTime's equality compares instants whatever their zone, so the local time needs a check
    // of its own.
    EXPECT_EQ(locale.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(locale.time().msec(), 0);
}

TEST(DateFichierLocale, NegativeTimeGivesTheZeroDate) {
    EXPECT_TRUE(EstDateZero(DateFichierLocale(-1)));
}

TEST_F(Fichiers, MissingFileHasZeroDates) {
    EXPECT_TRUE(EstDateZero(DateCreationFichier(chemin("absent"))));
    EXPECT_TRUE(EstDateZero(DateModificationFichier(chemin("absent"))));
    DonneesRecherche donnees;
    qint64 recherche = 0;
    EXPECT_FALSE(ChercheFichier(chemin("absent"), donnees, recherche, true));
}

TEST_F(Fichiers, DatesComeFromTheFileToTheSecond) {
    ecrit("a.jpg", "123");
    const QDateTime modification(QDate(2003, 3, 10), QTime(17, 45, 21, 500));
    {
        // setFileTime needs an open file, and the enclosing block closes it again before the dates
        // are read.
        QFile fichier(chemin("a.jpg"));
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        ASSERT_TRUE(fichier.setFileTime(modification, QFileDevice::FileModificationTime));
    }
    // The half second is cut off, not rounded up: 17:45:21.500 becomes 17:45:21.
    EXPECT_EQ(DateModificationFichier(chemin("a.jpg")), modification.addMSecs(-500));

    DonneesRecherche donnees;
    qint64 recherche = 0;
    ASSERT_TRUE(ChercheFichier(chemin("a.jpg"), donnees, recherche, true));
    EXPECT_EQ(donnees.nom, u"a.jpg"_s);
    EXPECT_EQ(donnees.taille, 3);
    // The search result keeps the time as ticks, which DateFichierLocale turns into the same local
    // time as above.
    EXPECT_EQ(DateFichierLocale(donnees.derniereEcriture), modification.addMSecs(-500));

    // Birth time where the file system has one (now), else the modification time.
    const QDateTime creation = DateCreationFichier(chemin("a.jpg"));
    const QDateTime naissance = QFileInfo(chemin("a.jpg")).birthTime();
    EXPECT_EQ(creation.time().msec(), 0);
    if (naissance.isValid()) {
        // creation has lost its milliseconds while naissance may have some, hence the tolerance of
        // one second.
        EXPECT_LE(std::abs(creation.secsTo(naissance)), 1);
    } else {
        EXPECT_EQ(creation, modification.addMSecs(-500));
    }
}

// --- Deletion and creation ---

TEST_F(Fichiers, DeletingAMissingFileSucceeds) {
    EXPECT_TRUE(SupprimeFichier(chemin("absent"), false));
    EXPECT_TRUE(SupprimeFichier(chemin("absent"), true));
}

TEST_F(Fichiers, DeletesAReadOnlyFile) {
    ecrit("a.jpg", "x");
    ASSERT_TRUE(QFile::setPermissions(chemin("a.jpg"), QFileDevice::ReadOwner));
    EXPECT_TRUE(SupprimeFichier(chemin("a.jpg"), false));
    EXPECT_FALSE(FichierExiste(chemin("a.jpg")));
}

// The link itself is removed and never followed; otherwise the user's real file would be lost.
TEST_F(Fichiers, DeletingALinkKeepsItsTarget) {
    ecrit("cible", "x");
    ASSERT_TRUE(QFile::link(chemin("cible"), chemin("lien")));
    EXPECT_TRUE(SupprimeFichier(chemin("lien"), false));
    EXPECT_FALSE(FichierExiste(chemin("lien")));
    EXPECT_EQ(lit("cible"), "x");
}

TEST_F(Fichiers, AFolderIsNotDeleted) {
    ASSERT_TRUE(QDir(dossier.path()).mkdir("sous"));
    // The folder is empty, so the refusal comes from its being a folder and not from its contents.
    EXPECT_FALSE(SupprimeFichier(chemin("sous"), false));
    EXPECT_TRUE(FichierExiste(chemin("sous")));
}

// The trash of the desktop lives under the home folder: both point into the test's folder.
class Corbeille : public Fichiers {
protected:
    // The old values are saved before they are replaced, because TearDown has only these copies to
    // restore. The environment belongs to the whole process, and later tests would inherit a
    // changed one.
    void SetUp() override {
        ancienHome = qgetenv("HOME");
        ancienData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", dossier.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", chemin("share").toLocal8Bit());
    }
    void TearDown() override {
        qputenv("HOME", ancienHome);
        // qgetenv gives an empty array for an unset variable too, so an empty copy is restored by
        // unsetting the variable.
        if (ancienData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", ancienData);
    }
    QByteArray ancienHome;
    QByteArray ancienData;
};

TEST_F(Corbeille, SendsTheFileToTheTrash) {
    ecrit("a.jpg", "x");
    EXPECT_TRUE(SupprimeFichier(chemin("a.jpg"), true));
    EXPECT_FALSE(FichierExiste(chemin("a.jpg")));
    // The desktop trash standard puts the files themselves in Trash/files under the data folder.
    EXPECT_TRUE(FichierExiste(chemin("share/Trash/files/a.jpg")));
}

TEST_F(Corbeille, GivesTheRankOfTheFirstPathThatFails) {
    ecrit("a.jpg", "x");
    ecrit("c.jpg", "x");
    // Ranks start at 1, so the missing second path gives 2. The work stops there: a.jpg is already
    // in the trash and c.jpg is untouched. A missing path is a failure here, although
    // SupprimeFichier accepts one.
    EXPECT_EQ(EnvoieCorbeille({chemin("a.jpg"), chemin("absent"), chemin("c.jpg")}), 2);
    EXPECT_FALSE(FichierExiste(chemin("a.jpg")));
    EXPECT_TRUE(FichierExiste(chemin("c.jpg")));
    // 0 means that no path failed, which also holds for an empty list.
    EXPECT_EQ(EnvoieCorbeille({}), 0);
}

// Where no trash folder can be made, the file must stay where it is, and the call must fail.
TEST_F(Corbeille, KeepsTheFileWhenNoTrashCanBeMade) {
    // A regular file where a parent folder is needed: nothing can be created below it, so the
    // trash folder cannot be made.
    ecrit("bloque", "un fichier, pas un dossier");
    qputenv("XDG_DATA_HOME", chemin("bloque/share").toLocal8Bit());
    ASSERT_TRUE(QDir(dossier.path()).mkdir("courant"));
    const QString ancienCourant = QDir::currentPath();
    // The test moves into an empty folder of its own, so that anything created by mistake under a
    // relative path shows up in the last check.
    ASSERT_TRUE(QDir::setCurrent(chemin("courant")));
    ecrit("a.jpg", "x");
    const int resultat = EnvoieCorbeille({chemin("a.jpg")});
    // The current folder is shared by the whole process, so it is restored before the checks.
    QDir::setCurrent(ancienCourant);
    EXPECT_NE(resultat, 0);
    EXPECT_EQ(lit("a.jpg"), "x");
    EXPECT_TRUE(QDir(chemin("courant")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(Fichiers, CreatesAnEmptyFileInPlaceOfTheOldOne) {
    ecrit("a.bat", "ancien");
    EXPECT_TRUE(CreeFichierVide(chemin("a.bat")));
    EXPECT_EQ(lit("a.bat"), "");
}

// Writing through the link would empty cible. The link has to be replaced by a new regular file
// instead.
TEST_F(Fichiers, CreatingEmptyReplacesALinkNotItsTarget) {
    ecrit("cible", "garde");
    ASSERT_TRUE(QFile::link(chemin("cible"), chemin("a.bat")));
    EXPECT_TRUE(CreeFichierVide(chemin("a.bat")));
    EXPECT_FALSE(QFileInfo(chemin("a.bat")).isSymLink());
    EXPECT_EQ(lit("a.bat"), "");
    EXPECT_EQ(lit("cible"), "garde");
}

TEST_F(Fichiers, CreatingInAMissingFolderFails) {
    EXPECT_FALSE(CreeFichierVide(chemin("absent/a.bat")));
}

// --- Writing ---

TEST_F(Fichiers, WritingALineCreatesTheFileAndAppends) {
    // The text is written with one byte per character, é being E9, and the line gets a CR LF
    // ending.
    EcritLigneFichier(chemin("a.bat"), u"écrit"_s, false, false);
    // The literal is split because the c after \xE9 is a hexadecimal digit and would be read as
    // part of the escape.
    EXPECT_EQ(lit("a.bat"), "\xE9"
                            "crit\r\n");
    EcritLigneFichier(chemin("a.bat"), "b", false, false);
    EXPECT_EQ(lit("a.bat"), "\xE9"
                            "crit\r\nb\r\n");
}

TEST_F(Fichiers, WritingALineAfterRecreatingKeepsOnlyIt) {
    ecrit("a.bat", "ancien\r\n");
    // The third argument starts the file afresh; the fourth, used in the next tests, puts the line
    // at the front.
    EcritLigneFichier(chemin("a.bat"), "neuf", true, false);
    EXPECT_EQ(lit("a.bat"), "neuf\r\n");
}

TEST_F(Fichiers, InsertingALinePutsItFirstAndLeavesNoTemporaryFile) {
    ecrit("a.bat", "b\r\n");
    EcritLigneFichier(chemin("a.bat"), "a", false, true);
    EXPECT_EQ(lit("a.bat"), "a\r\nb\r\n");
    EXPECT_FALSE(FichierExiste(chemin("a.bat.tmp")));
}

TEST_F(Fichiers, InsertingIntoAMissingFileCreatesIt) {
    EcritLigneFichier(chemin("a.bat"), "a", false, true);
    EXPECT_EQ(lit("a.bat"), "a\r\n");
}

TEST_F(Fichiers, WritingWhereNoFileCanBeRaisesNamingTheFile) {
    // A plain EXPECT_THROW would not look at the message, which must name the file that could not
    // be written.
    try {
        EcritLigneFichier(chemin("absent/a.bat"), "a", false, false);
        FAIL() << "no error raised";
    } catch (const KalvimbraError& erreur) {
        EXPECT_TRUE(
            QString::fromUtf8(erreur.what())
                .startsWith(u"Impossible d'écrire dans le fichier "_s + chemin("absent/a.bat")))
            << erreur.what();
    }
    // A folder given as the file raises the same type of error.
    EXPECT_THROW(EcritLigneFichier(dossier.path(), "a", false, false), KalvimbraError);
}

TEST_F(Fichiers, WritingAtAPositionReplacesAndExtends) {
    ecrit("a.bin", "abcdef");
    // Positions count from 1: position 3 is the c, so "XY" replaces "cd" and the length stays 6.
    EXPECT_TRUE(EcritTexteA(chemin("a.bin"), "XY", 3));
    EXPECT_EQ(lit("a.bin"), "abXYef");
    // Position 8 lies beyond the six bytes. Byte 7 is filled with NUL and Z becomes byte 8, hence
    // the explicit length in the expected array.
    EXPECT_TRUE(EcritTexteA(chemin("a.bin"), "Z", 8));
    EXPECT_EQ(lit("a.bin"), QByteArray("abXYef\0Z", 8));
    // 0 comes before the first position and raises an error instead of returning false.
    EXPECT_THROW(EcritTexteA(chemin("a.bin"), "Z", 0), KalvimbraError);
}

TEST_F(Fichiers, InsertingInTheMiddleIgnoresAStaleTemporaryFile) {
    ecrit("a.bin", "abcdef");
    // The leftover is longer than the finished text, so a temporary file that was reused without
    // being emptied would leave its tail in the result.
    ecrit("a.tmp", "restes d'un essai precedent, plus longs que le fichier");
    // Position 4 is the d, and the new text goes just before it.
    InsereTexteFichier(chemin("a.bin"), chemin("a.tmp"), "123", 4);
    EXPECT_EQ(lit("a.bin"), "abc123def");
    EXPECT_FALSE(FichierExiste(chemin("a.tmp")));
}

// A destination that records the size of every write it receives.
class FichierEspion : public QFile {
public:
    using QFile::QFile;
    std::vector<qint64> ecritures;

protected:
    // QIODevice calls this for each write request, before QFile's own buffering, so the sizes
    // recorded are those the copy routine asked for.
    qint64 writeData(const char* donnees, qint64 taille) override {
        ecritures.push_back(taille);
        return QFile::writeData(donnees, taille);
    }
};

TEST_F(Fichiers, CopiesInChunksOfTenThousandBytes) {
    QByteArray octets(25000, '\0');
    // The values repeat every 256 bytes, and 10000 is no multiple of 256, so a chunk written twice
    // or in the wrong place would change the result.
    for (int index = 0; index < octets.size(); ++index)
        octets[index] = static_cast<char>(index * 7);
    ecrit("source", octets);
    FichierEspion destination(chemin("copie"));
    ASSERT_TRUE(destination.open(QIODevice::ReadWrite));
    EXPECT_TRUE(
        CopiePartieFichier(chemin("source"), chemin("copie"), 1, 25000, 1, nullptr, &destination));
    // A destination handed in by the caller stays open after the copy; closing it, and so flushing
    // it before the file is read back, is left to the caller.
    EXPECT_TRUE(destination.isOpen());
    destination.close();
    EXPECT_EQ(destination.ecritures, (std::vector<qint64>{10000, 10000, 5000}));
    EXPECT_EQ(lit("copie"), octets);
}

TEST_F(Fichiers, CopiesARangeToAPosition) {
    ecrit("source", "0123456789");
    ecrit("copie", "abcdef");
    // 3 and 5 are the first and last bytes to copy, both included and counted from 1: "234". They
    // land at position 2 over "bcd", and the rest of the destination is kept.
    EXPECT_TRUE(CopiePartieFichier(chemin("source"), chemin("copie"), 3, 5, 2));
    EXPECT_EQ(lit("copie"), "a234ef");
}

TEST_F(Fichiers, CopyOfAnEmptyOrImpossibleRangeGivesFalse) {
    ecrit("source", "0123456789");
    // The last byte lies before the first, so there is nothing to copy, and the destination must
    // not even be created.
    EXPECT_FALSE(CopiePartieFichier(chemin("source"), chemin("copie"), 1, 0, 1));
    EXPECT_FALSE(FichierExiste(chemin("copie")));
    // The source has 10 bytes, so a range ending at 20 is refused.
    EXPECT_FALSE(CopiePartieFichier(chemin("source"), chemin("copie"), 5, 20, 1));
    EXPECT_FALSE(CopiePartieFichier(chemin("source"), chemin("absent/copie"), 1, 5, 1));
    // A missing source raises an error, whereas a bad range or a destination that cannot be opened
    // only gives false.
    EXPECT_THROW(CopiePartieFichier(chemin("absent"), chemin("copie"), 1, 5, 1), KalvimbraError);
}

} // namespace
} // namespace kalvimbra
