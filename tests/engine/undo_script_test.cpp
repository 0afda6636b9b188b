// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of both undo files, and the POSIX script run for real by dash and bash on folders
// whose files bear the new names.

#include "engine/undo_script.h"

#include "common/disk_fixtures.h"
#include "common/folder_snapshot.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::ContenusDuDossier;
using test::EcritFichier;
using test::NomsDuDossierSur;

// Takes the bytes as they are, so a name that is not valid UTF-8, such as "img\xE9.jpg", can be
// given to the functions under test; T starts from Unicode text and cannot express one.
NomNatif N(const QByteArray& octets) {
    return {octets};
}
NomNatif T(const QString& texte) {
    return NomNatif::depuisTexte(texte);
}

// --- Batch file ---

TEST(AnnulationBat, EnTeteEtFinOctetPourOctet) {
    // The cd line moves to the batch file's own folder, because the ren lines hold bare names that
    // would otherwise be looked up in the caller's current folder. If it fails, exit /b stops
    // before any ren.
    EXPECT_EQ(DebutAnnulationBat(),
              QByteArray("echo off\r\n"
                         "cd /d \"%~dp0\" || exit /b 1\r\n"
                         "cls\r\n"
                         "echo Kalvimbra\r\n"
                         "echo ---------\r\n"
                         "echo Vous allez annuler le renommage des fichiers.\r\n"
                         "pause\r\n"));
    EXPECT_EQ(FinAnnulationBat(), QByteArray("del \"Annuler renommage.bat\"\r\n"));
}

// The expected line is held as bytes, not text: its accents are in code page 850, where "é" is the
// single byte 0x82.
struct CasRen {
    const char* nom;
    QString nouveau;
    QString ancien;
    QByteArray attendu;

    friend void PrintTo(const CasRen& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class LigneRen : public testing::TestWithParam<CasRen> {};

TEST_P(LigneRen, OctetsDeLaLigne) {
    const CasRen& cas = GetParam();
    EXPECT_EQ(LigneAnnulationBat(T(cas.nouveau), T(cas.ancien)), cas.attendu);
}

// A percent sign is doubled because cmd expands %PATH% even between quotes; "&", "^" and the other
// signs of the last case need no escape there. A refused name would give a rem line, so each case
// also shows that its characters are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cas, LigneRen,
    testing::Values(CasRen{"Simple", "01.JPG", "img_1.jpg", "ren \"01.JPG\" \"img_1.jpg\"\r\n"},
                    CasRen{"AccentsEnPage850", u"été.JPG"_qs, u"Caméra à Noël.jpg"_qs,
                           "ren \"\x82t\x82.JPG\" \"Cam\x82ra \x85 No\x89l.jpg\"\r\n"},
                    CasRen{"PourcentDouble", "100%.JPG", "%PATH%.jpg",
                           "ren \"100%%.JPG\" \"%%PATH%%.jpg\"\r\n"},
                    CasRen{"Latin1EntierEtFlorin", u"ß «ÿ» ½ ƒ.JPG"_qs, u"\u00A0Ø.jpg"_qs,
                           "ren \"\xE1 \xAE\x98\xAF \xAB \x9F.JPG\" \"\xFF\x9D.jpg\"\r\n"},
                    CasRen{"SignesInertesEntreGuillemets", "a&b^c!d$e`f.JPG", "x (1) ; y=z.jpg",
                           "ren \"a&b^c!d$e`f.JPG\" \"x (1) ; y=z.jpg\"\r\n"}),
    [](const testing::TestParamInfo<CasRen>& info) { return std::string(info.param.nom); });

// There is no expected line here: the test checks properties of the comment instead. The names are
// NomNatif so that one of them can be invalid UTF-8.
struct CasRem {
    const char* nom;
    NomNatif nouveau;
    NomNatif ancien;

