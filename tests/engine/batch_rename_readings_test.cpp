// SPDX-License-Identifier: GPL-3.0-or-later
// What a rename run reads of each photo: its facts once, before anything is renamed (its dates,
// which also tell that it exists, and its shot date, whose message the sort shows and the new
// name shows again). Nothing is kept from one run to the next.

#include "engine/batch_rename.h"
#include "engine/new_name.h"
#include "kept/shot_date_reading.h"

#include "common/fake_dialogs.h"
#include "common/fake_file_system.h"
#include "engine/rename_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::DialoguesFactices;
using test::ProgressionFactice;
using test::SystemeFichiersFactice;

const QString kDossier = "/photos";

class LecturesDuRenommage : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(donnees_.isValid());
        ASSERT_TRUE(test::EcritCatalogue(donnees_.filePath("Parametres.dat")));
        dialogues_.reponseParDefaut = true;
        photo("b.jpg", "2003:12:01 08:00:00");
        photo("a.jpg", "2003:11:29 07:55:00");
        photo("zero.jpg", "0000:00:00 00:00:00");  // a date that does not exist
        photo("tiret.jpg", "2003-11-29 07:55:00"); // a text of another shape
        photo("sans_date.jpg", "");
        systeme_.ajouteFichier(kDossier, "image.png", "pas une photo");
        noms_.push_back(NomNatif{"image.png"});
    }

    void photo(const QByteArray& nom, const QByteArray& date) {
        systeme_.ajouteFichier(kDossier, NomNatif{nom},
                               date.isEmpty() ? test::JpegSansExif() : test::JpegDate(date));
        noms_.push_back(NomNatif{nom});
    }

    DemandeRenommage demande(TriFichiers tri, bool simulation) const {
        DemandeRenommage d =
            test::Demande(kDossier, noms_, "<DC><HC>_<N>", donnees_.filePath("Parametres.dat"));
        d.tri = tri;
        d.simulation = simulation;
        return d;
    }

    ResultatRenommage lance(const DemandeRenommage& d) {
        return RenommeFichiers(d, dialogues_, progression_, systeme_);
    }

    // The messages the run showed, or that the dry run gives without showing them.
    std::vector<QString> messagesDe(const ResultatRenommage& resultat) const {
        if (!resultat.messages.isEmpty()) {
            EXPECT_TRUE(dialogues_.echanges().empty()) << "a dry run shows nothing";
            return {resultat.messages.begin(), resultat.messages.end()};
        }
        return dialogues_.messages();
    }

    int lecturesDe(const QByteArray& nom) const {
        return systeme_.appels("ouvre " + QString::fromUtf8(nom));
    }

    QTemporaryDir donnees_;
    SystemeFichiersFactice systeme_;
    DialoguesFactices dialogues_;
    ProgressionFactice progression_;
    std::vector<NomNatif> noms_;
};

class LecturesParMode : public LecturesDuRenommage, public testing::WithParamInterface<bool> {};

TEST_P(LecturesParMode, EachPhotoIsReadOnceAndItsMessageShownOnce) {
    const ResultatRenommage resultat = lance(demande(TriFichiers::ParDateCliche, GetParam()));
    ASSERT_TRUE(resultat.lance);
    for (const QByteArray nom : {"a.jpg", "b.jpg", "zero.jpg", "tiret.jpg", "sans_date.jpg"})
        EXPECT_EQ(lecturesDe(nom), 1) << nom.constData();
    const std::vector<QString> messages = messagesDe(resultat);
    const auto compte = [&](const QString& debut) {
        return std::count_if(messages.begin(), messages.end(),
                             [&](const QString& m) { return m.contains(debut); });
    };
    // For the sort key, not again for the name.
    EXPECT_EQ(compte("/photos/zero.jpg qui est '0000:00:00 00:00:00'."), 1);
    EXPECT_EQ(compte("/photos/tiret.jpg qui est 2003-11-29 07:55:00."), 1);
    // The four photos without a usable date come first, in the order the sort leaves them.
    ASSERT_EQ(resultat.rapport.size(), 6);
    EXPECT_EQ(resultat.rapport[4], "a.jpg -> 20031129075500_5.JPG");
    EXPECT_EQ(resultat.rapport[5], "b.jpg -> 20031201080000_6.JPG");
}

