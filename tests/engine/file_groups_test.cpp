// SPDX-License-Identifier: GPL-3.0-or-later
// Which files make a group, and in what order, from the names alone: the main file's kind, the
// two forms of sidecar, a second file of one extension, names that cannot take part (a file not
// there, a name listed twice, an undo file), a name that is both a stem's sidecar and a
// member's, case as the file system counts it. The groups come in the list's order of their main
// files.

#include "engine/file_groups.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace kalvimbra {
namespace {

struct CasRegroupement {
    const char* nom;
    std::vector<QByteArray> listes;
    std::vector<QByteArray> autres; // the folder's other names
    QStringList groupes;            // each "MAIN + COMPANION + ...", unlisted ones in brackets
    std::set<QByteArray> pasOrdinaires = {};
    bool casseIgnoree = false;
    std::vector<QByteArray> absents = {}; // listed, but their facts say they are not there

    friend void PrintTo(const CasRegroupement& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class Regroupement : public testing::TestWithParam<CasRegroupement> {};

TEST_P(Regroupement, LesGroupesEtLeurOrdre) {
    const CasRegroupement& cas = GetParam();
    std::vector<NomNatif> fichiers;
    std::vector<bool> presents;
    std::vector<NomNatif> dossier;
    for (const QByteArray& nom : cas.listes) {
        fichiers.push_back({nom});
        presents.push_back(std::find(cas.absents.begin(), cas.absents.end(), nom) ==
                           cas.absents.end());
        dossier.push_back({nom});
    }
    for (const QByteArray& nom : cas.autres)
        dossier.push_back({nom});
    const std::vector<GroupeFichiers> groupes = RegroupeFichiers(
        fichiers, presents, dossier,
        [&](const NomNatif& nom) { return !cas.pasOrdinaires.contains(nom.octets); },
        cas.casseIgnoree);
    QStringList textes;
    for (const GroupeFichiers& groupe : groupes) {
        QStringList membres;
        for (const MembreGroupe& membre : groupe.membres) {
            const QString nom = membre.nom.texte();
            membres.append(membre.position < 0 ? u'[' + nom + u']' : nom);
            if (membre.position >= 0) {
                EXPECT_EQ(fichiers[std::size_t(membre.position)], membre.nom);
            }
            if (membre.prolonge >= 0) {
                EXPECT_TRUE(membre.nom.octets.toLower().startsWith(
                    groupe.membres[std::size_t(membre.prolonge)].nom.octets.toLower() + '.'));
            }
        }
        textes.append(membres.join(QStringLiteral(" + ")));
    }
    EXPECT_EQ(textes, cas.groupes);
    // The plan asks for groups only where they are possible.
    if (std::any_of(groupes.begin(), groupes.end(),
                    [](const GroupeFichiers& groupe) { return groupe.membres.size() > 1; })) {
        EXPECT_TRUE(GroupesPossibles(fichiers, dossier));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Noms, Regroupement,
    testing::Values(
        CasRegroupement{"LeBrutPuisLaPhotoPuisLaVideo",
                        {"A.MOV", "A.JPG", "A.NEF", "B.MP4", "B.HEIC", "C.MOV", "C.txt"},
                        {},
                        {"A.NEF + A.MOV + A.JPG", "B.HEIC + B.MP4", "C.MOV + C.txt"}},
        CasRegroupement{"LesDeuxFormesDeSidecarsEtLeursExtensions",
                        {"A.CR3", "A.JPG"},
                        {"A.xmp", "A.CR3.xmp", "A.JPG.json", "A.aae", "A.pp3", "A.CR3.pp3", "A.dop",
                         "A.thm", "A.WAV", "A.json", "A.CR3.aae", "A.doc"},
                        {"A.CR3 + A.JPG + [A.CR3.pp3] + [A.CR3.xmp] + [A.JPG.json] + [A.WAV] + "
                         "[A.aae] + [A.dop] + [A.pp3] + [A.thm] + [A.xmp]"}},
        // A listed NAME.EXT.xmp follows NAME.EXT; without it listed, it is a file of its own.
        CasRegroupement{"UnSidecarListe",
                        {"A.CR2", "A.CR2.xmp", "B.NEF.xmp", "C.xmp"},
                        {"B.NEF"},
                        {"A.CR2 + A.CR2.xmp", "B.NEF.xmp", "C.xmp"}},
        CasRegroupement{"UneSecondeExtensionEstUneAutrePhoto",
                        {"A.JPG", "A.jpg", "A.CR2"},
                        {"A.xmp", "A.XMP"},
                        {"A.jpg", "A.CR2 + A.JPG + [A.XMP]"}},
        CasRegroupement{"CeQuiNeFaitPasPartieDUnGroupe",
                        {"A.JPG", "A.CR2", "A.JPG", "Annuler renommage.sh", "Annuler renommage.JPG",
                         "sans", "sans.JPG", ".JPG"},
                        {"A.JPG.xmp", "Annuler renommage.xmp", "sans.xmp"},
                        {"A.JPG + [A.JPG.xmp]", "A.CR2", "A.JPG", "Annuler renommage.sh",
                         "Annuler renommage.JPG + [Annuler renommage.xmp]", "sans",
                         "sans.JPG + [sans.xmp]", ".JPG"},
                        {},
                        false,
                        {"A.CR2"}},
        CasRegroupement{"UnFichierAbsentEstSeul",
                        {"A.JPG", "A.CR2"},
                        {},
                        {"A.JPG", "A.CR2"},
                        {},
                        false,
                        {"A.CR2"}},
        CasRegroupement{"SeulUnFichierOrdinaireSuit",
                        {"A.JPG"},
                        {"A.xmp", "A.aae"},
                        {"A.JPG + [A.aae]"},
                        {"A.xmp"}},
        // A.JPG.xmp is the sidecar of A.JPG, and of the stem of A.JPG.MOV: the member's first.
        CasRegroupement{"UnNomSidecarDeDeuxGroupes",
                        {"A.JPG", "A.JPG.MOV"},
                        {"A.JPG.xmp"},
                        {"A.JPG + [A.JPG.xmp]", "A.JPG.MOV"}},
        CasRegroupement{"LaCasseCompteOuNon",
                        {"IMG_1.JPG", "img_1.CR2", "IMG_10.JPG"},
                        {"img_1.xmp", "IMG_1.JPG.XMP", "IMG_10.xmp"},
                        {"IMG_1.JPG + [IMG_1.JPG.XMP]", "img_1.CR2 + [img_1.xmp]",
                         "IMG_10.JPG + [IMG_10.xmp]"}},
        CasRegroupement{
            "LaCasseIgnoree",
            {"IMG_1.JPG", "img_1.CR2", "IMG_10.JPG"},
            {"img_1.xmp", "IMG_1.jpg.XMP", "IMG_10.xmp"},
            {"img_1.CR2 + IMG_1.JPG + [IMG_1.jpg.XMP] + [img_1.xmp]", "IMG_10.JPG + [IMG_10.xmp]"},
            {},
            true},
        // "ı" (dotless i) is "I" in upper case: with case ignored, one stem.
        CasRegroupement{"UnRadicalNonAsciiPlie",
                        {"ıMG.JPG", "img.CR2", "Été.JPG"},
                        {},
                        {"img.CR2 + ıMG.JPG", "Été.JPG"},
                        {},
                        true}),
    [](const testing::TestParamInfo<CasRegroupement>& info) { return info.param.nom; });

struct CasPossibles {
    const char* nom;
    std::vector<QByteArray> listes;
    std::vector<QByteArray> autres; // the folder's other names
    bool possibles;

    friend void PrintTo(const CasPossibles& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class GroupesPossiblesDes : public testing::TestWithParam<CasPossibles> {};

TEST_P(GroupesPossiblesDes, Noms) {
    const CasPossibles& cas = GetParam();
    std::vector<NomNatif> fichiers;
    std::vector<NomNatif> dossier;
    for (const QByteArray& nom : cas.listes) {
        fichiers.push_back({nom});
        dossier.push_back({nom});
    }
    for (const QByteArray& nom : cas.autres)
        dossier.push_back({nom});
    EXPECT_EQ(GroupesPossibles(fichiers, dossier), cas.possibles);
}

INSTANTIATE_TEST_SUITE_P(
    Noms, GroupesPossiblesDes,
    testing::Values(CasPossibles{"DesPhotosSeules",
                                 {"IMG_0001.JPG", "IMG_0002.JPG", "Été.jpg", "été 2.jpg", "sans",
                                  ".JPG", "point."},
                                 {"notes.txt", "Thumbs.db", "xmp", ".xmp"},
                                 false},
                    CasPossibles{"UnRadicalDeuxFois", {"IMG_0001.JPG", "img_0001.cr2"}, {}, true},
                    CasPossibles{"UnRadicalAccentueDeuxFois", {"été.jpg", "ÉTÉ.MOV"}, {}, true},
                    CasPossibles{"UnSidecarDansLeDossier", {"IMG_0001.JPG"}, {"AUTRE.XMP"}, true},
                    CasPossibles{
                        "UnSidecarDUnFichierListe", {"IMG_0001.JPG", "B.NEF.Json"}, {}, true}),
    [](const testing::TestParamInfo<CasPossibles>& info) { return info.param.nom; });

} // namespace
} // namespace kalvimbra
