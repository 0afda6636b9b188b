// SPDX-License-Identifier: GPL-3.0-or-later
// The facts phase on several threads against the same run on one: on a real folder with
// collisions, photos without a date and photos with bad dates, both give the same report, the
// same undo bytes, the same messages in the same order (all shown on the calling thread), the
// same progress and the same folder afterwards.

#include "engine/batch_rename.h"
#include "engine/file_facts.h"

#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "common/folder_snapshot.h"
#include "engine/rename_fixture.h"

#include "common/file_system_relay.h"
#include "support/processors.h"

#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace kalvimbra {
namespace {

using test::EcritFichier;

// Everything a run shows or leaves.
struct Trace {
    QStringList rapport;
    std::vector<std::pair<QByteArray, IssueFichier>> issues;
    std::vector<std::pair<QString, bool>> dialogues; // text, and whether it was a question
    std::vector<std::pair<int, int>> etapes;
    std::map<QByteArray, QByteArray> dossier; // every file afterwards, undo files included
    bool memeFil = true; // every dialogue and every line shown came on the run's own thread
    QStringList montre;  // the report lines and the dry run's messages, as shown, in order
};

// Keeps what a run shows of its report and dry-run messages, in order, and whether each came on
// the thread that made it.
class ProgressionMontree : public test::ProgressionFactice {
public:
    explicit ProgressionMontree(Trace& trace) : trace_(trace) {}
    void ligneRapport(const QString& ligne) override { garde(ligne); }
    void messageSimulation(const QString& message) override {
        garde(QStringLiteral("message : ") + message);
    }

private:
    void garde(const QString& texte) {
        trace_.montre.append(texte);
        trace_.memeFil = trace_.memeFil && std::this_thread::get_id() == fil_;
    }
    Trace& trace_;
    const std::thread::id fil_ = std::this_thread::get_id();
};

struct CasParallele {
    const char* nom;
    TriFichiers tri;
    const char* modele;
    bool simulation = false;
    bool annulation = true;
    bool listeEnEchec = false; // the folder's listing fails, once files are being read
};

// The machine's file system, with simultaneous reads, whose listing of the folder fails. Where
// `attendLectures`, the listing first waits until the other threads have read files, so that
// their messages are ready to be shown before its error.
class ListeEnEchec : public SystemeFichiersRelais {
public:
    using SystemeFichiersRelais::SystemeFichiersRelais;
    bool attendLectures = false;