    friend void PrintTo(const CasRem& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class LigneRem : public testing::TestWithParam<CasRem> {};

// A name the batch file cannot carry gets a comment naming the file, never a ren line: "?" and
// "*" would be wildcards, a quote would end the name, a control character would cut the line.
TEST_P(LigneRem, CommentaireInerte) {
    const CasRem& cas = GetParam();
    const QByteArray ligne = LigneAnnulationBat(cas.nouveau, cas.ancien);
    // The exact ending is asserted first, because the two bytes chopped off below must be the CR
    // LF and nothing else.
    ASSERT_TRUE(ligne.startsWith("rem ")) << ligne.constData();
    ASSERT_TRUE(ligne.endsWith("\r\n"));
    const QByteArray corps = ligne.chopped(2);
    for (const char octet : corps) {
        // char may be signed, in which case 0xE9 would be negative; the cast makes the range test
        // and the printed code use 0 to 255.
        const uchar code = static_cast<uchar>(octet);
        EXPECT_TRUE(code >= 0x20 && code < 0x7F) << "byte " << int(code);
        // cmd still expands percent signs on a rem line, so the names cannot simply be copied into
        // the comment.
        EXPECT_FALSE(QByteArray("%^&|<>\"").contains(octet)) << "byte " << octet;
    }
    // Both names of every case contain "img", so finding it shows that the comment still tells
    // which file it is about.
    EXPECT_TRUE(corps.contains("img"));
}

// One unusable name is enough, whether the new or the old one. In PourcentDansUnNomRefuse,
// "img%.JPG" alone could go in a ren line with its percent doubled; the "?" of the other name
// forces a rem line, where the percent must then not appear at all.
INSTANTIATE_TEST_SUITE_P(
    Cas, LigneRem,
    testing::Values(CasRem{"PointDInterrogation", T("img?.JPG"), T("img.jpg")},
                    CasRem{"Etoile", T("img.JPG"), T("img*.jpg")},
                    CasRem{"Guillemet", T("img\".JPG"), T("img.jpg")},
                    CasRem{"GuillemetTypographique", T(u"img“.JPG"_qs), T("img.jpg")},
                    CasRem{"RetourALaLigne", T("img.JPG"), T("img\nx.jpg")},
                    CasRem{"Tabulation", T("img\t.JPG"), T("img.jpg")},
                    CasRem{"HorsWindows1252", T(u"img_日本.JPG"_qs), T("img.jpg")},
                    CasRem{"Emoji", T("img.JPG"), T(u"img_\U0001F600.jpg"_qs)},
                    CasRem{"EuroQueLaTableChangeEnPointDInterrogation", T(u"img€.JPG"_qs),
                           T("img.jpg")},
                    CasRem{"PuceQueLaTableChangeEnControle", T(u"img•.JPG"_qs), T("img.jpg")},
                    CasRem{"ControleC1", T(u"img\u0081.JPG"_qs), T("img.jpg")},
                    CasRem{"BarreOblique", T("img.JPG"), T("img\\x.jpg")},
                    CasRem{"Utf8Invalide", T("img.JPG"), N("img\xE9.jpg")},
                    CasRem{"PourcentDansUnNomRefuse", T("img%.JPG"), T("img?.jpg")},
                    // The table's stand-ins: the console would read another name.
                    CasRem{"OeDevenuO", T(u"img_Cœur_de_Noël.JPG"_qs), T("img.jpg")},
                    CasRem{"TiretCadratinDevenuTiret", T(u"img—1.JPG"_qs), T("img.jpg")},
                    CasRem{"ApostropheTypographique", T(u"img_l’été.JPG"_qs), T("img.jpg")},
                    CasRem{"SCaronDevenuS", T("img.JPG"), T(u"img_Škoda.jpg"_qs)},
                    CasRem{"PourMilleDevenuPourcent", T(u"img5‰.JPG"_qs), T("img.jpg")},
                    CasRem{"CroixDevenueTraitDeCadre", T(u"img†.JPG"_qs), T("img.jpg")},
                    CasRem{"MarqueDevenueT", T(u"img™.JPG"_qs), T("img.jpg")}),
    [](const testing::TestParamInfo<CasRem>& info) { return std::string(info.param.nom); });

// --- POSIX script: the text ---

TEST(AnnulationSh, CitationSimple) {
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and opens
    // it again: a'b becomes 'a'\''b'. The $(x) and the backquotes stay plain text there.
    EXPECT_EQ(LigneAnnulationSh(N("a'b"), N("$(x) `y`")),
              QByteArray("renomme 'a'\\''b' '$(x) `y`'\n"));
    // The byte 0xE9 is not valid UTF-8 here and must come out unchanged; a passage through QString
    // would replace it.
    EXPECT_EQ(LigneAnnulationSh(N("n\xE9w"), N("o'ld")),
              QByteArray("renomme 'n\xE9w' 'o'\\''ld'\n"));
}

TEST(AnnulationSh, TexteUtf8AvecFinsDeLigneLf) {
    const QByteArray debut = DebutAnnulationSh();
    EXPECT_TRUE(debut.startsWith("#!/bin/sh\n"));
    // A CR would become part of the interpreter's name on the first line and of the last word on
    // the others.
    EXPECT_FALSE(debut.contains('\r'));
    // Decoding replaces each invalid sequence with U+FFFD, so the bytes survive the round trip
    // only if they were valid UTF-8.
    EXPECT_EQ(QString::fromUtf8(debut).toUtf8(), debut);
    EXPECT_TRUE(debut.contains("Vous allez annuler le renommage des fichiers."));
}

// --- POSIX script: run for real ---

// One rename the script must undo: the file is on disk under `nouveau`.
struct Renommage {
    QByteArray nouveau;
    QByteArray ancien;
};

struct Execution {
    int statut = -1;
    QByteArray sortie;
};

// The parameter is the shell's program name, started with the script's path as its argument. Each
// test has its own temporary folder.
class ScriptSh : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(dossier_.isValid()); }
    void TearDown() override { test::VideDossier(dossier()); }

