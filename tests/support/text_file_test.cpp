// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kalvimbra {
using namespace Qt::StringLiterals;
namespace {

struct CasDecoupe {
    const char* nom;
    QByteArray octets;
    QStringList lignes;
};

class Decoupe : public ::testing::TestWithParam<CasDecoupe> {};

TEST_P(Decoupe, SplitsOnEveryLineEnd) {
    EXPECT_EQ(DecoupeLignes(GetParam().octets), GetParam().lignes);
}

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
    void ecritOctets(const QString& nom, const QByteArray& octets) const {
        QFile fichier(chemin(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        ASSERT_EQ(fichier.write(octets), octets.size());
    }
    QByteArray litOctets(const QString& nom) const {
        QFile fichier(chemin(nom));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }
    QTemporaryDir dossier;
};

TEST_F(FichierTexte, WritesWindows1252WithCrLf) {
    ASSERT_TRUE(EcritFichierTexte(chemin("a.dat"), {u"Été"_s, "", u"€ ł"_s}));
    EXPECT_EQ(litOctets("a.dat"), QByteArray("\xC9t\xE9\r\n\r\n\x80 ?\r\n"));
}

TEST_F(FichierTexte, ReadsBackWhatWasWritten) {
    const QStringList lignes = {u"Modèle\tà"_s, "", " b "};
    ASSERT_TRUE(EcritFichierTexte(chemin("a.dat"), lignes));
    const LectureTexte lecture = LitFichierTexte(chemin("a.dat"));
    EXPECT_TRUE(lecture.ok);
    EXPECT_EQ(lecture.lignes, lignes);
}

TEST_F(FichierTexte, ReplacesALongerFile) {
    ecritOctets("a.dat", QByteArray(1000, 'x'));
    ASSERT_TRUE(EcritFichierTexte(chemin("a.dat"), {"b"}));
    EXPECT_EQ(litOctets("a.dat"), QByteArray("b\r\n"));
}

TEST_F(FichierTexte, EmptyFileHasNoLine) {
    ecritOctets("vide.dat", "");
    const LectureTexte lecture = LitFichierTexte(chemin("vide.dat"));
    EXPECT_TRUE(lecture.ok);
    EXPECT_TRUE(lecture.lignes.isEmpty());
}

TEST_F(FichierTexte, MissingFileIsAnErrorWithAFrenchMessage) {
    const LectureTexte lecture = LitFichierTexte(chemin("absent.dat"));
    EXPECT_FALSE(lecture.ok);
    EXPECT_TRUE(lecture.lignes.isEmpty());
    EXPECT_EQ(lecture.erreur,
              QStringLiteral("Impossible de lire le fichier %1 : fichier introuvable")
                  .arg(chemin("absent.dat")));
}

TEST_F(FichierTexte, FolderIsAnError) {
    const LectureTexte lecture = LitFichierTexte(dossier.path());
    EXPECT_FALSE(lecture.ok);
    EXPECT_TRUE(lecture.erreur.startsWith("Impossible de lire le fichier"))
        << lecture.erreur.toStdString();
}

TEST_F(FichierTexte, PipeIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(chemin("tube")).constData(), 0600), 0);
    const LectureTexte lecture = LitFichierTexte(chemin("tube"));
    EXPECT_FALSE(lecture.ok);
    EXPECT_EQ(lecture.erreur,
              QStringLiteral("Impossible de lire le fichier %1 : ce n'est pas un fichier ordinaire")
                  .arg(chemin("tube")));
}

TEST_F(FichierTexte, WriteIntoMissingFolderFailsWithAMessage) {
    QString erreur;
    EXPECT_FALSE(EcritFichierTexte(chemin("absent/a.dat"), {"a"}, &erreur));
    EXPECT_TRUE(erreur.startsWith(u"Impossible d'écrire le fichier "_s)) << erreur.toStdString();
}

TEST_F(FichierTexte, BinaryContentAndLongLinesAreReadWhole) {
    QByteArray octets;
    for (int code = 0; code < 256; ++code)
        octets += static_cast<char>(code);
    octets += QByteArray(1024 * 1024, 'z');
    ecritOctets("binaire.dat", octets);
    const LectureTexte lecture = LitFichierTexte(chemin("binaire.dat"));
    ASSERT_TRUE(lecture.ok);
    // Bytes 0x0A and 0x0D end the first line and the second; the rest is one long line.
    ASSERT_EQ(lecture.lignes.size(), 3);
    EXPECT_EQ(lecture.lignes[0].size(), 10);
    EXPECT_EQ(lecture.lignes[1].size(), 2);
    EXPECT_EQ(lecture.lignes[2].size(), 256 - 14 + 1024 * 1024);
}

} // namespace
} // namespace kalvimbra
