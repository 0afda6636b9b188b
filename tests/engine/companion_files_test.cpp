// SPDX-License-Identifier: GPL-3.0-or-later
// The files of one picture renamed together, on the disk: a table of folders, each through the
// dry run (the plan), the run, its report and the folder it leaves, then both ways back (the
// undo without a shell and the POSIX script), each of which must give the folder as it was.

#include "engine/batch_rename.h"

#include "common/container_builder.h"
#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "common/file_system_relay.h"
#include "engine/rename_fixture.h"
#include "engine/undo_restore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace kalvimbra {
namespace {

using test::Texte;

const QByteArray kDossierFichiers = "[dossier]";
const QByteArray kLien = "[lien]";

// A raw file: a TIFF structure with its shot date, whatever its extension.
QByteArray Brut(const QByteArray& date) {
    test::ConstructeurExif exif;
    exif.ascii(test::Ifd::Exif, 0x9003, date);
    return test::FichierTiff(exif);
}

struct CasGroupes {
    const char* nom;
    // Every entry of the folder: a name and its content (kDossierFichiers: a folder, kLien: a
    // symbolic link to the first file).
    std::vector<std::pair<QByteArray, QByteArray>> dossier;
    std::vector<QByteArray> listes; // the file list, in its order
    QString modele;
    TriFichiers tri = TriFichiers::ParNom;
    QStringList rapport;
    bool associes = true;
    bool casseIgnoree = false; // the file system says names differing by case are one
    PhotosSansDate sansDate = PhotosSansDate::An2000;

