// SPDX-License-Identifier: GPL-3.0-or-later
// The file list as a table of the run's plan: what it shows for each kind of file, that the run
// does what it shows, and that typing goes on while it is made again.

#include "common/exif_builder.h"
#include "common/file_system_relay.h"
#include "common/plan_queries.h"
#include "engine/rename_plan.h"
#include "support/file_system_posix.h"
#include "window/folder_controls.h"
#include "window/plan_refresh.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <condition_variable>
#include <mutex>

namespace kalvimbra::test {
namespace {

struct CasTableau {
    const char* nom;
    QString modele;
    QString filtre;
    std::vector<std::pair<QString, QByteArray>> fichiers; // name, bytes (empty: a plain JPEG)
    QStringList dossiers;                                 // subfolders: names taken
    QStringList lignes; // the table: present name | new name | mark, in the list's order
};

// Each row of the table as "present | new | mark".
QStringList LignesDuTableau(const VueListeFichiers& File1) {
    QStringList lignes;
    for (int ligne = 0; ligne < File1.count(); ++ligne) {
        lignes.append(TexteDeLigne(File1, ligne, ModelePlan::ColonneAncien) + u'|' +
                      TexteDeLigne(File1, ligne, ModelePlan::ColonneNouveau) + u'|' +
                      TexteDeLigne(File1, ligne, ModelePlan::ColonneMarque));
    }
    return lignes;
}

// The row's file is renamed: its mark is none, or one that renames all the same.
bool EstRenomme(const QString& ligne) {
    const QString marque = ligne.section(u'|', 2);
    return marque.isEmpty() || marque == QStringLiteral("sans date") ||
           marque == QStringLiteral("groupe") || marque == QStringLiteral("associé");
}

class TableauDuPlan : public testing::TestWithParam<CasTableau> {};

TEST_P(TableauDuPlan, MontreLePlanEtLeRenommageLeSuit) {
    const CasTableau& cas = GetParam();
    EnvironnementFenetre environnement;
    const QString photos = environnement.dossierPhotos();
    for (const auto& [nom, octets] : cas.fichiers) {
        if (octets.isEmpty())
            environnement.ajoutePhoto(nom);
        else
            ASSERT_TRUE(EcritFichier(QDir(photos).filePath(nom), octets));
    }
    for (const QString& dossier : cas.dossiers)
        ASSERT_TRUE(QDir(photos).mkdir(dossier));
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(cas.modele);
    Controle<QLineEdit>(*fenetre, "Text1")->setText(cas.filtre);
    ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(photos));
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    ASSERT_TRUE(AttendQue([&] { return fenetre->TableauAJour(); }));
    EXPECT_EQ(LignesDuTableau(*File1), cas.lignes);

    // The table is the engine's plan of the same request, row by row.
    ReglagesModele reglages;
    reglages.Modele = cas.modele;
    reglages.Dossier = photos;
    reglages.CheminParametres = CheminNatif::depuisTexte(environnement.cheminParametres());
    ContexteNommage contexte =
        ContexteCharge(reglages, File1->count(), CheminNatif(), SystemeFichiersLocal());
    FaitsPlan faits = LitFaitsPlan(contexte, CheminNatif::depuisTexte(photos),
                                   NomsDeLaListe(*File1), TriFichiers::ParNom, 1);
    RegroupeFaits(faits, SystemeFichiersLocal());
    const PlanRenommage plan = PlanifieRenommage(contexte, faits, {}, 1);
    for (int ligne = 0; ligne < File1->count(); ++ligne) {
        const EntreePlan* entree = test::EntreeDuPlan(plan, ligne);
        ASSERT_NE(entree, nullptr);
        EXPECT_EQ(File1->modele().entree(ligne)->ligne, entree->ligne) << ligne;
    }

    // The preview of a file that is renamed gives its name in the table: its number is the run's.
    for (int ligne = 0; ligne < File1->count(); ++ligne) {
        if (!EstRenomme(cas.lignes[ligne]))
            continue;
        File1->setCurrentRow(ligne);
        // Its first line: a group's preview names the other members below it.
        EXPECT_EQ(Controle<QLabel>(*fenetre, "NomNouveau")->text().section(u'\n', 0, 0),
                  TexteDeLigne(*File1, ligne, ModelePlan::ColonneNouveau));
    }

