// SPDX-License-Identifier: GPL-3.0-or-later
// MetaInfoSeul decodes only what the answer needs: it must answer exactly as the full reading
// followed by MetaInfo, on every sample of the corpus, on each of its truncations and byte
// mutations, with and without display rules that relabel values (ExifOffset and the shot date
// included).

#include "common/exif_corpus.h"
#include "exif_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
using namespace kalvimbra::test;
namespace {

constexpr qint32 kDateTimeDigitized = TagDateTimeDigitized;
constexpr qint32 kExifOffset = TagExifOffset;

struct Reponse {
    quint8 statut;
    bool intel;
    qint32 nombre;
    QString texte;
    bool operator==(const Reponse&) const = default;
};

void PrintTo(const Reponse& r, std::ostream* os) {
    *os << "status " << int(r.statut) << (r.intel ? " II" : " MM") << " number " << r.nombre
        << " text '" << r.texte.toStdString() << "'";
}

// Two readers kept from one reading to the next, so that what a reading leaves behind (the byte
// order after a block that was not found) is compared too.
class Lecteurs {
public:
    explicit Lecteurs(const QString& ini) : complet_(ini), seul_(ini) {}

    void compare(const QByteArray& octets, const std::vector<qint32>& tags,
                 const std::string& cas) {
        complet_.setImageBytes(QStringLiteral("photo.jpg"), octets);
        for (qint32 tag : tags) {
            Reponse attendue{complet_.ReadStatus(), complet_.IntelByteAlignment(), 0, {}};
            attendue.nombre = complet_.MetaInfo(tag, attendue.texte);
            Reponse obtenue{0, false, 0, {}};
            obtenue.nombre =
                seul_.MetaInfoSeul(QStringLiteral("photo.jpg"), octets, tag, obtenue.texte);
            obtenue.statut = seul_.ReadStatus();
            obtenue.intel = seul_.IntelByteAlignment();
            ASSERT_EQ(obtenue, attendue) << cas << ", tag " << tag;
            QString texte;
            ASSERT_EQ(seul_.MetaInfo(tag, texte), attendue.nombre) << cas << ", tag " << tag;
            ASSERT_EQ(texte, attendue.texte) << cas << ", tag " << tag;
        }
    }

    // The tags asked of a sample: the shot date, the sub-IFD pointer, one tag that no sample
    // holds, and one of the entries found, chosen by `choix`.
    std::vector<qint32> tagsDe(const QByteArray& octets, std::size_t choix) {
        complet_.setImageBytes(QStringLiteral("photo.jpg"), octets);
        std::vector<qint32> tags{kDateTimeDigitized, kExifOffset, 0x1234};
        const std::vector<ExifEntry>& entrees = complet_.Entries();
        if (complet_.ReadStatus() == 0 && !entrees.empty())
            tags.push_back(entrees[choix % entrees.size()].TagID);
        return tags;
    }

private:
    clsEXIF complet_;
    clsEXIF seul_;
};

enum class Regles { Aucune, Fixes, Relabel };

const char* NomRegles(Regles regles) {
    switch (regles) {
    case Regles::Aucune:
        return "NoRules";
    case Regles::Fixes:
        return "FixedRules";
    case Regles::Relabel:
        return "RelabelEveryValue";
    }
    return "?";
}

bool EcritIni(const QString& chemin, const QByteArray& contenu) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
}

// Labels and templates for a few tags, the sub-IFD pointer and the shot date among them.
QByteArray ReglesFixes() {
    return "[ExposureTime]\r\nFormat=1/@X s\r\n250=fast\r\n"
           "[Orientation]\r\n1=normal\r\n6=@X@X\r\n"
           "[ExifOffset]\r\n0=26\r\nFormat=@X@X\r\n"
           "[DateTimeDigitized]\r\nFormat=@X @X\r\n"
           "[Tag #41985]\r\nFormat=<@X>\r\n";
}

// Every value of the sample's full reading gets a label: numbers move by one (so ExifOffset
// points a little further), texts change; the pointer's rule is what makes readings diverge.
QByteArray ReglesRelabel(const QByteArray& octets) {
    clsEXIF exif(SansReglesAffichage());
    exif.setImageBytes(QStringLiteral("photo.jpg"), octets);
    QByteArray ini;
    for (const ExifEntry& entree : exif.Entries()) {
        if (entree.Text.isEmpty() || entree.Text.contains(u'=') || entree.Text.contains(u'['))
            continue;
        bool nombre = false;
        const qlonglong valeur = entree.Text.toLongLong(&nombre);
        const QString label =
            nombre ? QString::number(valeur + 1) : QStringLiteral("<") + entree.Text + u'>';
        ini += "[" + entree.TagName.toLatin1() + "]\r\n" + entree.Text.toLatin1() + "=" +
               label.toLatin1() + "\r\n";
    }
    return ini;
}

