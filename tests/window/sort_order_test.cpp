// SPDX-License-Identifier: GPL-3.0-or-later
// The sort list: each entry numbers the files in its own order.

#include "common/exif_builder.h"
#include "common/file_system_relay.h"
#include "engine/sort_orders.h"
#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <map>

namespace kalvimbra::test {
namespace {

// The machine's file system, with the creation dates given by the test.
class SystemeDatesCreation : public SystemeFichiersRelais {
public:
    // Only dates() is overridden in this class, so the files it serves are the ones really written
    // to disk.
    SystemeDatesCreation() : SystemeFichiersRelais(SystemeFichiersLocal()) {}
    // Keyed by the raw bytes of the file name, the form NomNatif::octets has, so that a lookup
    // needs no decoding.
    std::map<QByteArray, QDateTime> creations;

    DatesFichier dates(const CheminNatif& dossier, const NomNatif& nom) override {
        DatesFichier lues = SystemeFichiersRelais::dates(dossier, nom);
        if (const auto trouvee = creations.find(nom.octets); trouvee != creations.end())
            lues.creation = trouvee->second;
        return lues;
    }
};

// One entry of the sort list. The nom field becomes part of a test name, so it is limited to
// letters, digits and underscores; libelle must match the text in the combo box.
struct CasTri {
    const char* nom;
    QString libelle;
    QStringList rapport; // the dry run's report: the files in the order numbered
};

class TriDesFichiers : public testing::TestWithParam<CasTri> {};

TEST_P(TriDesFichiers, LEntreeNumeroteDansSonOrdre) {
    EnvironnementFenetre environnement;
    SystemeDatesCreation systeme;
    // Name order a, b, c; shot order b, c, a; creation order c, a, b.
    const std::map<QString, std::pair<QByteArray, QDate>> photos = {
        {QStringLiteral("a.jpg"), {"2003:03:03 10:00:00", QDate(2010, 2, 1)}},
        {QStringLiteral("b.jpg"), {"2003:01:01 10:00:00", QDate(2010, 3, 1)}},
        {QStringLiteral("c.jpg"), {"2003:02:02 10:00:00", QDate(2010, 1, 1)}},
    };
    for (const auto& [nom, dates] : photos) {
        ASSERT_TRUE(EcritFichier(QDir(environnement.dossierPhotos()).filePath(nom),
                                 JpegAvecDateNumerisation(dates.first)));
        systeme.creations[nom.toUtf8()] = QDateTime(dates.second, QTime(12, 0));
    }
    OptionsFenetre options = environnement.options();
    options.systeme = &systeme;
    auto fenetre = CreeFenetrePrincipale(options);
    ASSERT_NE(fenetre, nullptr);
    ASSERT_NO_FATAL_FAILURE(OuvreLesPhotos(*fenetre, environnement));

    auto* tri = Controle<QComboBox>(*fenetre, "cboTriFichiers");
    const int index = tri->findText(GetParam().libelle);
    ASSERT_GE(index, 0);
    tri->setCurrentIndex(index);
    Controle<QPushButton>(*fenetre, "Command2")->click();

    const auto* List1 = Controle<QListWidget>(*fenetre, "List1");
    QStringList rapport; // the file lines, without the dry run's closing line
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->text().contains(QStringLiteral(" -> ")))
            rapport.append(List1->item(i)->text());
    EXPECT_EQ(rapport, GetParam().rapport);

    // The preview of each file shows the name the run gives it: its number is the run's.
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    const auto* NomNouveau = Controle<QLabel>(*fenetre, "NomNouveau");
    QStringList apercus;
    for (int ligne = File1->count() - 1; ligne >= 0; --ligne) { // each a new selection
        File1->setCurrentRow(ligne);
        apercus.append(TexteDeLigne(*File1, ligne) + QStringLiteral(" -> ") + NomNouveau->text());
    }
    apercus.sort();
    QStringList attendus = GetParam().rapport;
    attendus.sort();
    EXPECT_EQ(apercus, attendus);

    // And the run is the dry run.
    Controle<QPushButton>(*fenetre, "Command1")->click();
    EXPECT_EQ(Lignes(*List1), GetParam().rapport);
}

INSTANTIATE_TEST_SUITE_P(
    ChaqueEntree, TriDesFichiers,
    testing::Values(
        CasTri{"ParNom",
               QStringLiteral("Tri par nom de fichier"),
               {QStringLiteral("a.jpg -> vue 1.JPG"), QStringLiteral("b.jpg -> vue 2.JPG"),
                QStringLiteral("c.jpg -> vue 3.JPG")}},
        CasTri{"ParDateCliche",
               QStringLiteral("Tri par date/heure de cliché"),
               {QStringLiteral("b.jpg -> vue 1.JPG"), QStringLiteral("c.jpg -> vue 2.JPG"),
                QStringLiteral("a.jpg -> vue 3.JPG")}},
        CasTri{"ParDateCreation",
               QStringLiteral("Tri par date/heure de création"),
               {QStringLiteral("c.jpg -> vue 1.JPG"), QStringLiteral("a.jpg -> vue 2.JPG"),
                QStringLiteral("b.jpg -> vue 3.JPG")}}),
    [](const testing::TestParamInfo<CasTri>& info) { return std::string(info.param.nom); });

// The entries saved by earlier versions select their order again; an unknown text the first.
TEST(TriDesFichiersSauve, LesTextesDesFichiersDejaEcritsRestentLesMemes) {
    EXPECT_EQ(TriDuTexteSauve(QStringLiteral("Tri par nom de fichier")), TriFichiers::ParNom);
    EXPECT_EQ(TriDuTexteSauve(QStringLiteral("Tri par date/heure de cliché (JPG)")),
              TriFichiers::ParDateCliche);
    // The capitals, É included, must match the mixed-case label, so the comparison has to ignore
    // case beyond ASCII.
    EXPECT_EQ(TriDuTexteSauve(QStringLiteral("TRI PAR DATE/HEURE DE CRÉATION")),
              TriFichiers::ParDateCreation);
    // An unknown text gives no value rather than a default order, which leaves the fallback to the
    // caller.
    EXPECT_EQ(TriDuTexteSauve(QStringLiteral("Tri par taille")), std::nullopt);
}

} // namespace
} // namespace kalvimbra::test