    bool lecturesSimultanees() const override { return true; }
    void prepareFilLecture() override { suivant().prepareFilLecture(); }
    bool commenceLecture(const CheminNatif& dossier) override {
        return suivant().commenceLecture(dossier);
    }
    std::vector<NomNatif> listeDossier(const CheminNatif&, Resultat& erreur) override {
        if (attendLectures) {
            std::unique_lock verrou(mutex_);
            // Bounded, should no thread ever read.
            condition_.wait_for(verrou, std::chrono::seconds(10), [this] { return lus_ >= 40; });
        }
        erreur = {EIO, QStringLiteral("erreur d'entrée/sortie")};
        return {};
    }
    std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) override {
        return listeDossier(dossier, erreur);
    }
    DatesFichier dates(const CheminNatif& dossier, const NomNatif& nom) override {
        {
            const std::lock_guard verrou(mutex_);
            ++lus_;
        }
        condition_.notify_all();
        return SystemeFichiersRelais::dates(dossier, nom);
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    int lus_ = 0;
};

void PrintTo(const CasParallele& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class FaitsEnParallele : public testing::TestWithParam<CasParallele> {
protected:
    void SetUp() override {
        ASSERT_TRUE(photos_.isValid() && donnees_.isValid());
        ASSERT_TRUE(test::EcritCatalogue(donnees_.filePath("Parametres.dat")));
    }

    QString dossier() const { return photos_.path(); }

    // A folder of every kind of file a date sort meets, the same bytes at every call.
    void remplit() {
        for (int i = 0; i < 240; ++i) {
            const QByteArray nom = QByteArray("p") + QByteArray::number(1000 + i) + ".jpg";
            QByteArray contenu;
            if (i % 7 == 0)
                contenu = test::JpegSansExif();
            else if (i % 11 == 0)
                contenu = test::JpegDate("2003-11-29 07:55:00"); // a text of another shape
            else if (i % 13 == 0)
                contenu = test::JpegDate("0000:00:00 00:00:00"); // a date that does not exist
            else // pairs share a date: the second of each pair collides without a number
                contenu = test::JpegDate("2003:11:" + QByteArray::number(10 + i % 17) +
                                         " 07:" + QByteArray::number(10 + (i / 2) % 40) + ":00");
            ASSERT_TRUE(EcritFichier(dossier(), nom, contenu));
        }
        ASSERT_TRUE(EcritFichier(dossier(), "image.png", "pas une photo"));
        ASSERT_TRUE(EcritFichier(dossier(), "MAJ.JPG", test::JpegDate("2003:12:01 08:00:00")));
        // Names the templates give to others: taken, or this very file's but for case.
        ASSERT_TRUE(test::CreeDossier(dossier(), "050.JPG")); // not listed, never renamed
        ASSERT_TRUE(EcritFichier(dossier(), "20031201_080000.jpg", "occupé"));
    }

    Trace lance(int fils) {
        test::VideDossier(dossier());
        remplit();
        std::vector<NomNatif> fichiers;
        for (const auto& [nom, contenu] : test::EtatDossier(dossier())) {
            if (contenu != "[dossier]")
                fichiers.push_back({nom});
        }
        fichiers.push_back({"disparu.jpg"}); // listed, gone before the run

        DemandeRenommage demande = test::Demande(dossier(), fichiers, GetParam().modele,
                                                 donnees_.filePath("Parametres.dat"));
        demande.tri = GetParam().tri;
        demande.simulation = GetParam().simulation;
        demande.fichierAnnulation = GetParam().annulation;
        demande.filsLecture = fils;

        Trace trace;
        const std::thread::id fil = std::this_thread::get_id();
        test::DialoguesFactices dialogues;
        dialogues.reponseParDefaut = true;
        dialogues.pendantDialogue = [&](const test::DialoguesFactices::Echange&) {
            trace.memeFil = trace.memeFil && std::this_thread::get_id() == fil;
        };
        ProgressionMontree progression(trace);
        ListeEnEchec enEchec(SystemeFichiersLocal());
        enEchec.attendLectures = fils > 1;
        const ResultatRenommage resultat =
            RenommeFichiers(demande, dialogues, progression,
                            GetParam().listeEnEchec ? static_cast<SystemeFichiers&>(enEchec)
                                                    : SystemeFichiersLocal());

        trace.rapport = resultat.rapport.lignes();
        for (const ResultatFichier& fichier : resultat.fichiers)
            trace.issues.emplace_back(fichier.ancien.octets, fichier.issue);
        for (const auto& echange : dialogues.echanges())
            trace.dialogues.emplace_back(echange.texte, echange.estQuestion);
        // A dry run shows nothing: its messages are those it gives.
        if (demande.simulation) {
            EXPECT_TRUE(dialogues.echanges().empty());
            for (const QString& message : resultat.messages)
                trace.dialogues.emplace_back(message, false);
        }
        trace.etapes = progression.etapes();
        trace.dossier = test::EtatDossier(dossier());
        return trace;
    }

    QTemporaryDir photos_;
    QTemporaryDir donnees_;
};

TEST_P(FaitsEnParallele, SameRunAsOnOneThread) {
    const Trace seul = lance(1);
    const Trace plusieurs = lance(8);

    EXPECT_EQ(plusieurs.rapport, seul.rapport);
    EXPECT_EQ(plusieurs.issues, seul.issues);
    EXPECT_EQ(plusieurs.dialogues, seul.dialogues);
    EXPECT_EQ(plusieurs.etapes, seul.etapes);
    EXPECT_EQ(plusieurs.montre, seul.montre);
    EXPECT_EQ(plusieurs.dossier, seul.dossier); // the undo files' bytes among them
    EXPECT_TRUE(seul.memeFil);
    EXPECT_TRUE(plusieurs.memeFil);
    if (GetParam().listeEnEchec) {
        // The listing's error alone: no file's message, no line, nothing renamed or written.
        const QString erreur = QStringLiteral("Impossible de lire le dossier ") + dossier() +
                               test::Texte(" : erreur d'entrée/sortie.");
        std::vector<std::pair<QString, bool>> messages; // the run's first question left out
        std::copy_if(seul.dialogues.begin(), seul.dialogues.end(), std::back_inserter(messages),
                     [](const auto& dialogue) { return !dialogue.second; });
        EXPECT_EQ(messages, (std::vector<std::pair<QString, bool>>{{erreur, false}}));
        EXPECT_EQ(seul.montre, GetParam().simulation
                                   ? QStringList{QStringLiteral("message : ") + erreur}
                                   : QStringList{});
        EXPECT_TRUE(seul.rapport.isEmpty());
        EXPECT_EQ(seul.dossier.count(NomAnnulationBat), 0u);
        return;
    }

    // The folder holds what the comparison is about.
    EXPECT_TRUE(seul.rapport.contains(test::Texte("disparu.jpg non trouvé !")));
    const auto compte = [&](const char* morceau) {
        return std::count_if(seul.dialogues.begin(), seul.dialogues.end(),
                             [&](const auto& d) { return d.first.contains(morceau); });
    };
    // Once per file where the sort or the name uses the shot date; never where neither does.
    const int parFichier = GetParam().tri == TriFichiers::ParDateCliche ||
                                   QByteArray(GetParam().modele).contains("<DC>")
                               ? 1
                               : 0;
    EXPECT_EQ(compte("qui est 2003-11-29 07:55:00."), 18 * parFichier); // i % 11 == 0, not % 7
    EXPECT_EQ(compte("qui est '0000:00:00 00:00:00'."), 15 * parFichier);
    if (!QByteArray(GetParam().modele).contains("_<N>")) {
        EXPECT_TRUE(std::any_of(seul.rapport.begin(), seul.rapport.end(), [](const QString& l) {
            return l.endsWith(test::Texte(" existe déjà !"));
        }));
    }
    EXPECT_EQ(seul.dossier.count(NomAnnulationBat) == 1,
              GetParam().annulation && !GetParam().simulation);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FaitsEnParallele,
    testing::Values(CasParallele{"ShotDateWithoutNumber", TriFichiers::ParDateCliche, "<DC>_<HC>"},
                    CasParallele{"ShotDateNumbered", TriFichiers::ParDateCliche, "<DC>_<HC>_<N>"},
                    CasParallele{"NameNumbered", TriFichiers::ParNom, "<N>"},
                    CasParallele{"NameWithoutUndo", TriFichiers::ParNom, "<DC>_<HC>", false, false},
                    CasParallele{"DryRunShotDate", TriFichiers::ParDateCliche, "<DC>_<HC>", true},
                    // Each shot-date message shown at its file's turn, among the lines.
                    CasParallele{"DryRunNameSort", TriFichiers::ParNom, "<DC>_<HC>", true},
                    // The listing's error comes alone, with the other threads reading meanwhile.
                    CasParallele{"ListingFails", TriFichiers::ParDateCliche, "<DC>_<HC>", false,
                                 true, true},
                    CasParallele{"DryRunListingFails", TriFichiers::ParDateCliche, "<DC>_<HC>",
                                 true, true, true}),
    [](const testing::TestParamInfo<CasParallele>& info) { return std::string(info.param.nom); });

// Records the folder named at each call, to show that a run names it one way throughout.
class DossiersNommes : public SystemeFichiersRelais {
public:
    using SystemeFichiersRelais::SystemeFichiersRelais;
    std::set<QString> dossiers;

    bool existe(const CheminNatif& dossier, const NomNatif& nom) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::existe(dossier, nom);
    }
    Resultat renommeSansEcraser(const CheminNatif& dossier, const NomNatif& ancien,
                                const NomNatif& nouveau,
                                const AvantReservation& avantReservation = {}) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::renommeSansEcraser(dossier, ancien, nouveau,
                                                         avantReservation);
    }
    DatesFichier dates(const CheminNatif& dossier, const NomNatif& nom) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::dates(dossier, nom);
    }
    QByteArray litDebut(const CheminNatif& dossier, const NomNatif& nom,
                        qsizetype taille) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::litDebut(dossier, nom, taille);
    }
    std::unique_ptr<SourceOctets> ouvre(const CheminNatif& dossier, const NomNatif& nom) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::ouvre(dossier, nom);
    }
    std::unique_ptr<FichierAjout> creeFichierAjout(const CheminNatif& dossier, const NomNatif& nom,
                                                   bool executable, Resultat& erreur) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::creeFichierAjout(dossier, nom, executable, erreur);
    }
    std::unique_ptr<FichierTenu> tiensFichier(const CheminNatif& dossier, const NomNatif& nom,
                                              bool exclusif, Resultat& erreur) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::tiensFichier(dossier, nom, exclusif, erreur);
    }
    qsizetype longueurMaximaleNom(const CheminNatif& dossier) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::longueurMaximaleNom(dossier);
    }
    std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) override {
        dossiers.insert(dossier.texte());
        return SystemeFichiersRelais::nomsDuDossier(dossier, erreur);
    }
};