struct CasLecture {
    Graine graine;
    Regles regles;
};

std::vector<CasLecture> TousLesCas() {
    std::vector<CasLecture> cas;
    for (const Graine& graine : Graines())
        for (Regles regles : {Regles::Aucune, Regles::Fixes, Regles::Relabel})
            cas.push_back({graine, regles});
    return cas;
}

void PrintTo(const CasLecture& cas, std::ostream* os) {
    *os << cas.graine.nom.toStdString() << ", " << NomRegles(cas.regles);
}

class LectureSeule : public ::testing::TestWithParam<CasLecture> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        ini = GetParam().regles == Regles::Aucune ? SansReglesAffichage()
                                                  : dossier.filePath(QStringLiteral("exif.ini"));
        if (GetParam().regles == Regles::Fixes) {
            ASSERT_TRUE(EcritIni(ini, ReglesFixes()));
        } else if (GetParam().regles == Regles::Relabel) {
            ASSERT_TRUE(EcritIni(ini, ReglesRelabel(GetParam().graine.octets)));
        }
    }

    QTemporaryDir dossier;
    QString ini;
};

TEST_P(LectureSeule, AnswersAsTheFullReadingOnTheSample) {
    Lecteurs lecteurs(ini);
    const QByteArray& octets = GetParam().graine.octets;
    for (std::size_t choix = 0; choix < 40; ++choix)
        lecteurs.compare(octets, lecteurs.tagsDe(octets, choix), "sample");
}

TEST_P(LectureSeule, AnswersAsTheFullReadingOnEveryTruncation) {
    Lecteurs lecteurs(ini);
    const QByteArray& octets = GetParam().graine.octets;
    for (qsizetype taille = 0; taille <= octets.size(); ++taille) {
        const QByteArray tronque = octets.first(taille);
        lecteurs.compare(tronque, lecteurs.tagsDe(tronque, std::size_t(taille)),
                         "cut at " + std::to_string(taille));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST_P(LectureSeule, AnswersAsTheFullReadingOnEveryByteMutation) {
    Lecteurs lecteurs(ini);
    const QByteArray& octets = GetParam().graine.octets;
    for (qsizetype position = 0; position < octets.size(); ++position) {
        const char avant = octets[position];
        for (char apres : {char(0), char(0xFF), char(avant + 1), char(avant ^ 0x80)}) {
            QByteArray mute = octets;
            mute[position] = apres;
            lecteurs.compare(mute, lecteurs.tagsDe(mute, std::size_t(position)),
                             "byte " + std::to_string(position) + " set to " +
                                 std::to_string(quint8(apres)));
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, LectureSeule, ::testing::ValuesIn(TousLesCas()),
                         [](const ::testing::TestParamInfo<CasLecture>& info) {
                             return info.param.graine.nom.toStdString() + "_" +
                                    NomRegles(info.param.regles);
                         });

// Samples read past the first 4096 bytes, with display rules: the sample, one cut in every 97
// lengths and two mutations of one byte in every 89 (those of the first 4096 bytes included).
class LectureSeuleAuDela : public ::testing::TestWithParam<Graine> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        ASSERT_TRUE(EcritIni(ini, ReglesFixes()));
    }
    QTemporaryDir dossier;
    QString ini = dossier.filePath(QStringLiteral("exif.ini"));
};

TEST_P(LectureSeuleAuDela, AnswersAsTheFullReadingOnCutsAndMutations) {
    Lecteurs lecteurs(ini);
    const QByteArray& octets = GetParam().octets;
    lecteurs.compare(octets, lecteurs.tagsDe(octets, 0), "sample");
    for (qsizetype taille = 0; taille <= octets.size(); taille += 97) {
        const QByteArray tronque = octets.first(taille);
        lecteurs.compare(tronque, lecteurs.tagsDe(tronque, std::size_t(taille)),
                         "cut at " + std::to_string(taille));
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (qsizetype position = 0; position < octets.size(); position += 89) {
        for (char apres : {char(0xFF), char(octets[position] + 1)}) {
            QByteArray mute = octets;
            mute[position] = apres;
            lecteurs.compare(mute, lecteurs.tagsDe(mute, std::size_t(position)),
                             "byte " + std::to_string(position));
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, LectureSeuleAuDela,
                         ::testing::ValuesIn(GrainesAuDelaDeLaFenetre()),
                         [](const ::testing::TestParamInfo<Graine>& info) {
                             return info.param.nom.toStdString();
                         });

} // namespace
} // namespace kalvimbra