INSTANTIATE_TEST_SUITE_P(Modes, LecturesParMode, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "DryRun" : "Rename";
                         });

TEST_F(LecturesDuRenommage, NextRunReadsThePhotosAgain) {
    lance(demande(TriFichiers::ParDateCliche, true));
    systeme_.ajouteFichier(kDossier, "a.jpg", test::JpegDate("2004:01:02 03:04:05"));
    const ResultatRenommage resultat = lance(demande(TriFichiers::ParDateCliche, true));
    EXPECT_EQ(lecturesDe("a.jpg"), 2);
    EXPECT_TRUE(resultat.rapport.contains("a.jpg -> 20040102030405_6.JPG"));
}

TEST_F(LecturesDuRenommage, SortByNameReadsEachPhotoOnce) {
    const ResultatRenommage resultat = lance(demande(TriFichiers::ParNom, true));
    EXPECT_EQ(lecturesDe("a.jpg"), 1);
    EXPECT_EQ(lecturesDe("zero.jpg"), 1);
    EXPECT_EQ(messagesDe(resultat).size(), 2u);
}

TEST_F(LecturesDuRenommage, TheDatesTellThatEachPhotoExists) {
    systeme_.retire(kDossier, NomNatif{"b.jpg"});
    const ResultatRenommage resultat = lance(demande(TriFichiers::ParNom, true));
    EXPECT_EQ(systeme_.appels("existe "), 1); // b.jpg, whose dates could not be read
    EXPECT_EQ(systeme_.appels("dates a.jpg"), 1);
    EXPECT_TRUE(resultat.rapport.contains("b.jpg non trouvé !"));
}

// The data files are read once, at the start of a run: an edit made while it runs (here at the
// first shot-date message, when the sort reads the photos) is seen by the next run only.
TEST_F(LecturesDuRenommage, DataFilesEditedDuringARunTakeEffectAtTheNext) {
    const QString exifIni = donnees_.filePath("exif.ini");
    bool edite = false;
    dialogues_.pendantDialogue = [&](const DialoguesFactices::Echange& echange) {
        if (edite || echange.estQuestion)
            return;
        edite = true;
        QFile catalogue(donnees_.filePath("Parametres.dat"));
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        catalogue.write("NomFichier\tNom\t<N>\t\r\nDateClich\xE9\td\t<DC>\tyyyy\r\n");
        catalogue.close();
        QFile regles(exifIni);
        ASSERT_TRUE(regles.open(QIODevice::WriteOnly));
        regles.write("[DateTimeDigitized]\r\nFormat=@X!\r\n");
    };
    DemandeRenommage d = demande(TriFichiers::ParDateCliche, false);
    d.cheminExifIni = CheminNatif::depuisTexte(exifIni);
    const ResultatRenommage pendant = lance(d);
    ASSERT_TRUE(edite);
    EXPECT_TRUE(pendant.rapport.contains("a.jpg -> 20031129075500_5.JPG"));
    photo("a.jpg", "2003:11:29 07:55:00"); // listed again: the next run, a dry one, sees it
    noms_.pop_back();
    d.simulation = true;
    const ResultatRenommage apres = lance(d);
    // The new rules make every stored date a text of the wrong shape (the fallback date), the new
    // catalogue has no time and names the old name by <N>.
    EXPECT_TRUE(apres.rapport.contains("a.jpg -> 2000 HC _a.JPG"));
}

// Outside a run every DateCliche reads the file afresh.
TEST_F(LecturesDuRenommage, OutsideARunEveryCallReads) {
    ContexteNommage contexte({}, 1, {}, nullptr, systeme_);
    contexte.dialogues = &dialogues_;
    DateCliche(contexte, kDossier, NomNatif{"a.jpg"});
    systeme_.ajouteFichier(kDossier, "a.jpg", test::JpegDate("2004:01:02 03:04:05"));
    EXPECT_EQ(DateCliche(contexte, kDossier, NomNatif{"a.jpg"}),
              QDateTime(QDate(2004, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(lecturesDe("a.jpg"), 2);
}

} // namespace
} // namespace kalvimbra