TEST(DossierDuRenommage, NommeDUneSeuleFacon) {
    QTemporaryDir photos;
    QTemporaryDir donnees;
    ASSERT_TRUE(test::EcritCatalogue(donnees.filePath("Parametres.dat")));
    ASSERT_TRUE(EcritFichier(photos.path(), "a.jpg", test::JpegDate("2003:11:29 07:55:00")));
    ASSERT_TRUE(EcritFichier(photos.path(), "b.jpg", test::JpegSansExif()));
    DemandeRenommage demande = test::Demande(photos.path(), test::Noms({"a.jpg", "b.jpg"}),
                                             "<DC>_<N>", donnees.filePath("Parametres.dat"));
    demande.tri = TriFichiers::ParDateCliche;
    demande.fichierAnnulation = true;
    test::DialoguesFactices dialogues;
    dialogues.reponseParDefaut = true;
    SansProgression progression;
    DossiersNommes systeme(SystemeFichiersLocal());
    const ResultatRenommage resultat = RenommeFichiers(demande, dialogues, progression, systeme);
    ASSERT_EQ(resultat.rapport.size(), 2);
    EXPECT_EQ(systeme.dossiers, std::set<QString>{photos.path()});
}

struct CasFils {
    const char* nom;
    int demande;
    std::size_t fichiers;
    int attendu; // -1: the machine's cores, at most 16
};

class NombreDeFils : public testing::TestWithParam<CasFils> {};

TEST_P(NombreDeFils, BorneParLesCoeursLesFichiersEtSeize) {
    const int coeurs = std::min(16, ProcesseursDisponibles());
    const CasFils& cas = GetParam();
    EXPECT_EQ(NombreFilsLecture(cas.demande, cas.fichiers), cas.attendu < 0 ? coeurs : cas.attendu);
}

INSTANTIATE_TEST_SUITE_P(Cas, NombreDeFils,
                         testing::Values(CasFils{"MachineEntiere", 0, 100'000, -1},
                                         CasFils{"PeuDeFichiersUnFil", 0, 40, 1},
                                         CasFils{"AucunFichier", 0, 0, 1},
                                         CasFils{"DemandeBorneeASeize", 64, 100'000, 16},
                                         CasFils{"PasPlusDeFilsQueDeFichiers", 8, 3, 3},
                                         CasFils{"DemandeUn", 1, 100'000, 1}),
                         [](const testing::TestParamInfo<CasFils>& info) {
                             return std::string(info.param.nom);
                         });

} // namespace
} // namespace kalvimbra