    // Sorted by the new names for viewing: the list, its numbers and the run stay the same.
    File1->setCurrentRow(0);
    File1->sortByColumn(ModelePlan::ColonneNouveau, Qt::DescendingOrder);
    EXPECT_EQ(File1->currentRow(), 0);
    EXPECT_EQ(LignesDuTableau(*File1), cas.lignes);
    auto* Command1 = Controle<QPushButton>(*fenetre, "Command1");
    ASSERT_TRUE(Command1->isEnabled());
    Command1->click();
    QStringList attendus; // what the folder holds after the run, as the table said
    for (const QString& ligne : cas.lignes) {
        const QStringList champs = ligne.split(u'|');
        attendus.append(EstRenomme(ligne) ? champs[1] : champs[0]);
    }
    attendus.append(cas.dossiers);
    QStringList presents = QDir(photos).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    attendus.sort();
    presents.sort();
    EXPECT_EQ(presents, attendus);
}

const QString kLong = QString(240, u'l');

INSTANTIATE_TEST_SUITE_P(
    ChaqueMarque, TableauDuPlan,
    testing::Values(
        // 1.jpg is already so named; 3.JPG is a folder's name.
        CasTableau{"PrisEtGarde",
                   QStringLiteral("%Num%"),
                   QStringLiteral("*.jpg"),
                   {{QStringLiteral("1.jpg"), {}},
                    {QStringLiteral("a.jpg"), {}},
                    {QStringLiteral("b.jpg"), {}}},
                   {QStringLiteral("3.JPG")},
                   {QStringLiteral("1.jpg|1.JPG|gardé"), QStringLiteral("a.jpg|2.JPG|"),
                    QStringLiteral("b.jpg|3.JPG|pris")}},
        CasTableau{"TropLong",
                   QStringLiteral("%Nom%_%Num%_xxxxxxxxxxxxxxxxxxxx"),
                   QStringLiteral("*.jpg"),
                   {{QStringLiteral("a.jpg"), {}}, {kLong + QStringLiteral(".jpg"), {}}},
                   {},
                   {QStringLiteral("a.jpg|a_1_xxxxxxxxxxxxxxxxxxxx.JPG|"),
                    kLong + QStringLiteral(".jpg|") + kLong +
                        QStringLiteral("_2_xxxxxxxxxxxxxxxxxxxx.JPG|trop long")}},
        // An earlier run's undo file keeps its name; a photo without a date takes 1 January 2000.
        CasTableau{"SansDateEtRefuse",
                   QStringLiteral("%DateCliche% %Num%"),
                   QStringLiteral("*.jpg;*.bat"),
                   {{QStringLiteral("a.jpg"), JpegAvecDateNumerisation("2003:11:29 07:55:00")},
                    {QStringLiteral("Annuler renommage.bat"), QByteArray("rem\r\n")},
                    {QStringLiteral("b.jpg"), {}}},
                   {},
                   {QStringLiteral("a.jpg|2003-11-29 1.JPG|"),
                    QStringLiteral("Annuler renommage.bat||refusé"),
                    QStringLiteral("b.jpg|2000-01-01 3.JPG|sans date")}},
        // A raw file and its JPEG take one number and one name.
        CasTableau{"Groupe",
                   QStringLiteral("vue %Num%"),
                   QStringLiteral("*.jpg;*.cr2"),
                   {{QStringLiteral("a.cr2"), QByteArray("II*\0")},
                    {QStringLiteral("a.jpg"), {}},
                    {QStringLiteral("b.jpg"), {}}},
                   {},
                   {QStringLiteral("a.cr2|vue 1.CR2|groupe"),
                    QStringLiteral("a.jpg|vue 1.JPG|associé"),
                    QStringLiteral("b.jpg|vue 2.JPG|")}}),
    [](const testing::TestParamInfo<CasTableau>& info) { return std::string(info.param.nom); });

struct CasFaitsGardes {
    const char* nom;
    std::function<void(DemandeRenommage&)> change;
    bool relus; // the files are read again
};

class FaitsDuTableau : public testing::TestWithParam<CasFaitsGardes> {};

// Only a change the facts depend on reads the files again; the names are always made anew.
TEST_P(FaitsDuTableau, SontGardesQuandSeulsLesNomsChangent) {
    EnvironnementFenetre environnement;
    ASSERT_TRUE(EcritFichier(QDir(environnement.dossierPhotos()).filePath("a.jpg"),
                             JpegAvecDateNumerisation("2003:11:29 07:55:00")));
    DemandeRenommage demande;
    demande.dossier = CheminNatif::depuisTexte(environnement.dossierPhotos());
    demande.fichiers = {NomNatif::depuisTexte(QStringLiteral("a.jpg"))};
    demande.reglages.Modele = QStringLiteral("%DateCliche% %Num%");
    demande.reglages.Dossier = environnement.dossierPhotos();
    demande.reglages.CheminParametres = CheminNatif::depuisTexte(environnement.cheminParametres());
    const PlanCalcule premier = CalculePlan(demande, nullptr, SystemeFichiersLocal());
    ASSERT_TRUE(premier.faitsRelus);
    GetParam().change(demande);
    const PlanCalcule second = CalculePlan(demande, &premier, SystemeFichiersLocal());
    EXPECT_EQ(second.faitsRelus, GetParam().relus);
    EXPECT_EQ(second.faits == premier.faits, !GetParam().relus);
    ASSERT_EQ(second.plan.entrees.size(), demande.fichiers.size());
    EXPECT_FALSE(second.plan.entrees[0].nouveau.octets.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ChaqueChangement, FaitsDuTableau,
    testing::Values(
        CasFaitsGardes{"Modele",
                       [](DemandeRenommage& d) { d.reglages.Modele = QStringLiteral("%Num% vue"); },
                       false},
        CasFaitsGardes{"SansAccent", [](DemandeRenommage& d) { d.reglages.SansAccent = true; },
                       false},
        CasFaitsGardes{"Annulation", [](DemandeRenommage& d) { d.fichierAnnulation = true; },
                       false},
        CasFaitsGardes{"Tri", [](DemandeRenommage& d) { d.tri = TriFichiers::ParDateCliche; },
                       true},
        CasFaitsGardes{"Decalage", [](DemandeRenommage& d) { d.reglages.DecalageCliche = 3600; },
                       true},
        CasFaitsGardes{"SansDate",
                       [](DemandeRenommage& d) { d.reglages.SansDate = PhotosSansDate::GarderNom; },
                       true},
        CasFaitsGardes{"Associes", [](DemandeRenommage& d) { d.fichiersAssocies = false; }, true},
        CasFaitsGardes{"Liste",
                       [](DemandeRenommage& d) {
                           d.fichiers.push_back(NomNatif::depuisTexte(QStringLiteral("b.jpg")));
                       },
                       true}),
    [](const testing::TestParamInfo<CasFaitsGardes>& info) { return std::string(info.param.nom); });

struct SystemePropre {
    std::unique_ptr<SystemeFichiers> propre = posix::NouveauSystemeFichiersLocal();
};

// The machine's file system, whose listing of a folder waits until the test lets it go on.
class SystemeRetenu : private SystemePropre, public SystemeFichiersRelais {
public:
    SystemeRetenu() : SystemeFichiersRelais(*propre) {}
    ~SystemeRetenu() override { libere(); }

    std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) override {
        {
            std::unique_lock verrou(mutex_);
            ++attentes_;
            condition_.notify_all();
            condition_.wait(verrou, [this] { return libre_; });
        }
        return SystemeFichiersRelais::nomsDuDossier(dossier, erreur);
    }
    bool lecturesSimultanees() const override { return true; }

    bool enAttente() {
        const std::lock_guard verrou(mutex_);
        return attentes_ > 0;
    }
    void libere() {
        const std::lock_guard verrou(mutex_);
        libre_ = true;
        condition_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    int attentes_ = 0;
    bool libre_ = false;
};

TEST(TableauPendantLaFrappe, LaFenetreRepondPendantQueLeTableauSeRefait) {
    EnvironnementFenetre environnement;
    for (const char* nom : {"a.jpg", "b.jpg"})
        environnement.ajoutePhoto(QString::fromUtf8(nom));
    SystemeRetenu retenu;
    OptionsFenetre options = environnement.options();
    options.systemeTableau = &retenu;
    auto fenetre = CreeFenetrePrincipale(options);
    ASSERT_NE(fenetre, nullptr);
    // Let go before the window waits for its table at its end, whatever happens below.
    const std::shared_ptr<void> liberation(nullptr, [&retenu](void*) { retenu.libere(); });
    auto* Combo1 = Controle<QComboBox>(*fenetre, "Combo1");
    Combo1->setEditText(QStringLiteral("vue %Num%"));
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    ASSERT_TRUE(AttendQue([&retenu] { return retenu.enAttente(); }));

    // The table's plan is held: keys are taken, the example follows, and the table waits.
    QSignalSpy exemples(fenetre.get(), &frmPrincipal::exempleRafraichi);
    Tape(Combo1->lineEdit(), QStringLiteral("X"));
    EXPECT_EQ(Combo1->currentText(), QStringLiteral("vue %Num%X"));
    ASSERT_TRUE(AttendQue([&] { return exemples.count() > 0; }));
    EXPECT_EQ(Controle<QLabel>(*fenetre, "NomNouveau")->text(), QStringLiteral("vue 1X.JPG"));
    EXPECT_FALSE(fenetre->TableauAJour());
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    EXPECT_EQ(TexteDeLigne(*File1, 0, ModelePlan::ColonneNouveau), QString());

    // Let go, the table shows the last template's names.
    retenu.libere();
    ASSERT_TRUE(AttendQue([&] { return fenetre->TableauAJour(); }));
    EXPECT_EQ(LignesDuTableau(*File1), (QStringList{QStringLiteral("a.jpg|vue 1X.JPG|"),
                                                    QStringLiteral("b.jpg|vue 2X.JPG|")}));
    // Beside the template too, where it is typed.
    const auto* TableauModele = Controle<QTableView>(*fenetre, "TableauModele");
    EXPECT_EQ(TableauModele->model()->data(TableauModele->model()->index(1, 1)).toString(),
              QStringLiteral("vue 2X.JPG"));
}

} // namespace
} // namespace kalvimbra::test