    friend void PrintTo(const CasGroupes& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

// The local file system, saying that names differing by case alone are one name.
class SystemeSansCasse : public SystemeFichiersRelais {
public:
    SystemeSansCasse() : SystemeFichiersRelais(SystemeFichiersLocal()) {}
    bool casseIgnoree(const CheminNatif&, const NomNatif&) override { return true; }
};

class GroupesSurDisque : public testing::TestWithParam<CasGroupes> {
protected:
    void SetUp() override {
        ASSERT_TRUE(photos_.isValid() && donnees_.isValid());
        ASSERT_TRUE(test::EcritCatalogue(donnees_.filePath("Parametres.dat")));
        dialogues_.reponseParDefaut = true;
        for (const auto& [nom, contenu] : GetParam().dossier) {
            if (contenu == kDossierFichiers)
                ASSERT_TRUE(test::CreeDossier(photos_.path(), nom));
            else if (contenu == kLien)
                ASSERT_TRUE(test::CreeLien(photos_.path(), nom, GetParam().dossier.front().first));
            else
                ASSERT_TRUE(test::EcritFichier(photos_.path(), nom, contenu));
        }
    }

    ResultatRenommage lance(bool simulation) {
        const CasGroupes& cas = GetParam();
        DemandeRenommage demande = test::Demande(photos_.path(), test::Noms(cas.listes), cas.modele,
                                                 donnees_.filePath("Parametres.dat"));
        demande.tri = cas.tri;
        demande.fichierAnnulation = true;
        demande.fichiersAssocies = cas.associes;
        demande.reglages.SansDate = cas.sansDate;
        demande.simulation = simulation;
        SansProgression progression;
        SystemeSansCasse sansCasse;
        return RenommeFichiers(demande, dialogues_, progression,
                               cas.casseIgnoree ? sansCasse : SystemeFichiersLocal());
    }

    // The folder without the undo files.
    std::map<QByteArray, QByteArray> etat() const {
        std::map<QByteArray, QByteArray> etat = test::EtatDossier(photos_.path());
        for (const QByteArray& nom : test::kFichiersAnnulation)
            etat.erase(nom);
        return etat;
    }

    // Every file named in a report line "A -> B" is at B with A's content; the others are
    // where they were.
    std::map<QByteArray, QByteArray> etatAttendu(const std::map<QByteArray, QByteArray>& avant,
                                                 const QStringList& rapport) const {
        std::map<QByteArray, QByteArray> attendu = avant;
        for (const QString& ligne : rapport) {
            const qsizetype fleche = ligne.indexOf(QStringLiteral(" -> "));
            if (fleche < 0)
                continue;
            const QByteArray ancien = ligne.left(fleche).toUtf8();
            const QByteArray nouveau = ligne.mid(fleche + 4).toUtf8();
            attendu[nouveau] = avant.at(ancien);
            attendu.erase(ancien);
        }
        return attendu;
    }

    QTemporaryDir photos_;
    QTemporaryDir donnees_;
    test::DialoguesFactices dialogues_;
};

TEST_P(GroupesSurDisque, LePlanLeRenommageEtLesDeuxAnnulations) {
    const CasGroupes& cas = GetParam();
    const std::map<QByteArray, QByteArray> avant = etat();

    const ResultatRenommage apercu = lance(true);
    EXPECT_EQ(apercu.rapport, cas.rapport);
    EXPECT_EQ(etat(), avant);

    const ResultatRenommage resultat = lance(false);
    EXPECT_EQ(resultat.rapport, cas.rapport);
    const std::map<QByteArray, QByteArray> apres = etatAttendu(avant, cas.rapport);
    EXPECT_EQ(etat(), apres);
    if (apres == avant) {
        EXPECT_TRUE(resultat.fichierAnnulation.isEmpty());
        return;
    }

    const ResultatRestauration restauration =
        RestaureNoms(SystemeFichiersLocal(), CheminNatif::depuisTexte(photos_.path()), false);
    EXPECT_TRUE(restauration.tousRendus) << restauration.lignes.join('\n').toStdString();
    EXPECT_EQ(etat(), avant);

    ASSERT_EQ(lance(false).rapport, cas.rapport);
    QByteArray sortie;
    EXPECT_EQ(test::LanceScriptSh(photos_.filePath(NomAnnulationSh), sortie), 0) << sortie.data();
    EXPECT_EQ(etat(), avant);
}

const QByteArray kXmp = "<x:xmpmeta/>";

INSTANTIATE_TEST_SUITE_P(
    Dossiers, GroupesSurDisque,
    testing::Values(
        // The raw file's date sorts and names its pair; the JPEG's own date counts for nothing.
        CasGroupes{"PaireBrutJpegTrieeParLeCliche",
                   {{"IMG_0001.CR2", Brut("2021:04:11 10:00:00")},
                    {"IMG_0001.JPG", test::JpegDate("2021:04:11 08:00:00")},
                    {"IMG_0002.JPG", test::JpegDate("2021:04:11 09:00:00")}},
                   {"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0002.JPG"},
                   "<N> <DC> <HC>",
                   TriFichiers::ParDateCliche,
                   {"IMG_0002.JPG -> 1 20210411 090000.JPG",
                    "IMG_0001.CR2 -> 2 20210411 100000.CR2",
                    "IMG_0001.JPG -> 2 20210411 100000.JPG"}},
        CasGroupes{"SansLesFichiersAssociesChacunSonNumero",
                   {{"IMG_0001.CR2", Brut("2021:04:11 10:00:00")},
                    {"IMG_0001.JPG", test::JpegDate("2021:04:11 08:00:00")},
                    {"IMG_0001.xmp", kXmp}},
                   {"IMG_0001.CR2", "IMG_0001.JPG"},
                   "<N>",
                   TriFichiers::ParNom,
                   {"IMG_0001.CR2 -> 1.CR2", "IMG_0001.JPG -> 2.JPG"},
                   false},
        // Both conventions of the sidecar: STEM.xmp is named like the others, STEM.EXT.xmp
        // follows the raw file's new name and keeps its own end.
        CasGroupes{"TripleEtLesDeuxFormesDuXmp",
                   {{"IMG_0042.CR3", Brut("2022:07:01 12:00:00")},
                    {"IMG_0042.JPG", test::JpegDate("2022:07:01 12:00:00")},
                    {"IMG_0042.xmp", kXmp},
                    {"IMG_0042.CR3.xmp", kXmp + "cr3"}},
                   {"IMG_0042.CR3", "IMG_0042.JPG"},
                   "<N>",
                   TriFichiers::ParNom,
                   {"IMG_0042.CR3 -> 1.CR3", "IMG_0042.JPG -> 1.JPG",
                    "IMG_0042.CR3.xmp -> 1.CR3.xmp", "IMG_0042.xmp -> 1.XMP"}},
        // A Live Photo: the still is the main file, its video and its edits follow.
        CasGroupes{
            "LivePhotoEtSesRetouches",
            {{"IMG_0500.MOV", "video"}, {"IMG_0500.HEIC", "heic"}, {"IMG_0500.AAE", "<plist/>"}},
            {"IMG_0500.MOV", "IMG_0500.HEIC"},
            "<N>",
            TriFichiers::ParNom,
            {"IMG_0500.HEIC -> 1.HEIC", "IMG_0500.MOV -> 1.MOV", "IMG_0500.AAE -> 1.AAE"}},
        // The list shows the JPEG alone: its sidecar follows; the raw file the list leaves out
        // and that raw file's own sidecar stay.
        CasGroupes{"SidecarDontLaPhotoNEstPasListee",
                   {{"IMG_0007.JPG", test::JpegDate("2020:01:01 10:00:00")},
                    {"IMG_0007.NEF", Brut("2020:01:01 10:00:00")},
                    {"IMG_0007.xmp", kXmp},
                    {"IMG_0007.NEF.xmp", kXmp + "nef"}},
                   {"IMG_0007.JPG"},
                   "<N>",
                   TriFichiers::ParNom,
                   {"IMG_0007.JPG -> 1.JPG", "IMG_0007.xmp -> 1.XMP"}},
        // The JPEG's new name is taken: its raw file keeps its name too; the next group goes on.
        CasGroupes{"LeNomDuSecondMembrePris",
                   {{"IMG_0001.CR2", Brut("2021:04:11 10:00:00")},
                    {"IMG_0001.JPG", test::JpegDate("2021:04:11 10:00:00")},
                    {"IMG_0001.xmp", kXmp},
                    {"1.JPG", "déjà là"},
                    {"IMG_0002.JPG", test::JpegDate("2021:04:11 11:00:00")}},
                   {"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.JPG"},
                   "<N>",
                   TriFichiers::ParNom,
                   {Texte("IMG_0001.CR2 n'a pas pu être renommé : fichier associé à "
                          "IMG_0001.JPG, qui garde son nom"),
                    Texte("1.JPG existe déjà !"),
                    Texte("IMG_0001.xmp n'a pas pu être renommé : fichier associé à "
                          "IMG_0001.JPG, qui garde son nom"),
                    "IMG_0002.JPG -> 2.JPG"}},
        // The stem counts with its case: img_0005.xmp is another picture's. Two files of one
        // extension are two pictures.
        CasGroupes{"DifferencesDeCasse",
                   {{"IMG_0005.JPG", "a"},
                    {"IMG_0005.jpg", "b"},
                    {"IMG_0005.Xmp", kXmp},
                    {"img_0005.xmp", kXmp + "autre"}},
                   {"IMG_0005.JPG", "IMG_0005.jpg"},
                   "<N>",
                   TriFichiers::ParNom,
                   {"IMG_0005.JPG -> 1.JPG", "IMG_0005.Xmp -> 1.XMP", "IMG_0005.jpg -> 2.JPG"}},
        // Where the file system ignores case, so does the stem.
        CasGroupes{
            "CasseIgnoreeParLeSystemeDeFichiers",
            {{"IMG_0005.JPG", "a"}, {"img_0005.xmp", kXmp}, {"img_0005.jpg.xmp", kXmp + "jpg"}},
            {"IMG_0005.JPG"},
            "<N>",
            TriFichiers::ParNom,
            {"IMG_0005.JPG -> 1.JPG", "img_0005.jpg.xmp -> 1.JPG.xmp", "img_0005.xmp -> 1.XMP"},
            true,
            true},
        // Two listed names that differ by case alone: the file system tells them apart, even if
        // asked through two hard links it would seem to ignore case; img_5.xmp stays img_5.jpg's.
        CasGroupes{"DeuxNomsListesQuiNeDifferentQueParLaCasse",
                   {{"AAA.JPG", "a"},
                    {"aaa.jpg", "a2"},
                    {"IMG_5.JPG", "5"},
                    {"img_5.jpg", "autre 5"},
                    {"img_5.xmp", kXmp}},
                   {"AAA.JPG", "aaa.jpg", "IMG_5.JPG", "img_5.jpg"},
                   "<N>",
                   TriFichiers::ParNom,
                   {"AAA.JPG -> 1.JPG", "aaa.jpg -> 2.JPG", "IMG_5.JPG -> 3.JPG",
                    "img_5.jpg -> 4.JPG", "img_5.xmp -> 4.XMP"},
                   true,
                   true},
        CasGroupes{"UnRadicalPrefixeDUnAutre",
                   {{"IMG_1.JPG", "1"},
                    {"IMG_10.JPG", "10"},
                    {"IMG_1.xmp", kXmp + "1"},
                    {"IMG_10.xmp", kXmp + "10"},
                    {"IMG_1.JPG.xmp", kXmp + "1jpg"}},
                   {"IMG_1.JPG", "IMG_10.JPG"},
                   "<N>",
                   TriFichiers::ParNom,
                   {"IMG_1.JPG -> 1.JPG", "IMG_1.JPG.xmp -> 1.JPG.xmp", "IMG_1.xmp -> 1.XMP",
                    "IMG_10.JPG -> 2.JPG", "IMG_10.xmp -> 2.XMP"}},
        // A photo without a shot date that keeps its name keeps its sidecar's too.
        CasGroupes{"UnePhotoSansDateGardeSonNomEtSesAssocies",
                   {{"IMG_0009.JPG", test::JpegSansExif()},
                    {"IMG_0009.xmp", kXmp},
                    {"IMG_0010.JPG", test::JpegDate("2020:01:01 10:00:00")}},
                   {"IMG_0009.JPG", "IMG_0010.JPG"},
                   "<DC>",
                   TriFichiers::ParNom,
                   {Texte("IMG_0009.JPG garde son nom : pas de date de prise de vue."),
                    Texte("IMG_0009.xmp garde son nom : fichier associé à IMG_0009.JPG, qui "
                          "garde le sien."),
                    "IMG_0010.JPG -> 20200101.JPG"},
                   true,
                   false,
                   PhotosSansDate::GarderNom},
        // Ten files, five numbers: one digit, as the last number has.
        CasGroupes{"LesNumerosOntLaLargeurDuDernierGroupe",
                   {{"A0.CR2", "a0"},
                    {"A0.JPG", "j0"},
                    {"A1.CR2", "a1"},
                    {"A1.JPG", "j1"},
                    {"A2.CR2", "a2"},
                    {"A2.JPG", "j2"},
                    {"A3.CR2", "a3"},
                    {"A3.JPG", "j3"},
                    {"A4.CR2", "a4"},
                    {"A4.JPG", "j4"}},
                   {"A0.CR2", "A0.JPG", "A1.CR2", "A1.JPG", "A2.CR2", "A2.JPG", "A3.CR2", "A3.JPG",
                    "A4.CR2", "A4.JPG"},
                   "<N>",
                   TriFichiers::ParNom,
                   {"A0.CR2 -> 1.CR2", "A0.JPG -> 1.JPG", "A1.CR2 -> 2.CR2", "A1.JPG -> 2.JPG",
                    "A2.CR2 -> 3.CR2", "A2.JPG -> 3.JPG", "A3.CR2 -> 4.CR2", "A3.JPG -> 4.JPG",
                    "A4.CR2 -> 5.CR2", "A4.JPG -> 5.JPG"}},
        // Only regular files follow: not a folder, not a symbolic link.
        CasGroupes{"UnDossierEtUnLienNommesCommeDesSidecars",
                   {{"IMG_0003.JPG", "photo"},
                    {"IMG_0003.xmp", kDossierFichiers},
                    {"IMG_0003.aae", kLien}},
                   {"IMG_0003.JPG"},
                   "<N>",
                   TriFichiers::ParNom,
                   {"IMG_0003.JPG -> 1.JPG"}}),
    [](const testing::TestParamInfo<CasGroupes>& info) { return info.param.nom; });

} // namespace
} // namespace kalvimbra