    QString dossier() const { return dossier_.path(); }

    // Puts each file under its new name, its content telling its old name.
    void preparer(const std::vector<Renommage>& renommages) {
        for (const Renommage& r : renommages)
            ASSERT_TRUE(EcritFichier(dossier(), r.nouveau, "contenu de " + r.ancien));
    }

    // The script with the lines of `renommages` in renaming order, complete or not.
    void ecritScript(const std::vector<Renommage>& renommages, bool complet) {
        // The lines follow the order of the renames, as a run would write them; going through them
        // backwards is left to the script.
        QByteArray script = DebutAnnulationSh();
        for (const Renommage& r : renommages)
            script += LigneAnnulationSh(N(r.nouveau), N(r.ancien));
        if (complet)
            script += FinAnnulationSh();
        ASSERT_TRUE(EcritFichier(dossier(), NomAnnulationSh, script));
        ASSERT_TRUE(EcritFichier(dossier(), NomAnnulationBat, "bat"));
    }

    // Runs the script from another folder, Enter typed at the pause.
    Execution lance() {
        // The script is started by its absolute path from the temporary folder, so it has to find
        // its own folder to reach the bare names in its lines.
        QProcess processus;
        processus.setWorkingDirectory(QDir::tempPath());
        // Messages sent to standard error land in the same text as the others, so the tests can
        // look for them in one place.
        processus.setProcessChannelMode(QProcess::MergedChannels);
        processus.start(GetParam(), {dossier() + "/" + NomAnnulationSh});
        processus.write("\n");
        // After the single Enter the script meets the end of its input, so a further read could
        // not leave it waiting.
        processus.closeWriteChannel();
        EXPECT_TRUE(processus.waitForFinished(30000));
        return {processus.exitCode(), processus.readAll()};
    }

