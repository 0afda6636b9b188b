// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/native_name.h"

#include "support/name_index.h"
#include "support/text.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// Checks that a file name that is not valid UTF-8 still comes back unchanged from the text form
// the program works on. Valid sequences decode to their characters, and a byte outside them
// becomes one lone low surrogate, U+DC00 plus the byte, so 0xE9 stands as U+DCE9. A table fixes
// the text expected for chosen bytes, then the later tests take such escapes through display, case
// and accent changes, and the name index.
QString Echappe(uchar octet) {
    return QString(QChar(char16_t(0xDC00 + octet)));
}

struct CasOctets {
    const char* cas;
    QByteArray octets;
    QString texte; // what the name is inside the program
};

class FormeEchappee : public ::testing::TestWithParam<CasOctets> {};

TEST_P(FormeEchappee, DecodesEachStrayByteAndEncodesItBack) {
    const CasOctets& cas = GetParam();
    EXPECT_EQ(TexteDepuisOctets(cas.octets), cas.texte);
    // Both directions are pinned to the table, so an error in decoding cannot be hidden by a
    // matching one in encoding.
    EXPECT_EQ(OctetsDepuisTexte(cas.texte), cas.octets);
    EXPECT_EQ(NomNatif::depuisTexte(NomNatif{cas.octets}.texte()).octets, cas.octets);
}

// ED B3 A9 would spell U+DCE9, the escape of 0xE9: decoded as one character, it would come back as
// one byte instead of three. A leading byte-order mark is kept, since dropping it would lose three
// bytes of the name.
INSTANTIATE_TEST_SUITE_P(
    Cas, FormeEchappee,
    ::testing::Values(
        CasOctets{"ascii", "ok.jpg", QStringLiteral("ok.jpg")},
        CasOctets{"utf8", "caf\xc3\xa9.jpg", QStringLiteral("café.jpg")},
        CasOctets{"latin1", "caf\xe9.jpg", "caf" + Echappe(0xe9) + ".jpg"},
        CasOctets{"deux_octets_seuls", "\xff\xfe.jpg", Echappe(0xff) + Echappe(0xfe) + ".jpg"},
        CasOctets{"tronque", "a\xe2\x82", "a" + Echappe(0xe2) + Echappe(0x82)},
        CasOctets{"forme_trop_longue", "\xc0\xaf", Echappe(0xc0) + Echappe(0xaf)},
        CasOctets{"substitut_encode", "\xed\xb3\xa9",
                  Echappe(0xed) + Echappe(0xb3) + Echappe(0xa9)},
        CasOctets{"marque_d_ordre_au_debut", "\xef\xbb\xbfphotos", QStringLiteral("\uFEFFphotos")},
        CasOctets{"marque_apres_un_octet_seul", "\xff\xef\xbb\xbf",
                  Echappe(0xff) + QStringLiteral("\uFEFF")},
        CasOctets{"valide_puis_seul", "\xc3\xa9\xe9", QStringLiteral("é") + Echappe(0xe9)},
        // U+10080: its second half lies among the escapes, yet it is one character.
        CasOctets{"paire_dont_la_moitie_ressemble", "\xf0\x90\x82\x80\xe9",
                  QString::fromUcs4(U"\U00010080") + Echappe(0xe9)}),
    [](const auto& info) { return std::string(info.param.cas); });

TEST(FormeEchappee, EveryByteSequenceComesBackExactly) {
    QByteArray tous;
    // In ascending order no continuation byte follows a lead byte, so the 128 bytes from 0x80 up
    // are all strays here.
    for (int octet = 1; octet < 256; ++octet)
        tous += char(octet);
    EXPECT_EQ(OctetsDepuisTexte(TexteDepuisOctets(tous)), tous);
    for (int premier = 0x80; premier < 256; ++premier) {
        for (int second = 0; second < 256; ++second) {
            // The final 0xBF mixes valid and stray bytes: E2 82 BF is one character, C3 A9 BF is é
            // and a stray.
            const QByteArray paire = QByteArray(1, char(premier)) + char(second) + '\xbf';
            ASSERT_EQ(OctetsDepuisTexte(TexteDepuisOctets(paire)), paire)
                << premier << " " << second;
        }
    }
}

TEST(FormeEchappee, ShowsEachStrayByteAsTheReplacementCharacter) {
    const NomNatif nom{"caf\xe9 \xf0\x9f\x98\x80.jpg"};
    // U+FFFD no longer tells which byte it replaced, so this form cannot name the file again.
    EXPECT_EQ(nom.texteAffiche(), QStringLiteral("caf\uFFFD 😀.jpg"));
    EXPECT_EQ(TexteAffichable(QStringLiteral("café")), QStringLiteral("café"));
}

// The template's options leave the escaped bytes alone: none of them is a letter, a space or
// changes by case.
TEST(FormeEchappee, TextOptionsLeaveStrayBytesAlone) {
    const QString texte = NomNatif{"\xe9t\xe9 \xc9"}.texte();
    // Read as Latin-1, 0xE9 would be é and turn into 0xC9; as an escape it has no case, so only
    // the t changes.
    EXPECT_EQ(OctetsDepuisTexte(MajusculesSimples(texte)), "\xe9T\xe9 \xc9");
    EXPECT_EQ(OctetsDepuisTexte(MinusculesSimples(texte)), "\xe9t\xe9 \xc9");
    EXPECT_EQ(OctetsDepuisTexte(EnleveAccents(texte, true)), "\xe9t\xe9 \xc9");
    QString sansEspace = texte;
    RemplaceTexte(sansEspace, QStringLiteral(" "), QStringLiteral("_"), false, -1);
    EXPECT_EQ(OctetsDepuisTexte(sansEspace), "\xe9t\xe9_\xc9");
}

// Names that the system tells apart never share a place in the index, however they show.
TEST(FormeEchappee, DistinctNamesNeverCollideInTheIndex) {
    // The names with 0xE9 and with a real U+FFFD after "caf" look the same on screen, and those
    // with 0xE9 and 0xC9 would fold alike as Latin-1.
    const std::vector<NomNatif> noms = {
        {"\xff\xfe.jpg"},    {"\xfe\xff.jpg"},        {"caf\xe9.jpg"},  {"caf\xc9.jpg"},
        {"caf\xc3\xa9.jpg"}, {"caf\xef\xbf\xbd.jpg"}, {"\xe9\xff.jpg"}, {"\xff\xe9.jpg"}};
    for (const NomNatif& nom : noms) {
        const IndexNoms index({nom});
        for (const NomNatif& autre : noms)
            EXPECT_EQ(index.occupe(autre), autre == nom)
                << nom.octets.toHex().constData() << " " << autre.octets.toHex().constData();
    }
    // The ASCII letters around a stray byte are still folded.
    EXPECT_TRUE(IndexNoms({{"caf\xe9.jpg"}}).occupe({"CAF\xe9.JPG"}));
}

} // namespace
} // namespace kalvimbra