    std::set<QByteArray> noms() const { return NomsDuDossierSur(dossier()); }

    QTemporaryDir dossier_;
};

// Run as code, the $(...) or backquotes would create a file "pirate"; "-rf" could be taken for
// options by mv or rm. The last pair puts the difficult name on the new side, which the script has
// to find rather than give back.
const std::vector<Renommage> kNomsHostiles = {
    {"1.JPG", "avec des espaces.jpg"},         {"2.JPG", "l'apostrophe et \"guillemets\".jpg"},
    {"3.JPG", "$HOME et $(touch pirate).jpg"}, {"4.JPG", "`touch pirate`.jpg"},
    {"5.JPG", "100% ! * ? [a].jpg"},           {"6.JPG", "-rf"},
    {"7.JPG", "ligne\nsuivante.jpg"},          {"8.JPG", "tab\tulation.jpg"},
    {"9.JPG", "caf\xE9 invalide \xFF.jpg"},    {"-n 'x'$y.JPG", "ancien nom.jpg"},
};

TEST_P(ScriptSh, RendLeursOctetsExactsAuxNomsHostiles) {
    preparer(kNomsHostiles);
    ecritScript(kNomsHostiles, true);
    // The undo files are left out because a successful script removes them; what remains must
    // match after the undo, although the names have changed.
    const auto avant = ContenusDuDossier(dossier(), {NomAnnulationSh, NomAnnulationBat});

    const Execution execution = lance();

    EXPECT_EQ(execution.statut, 0) << execution.sortie.constData();
    std::set<QByteArray> attendus;
    for (const Renommage& r : kNomsHostiles)
        attendus.insert(r.ancien);
    EXPECT_EQ(noms(), attendus); // both undo files removed, nothing else created ("pirate")
    for (const Renommage& r : kNomsHostiles)
        EXPECT_EQ(test::LitFichier(dossier(), r.ancien), "contenu de " + r.ancien);
    EXPECT_EQ(ContenusDuDossier(dossier()), avant);
    EXPECT_TRUE(execution.sortie.contains("Vous allez annuler le renommage des fichiers."));
}

// b -> c then a -> b in the run: undone from the last, so both get their names back.
TEST_P(ScriptSh, DefaitLesChainesALEnvers) {
    // Undoing c -> b first would find b still held by "fichier a". Undoing b -> a first frees b,
    // and "fichier b" can then return to it.
    ASSERT_TRUE(EcritFichier(dossier(), "c", "fichier b"));
    ASSERT_TRUE(EcritFichier(dossier(), "b", "fichier a"));
    ecritScript({{"c", "b"}, {"b", "a"}}, true);

    EXPECT_EQ(lance().statut, 0);
    EXPECT_EQ(test::LitFichier(dossier(), "a"), "fichier a");
    EXPECT_EQ(test::LitFichier(dossier(), "b"), "fichier b");
    EXPECT_EQ(noms(), (std::set<QByteArray>{"a", "b"}));
}

// The run was killed after k renames: the script holds k lines and no closing line.
TEST_P(ScriptSh, ScriptInterrompuDefaitLesRenommagesEnregistres) {
    const std::vector<Renommage> tous = {
        {"1.JPG", "a.jpg"}, {"2.JPG", "b.jpg"}, {"3.JPG", "c.jpg"}};
    // k = 0 is a script with no line to undo, which must still end with 0. At k = 3 every rename
    // is recorded, but without the closing line the run still counts as stopped early.
    for (size_t k = 0; k <= tous.size(); ++k) {
        SCOPED_TRACE(k);
        const std::vector<Renommage> faits(tous.begin(), tous.begin() + std::ptrdiff_t(k));
        preparer(faits);
        ecritScript(faits, false);

        const Execution execution = lance();

        EXPECT_EQ(execution.statut, 0) << execution.sortie.constData();
        std::set<QByteArray> attendus;
        for (const Renommage& r : faits)
            attendus.insert(r.ancien);
        EXPECT_EQ(noms(), attendus);
        EXPECT_TRUE(execution.sortie.contains("arrêté avant la fin"));
        // The next round needs an empty folder: an a.jpg left from k = 1 would be a name already
        // taken at k = 2, and the script would end with 1.
        for (const Renommage& r : faits)
            unlink(test::CheminOctets(dossier(), r.ancien).constData());
    }
}

// A name taken again since the run: that file keeps its new name, the others come back, the
// script says so, keeps itself for another try and ends with 1; once the name is freed, the
// second run finishes the work.
TEST_P(ScriptSh, NomReprisGardeLeScriptPourUnNouvelEssai) {
    const std::vector<Renommage> faits = {{"1.JPG", "a.jpg"}, {"2.JPG", "b.jpg"}};
    preparer(faits);
    ecritScript(faits, true);
    ASSERT_TRUE(test::CreeDossier(dossier(), "a.jpg")); // a folder must never receive the file

    const Execution premiere = lance();

    EXPECT_EQ(premiere.statut, 1);
    EXPECT_TRUE(premiere.sortie.contains("a.jpg est déjà pris"));
    EXPECT_EQ(noms(),
              (std::set<QByteArray>{"1.JPG", "a.jpg", "b.jpg", NomAnnulationBat, NomAnnulationSh}));
    // mv given an existing folder as its target moves the file inside it, so the folder must still
    // be empty.
    EXPECT_EQ(test::EtatDossier(dossier() + "/a.jpg").size(), 0u);

    ASSERT_EQ(rmdir(test::CheminOctets(dossier(), "a.jpg").constData()), 0);
    // The first run already gave b.jpg back, so 2.JPG no longer exists; this second run must not
    // count that as a failure.
    const Execution seconde = lance();

    EXPECT_EQ(seconde.statut, 0) << seconde.sortie.constData();
    EXPECT_EQ(noms(), (std::set<QByteArray>{"a.jpg", "b.jpg"}));
}

TEST_P(ScriptSh, LienPendantCompteCommeNomPris) {
    preparer({{"1.JPG", "a.jpg"}});
    ecritScript({{"1.JPG", "a.jpg"}}, true);
    // A test that follows the link, such as [ -e ], finds nothing at a.jpg, yet the entry exists
    // and a plain mv would replace it.
    ASSERT_TRUE(test::CreeLien(dossier(), "a.jpg", "nulle-part"));

    EXPECT_EQ(lance().statut, 1);
    EXPECT_EQ(test::LitFichier(dossier(), "1.JPG"), "contenu de a.jpg");
}

TEST_P(ScriptSh, FichierDisparuEstSignale) {
    // No file is put on disk, under either name, so this is a lost file and not one already given
    // back.
    ecritScript({{"1.JPG", "a.jpg"}}, true);

    const Execution execution = lance();

    EXPECT_EQ(execution.statut, 1);
    EXPECT_TRUE(execution.sortie.contains("1.JPG est introuvable"));
    EXPECT_TRUE(noms().contains(NomAnnulationSh));
}

// The line was written but its rename did not take place: a.jpg still has its old name. Without
// OubliDerniereLigneSh, the script would look for a missing 1.JPG and find a.jpg taken. No batch
// file is written either, and its absence must not change the exit status.
TEST_P(ScriptSh, LigneOublieeNEstPasDefaite) {
    ASSERT_TRUE(EcritFichier(dossier(), "a.jpg", "a"));
    QByteArray script = DebutAnnulationSh() + LigneAnnulationSh(N("1.JPG"), N("a.jpg")) +
                        OubliDerniereLigneSh() + FinAnnulationSh();
    ASSERT_TRUE(EcritFichier(dossier(), NomAnnulationSh, script));

    const Execution execution = lance();

    EXPECT_EQ(execution.statut, 0) << execution.sortie.constData();
    EXPECT_EQ(noms(), (std::set<QByteArray>{"a.jpg"}));
}

// A shell that is not installed makes these tests fail, since waitForFinished then returns false;
// they are not skipped.
INSTANTIATE_TEST_SUITE_P(Shells, ScriptSh, testing::Values("dash", "bash"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace kalvimbra

// The undo lines of ASCII names skip the code-page conversion; they must be what the conversion
// gives. The oracle: the same name with an "é" added, which takes the converting path and only
// adds its code page 850 byte (0x82) to the line.

namespace kalvimbra {
namespace {

NomNatif Nom(const QByteArray& octets) {
    return NomNatif{octets};
}

// Removing every 0x82 is exact here: the names compared are ASCII apart from the added "é", so no
// other byte of the line can have that value.
QByteArray SansE(QByteArray ligne) {
    return ligne.replace('\x82', QByteArray());
}

TEST(LignesAnnulationAscii, EveryAsciiCharacterIsTreatedAsByTheConversion) {
    // Starts at 1 because a file name cannot hold a NUL byte.
    for (int code = 1; code < 0x80; ++code) {
        for (const QByteArray& forme :
             {QByteArray("x%1y"), QByteArray("%1"), QByteArray("a%1%1")}) {
            QByteArray octets = forme;
            // Replaced text is not searched again, so for the percent sign itself "a%1%1" becomes
            // "a%%", two percents in a row.
            octets.replace("%1", QByteArray(1, char(code)));
            const NomNatif ascii = Nom(octets);
            const NomNatif accentue = Nom(octets + "\xC3\xA9"); // "é" in UTF-8
            const NomNatif autre = Nom("IMG_" + octets);
            const NomNatif autreAccentue = Nom("IMG_" + octets + "\xC3\xA9");
            ASSERT_EQ(NomTransposableEnBat(ascii), NomTransposableEnBat(accentue))
                << "code " << code << " in " << forme.constData();
            // A refused name gives a rem line, which holds only printable ASCII; the "é" would not
            // be a 0x82 byte in it and the comparison would mean nothing.
            if (!NomTransposableEnBat(ascii))
                continue;
            // For "A" in the first form, the accented line has 0x82 after xAy and after IMG_xAy;
            // without them it must read ren "xAy" "IMG_xAy".
            EXPECT_EQ(LigneAnnulationBat(ascii, autre),
                      SansE(LigneAnnulationBat(accentue, autreAccentue)))
                << "code " << code << " in " << forme.constData();
        }
    }
}

TEST(LignesAnnulationAscii, PercentIsDoubledAndControlsGiveARemLine) {
    EXPECT_EQ(LigneAnnulationBat(Nom("100%.JPG"), Nom("a%b.jpg")),
              "ren \"100%%.JPG\" \"a%%b.jpg\"\r\n");
    EXPECT_TRUE(LigneAnnulationBat(Nom("a\tb.JPG"), Nom("c.jpg")).startsWith("rem "));
    // An empty name has nothing to rename, so it too gives a comment instead of a ren line with
    // empty quotes.
    EXPECT_TRUE(LigneAnnulationBat(Nom(""), Nom("c.jpg")).startsWith("rem "));
}

TEST(LignesAnnulationAscii, ShellLinesQuoteEveryByte) {
    EXPECT_EQ(LigneAnnulationSh(Nom("l'été.JPG"), Nom("a b.jpg")),
              "renomme 'l'\\''été.JPG' 'a b.jpg'\n");
    // Each quote of the first name becomes '\'' between the outer quotes. The empty name must
    // still be written as '', or the shell would see one argument fewer.
    EXPECT_EQ(LigneReservationSh(Nom("''"), Nom("")), "reserve ''\\'''\\''' ''\n");
}

} // namespace
} // namespace kalvimbra
