// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/sorted_list.h"
#include "support/error.h"

#include <gtest/gtest.h>

namespace kalvimbra {
using namespace Qt::StringLiterals;
namespace {

// Checks how ListeAuto stores, sorts and prunes texts, alone or with a second list that has to
// follow the same moves. Liste appends its texts with the sort argument false, so a test knows the
// exact order it starts from. Contenu then reads back up to the count, so slots reserved but not
// filled stay out of the comparison. The sorting tests turn on two facts checked here: the stored
// text keeps its case while the comparison folds it, and duplicates are judged after the sort,
// between neighbours.
ListeAuto Liste(const QStringList& textes) {
    ListeAuto liste;
    for (const QString& texte : textes)
        liste.AjoutElement(texte, false, true);
    return liste;
}

QStringList Contenu(const ListeAuto& liste) {
    QStringList textes;
    for (qint32 index = 0; index < liste.NbElementsListe(); ++index)
        textes << liste.RenvoieElement(index);
    return textes;
}

// Slots and count are separate: slot 0 exists in the storage, yet reading it gives the empty text
// because the count is 0. QString compares null and empty as equal, so either passes.
TEST(ListeAuto, NewListIsEmptyWith51Slots) {
    ListeAuto liste;
    EXPECT_EQ(liste.NbElementsListe(), 0);
    EXPECT_EQ(liste.NbEmplacements(), 51);
    EXPECT_EQ(liste.RenvoieElement(0), QString());
}

TEST(ListeAuto, OutsideIndicesGiveTheEmptyText) {
    const ListeAuto liste = Liste({"a", "b"});
    EXPECT_EQ(liste.RenvoieElement(-1), QString());
    // Index 2 is one of the 51 slots but equals the count, so the limit for reading is the count
    // and not the storage.
    EXPECT_EQ(liste.RenvoieElement(2), QString());
    EXPECT_EQ(liste.RenvoieElement(1), "b");
}

TEST(ListeAuto, GrowsByTwentySlotsKeepingEverything) {
    ListeAuto liste;
    QStringList textes;
    for (int index = 0; index < 52; ++index) {
        textes << QString::number(index);
        liste.AjoutElement(textes.back(), false, true);
        // Storage grows when an element no longer fits, not when it becomes full: index 50 fills
        // the 51st slot and leaves 51, index 51 brings 51 + 20 = 71.
        EXPECT_EQ(liste.NbEmplacements(), index < 51 ? 51 : 71);
    }
    EXPECT_EQ(Contenu(liste), textes);
    // Twenty more make 72 elements, one more than the 71 slots, so a second step gives 91.
    for (int index = 52; index < 72; ++index)
        liste.AjoutElement("x", false, true);
    EXPECT_EQ(liste.NbEmplacements(), 91);
    // Clearing gives up the grown storage as well as the elements: the slots go back to the
    // starting 51.
    liste.EffaceTableau();
    EXPECT_EQ(liste.NbElementsListe(), 0);
    EXPECT_EQ(liste.NbEmplacements(), 51);
}

TEST(ListeAuto, AutomaticSortFoldsToUpperCase) {
    ListeAuto croissante;
    ListeAuto decroissante;
    // By plain character codes "C" (0x43) would come before "a" (0x61); folded, the order is A, B,
    // C. The list is sorted as each element arrives, so no final sort is called.
    for (const char* texte : {"b", "C", "a"}) {
        croissante.AjoutElement(texte, true, true);
        decroissante.AjoutElement(texte, true, false);
    }
    EXPECT_EQ(Contenu(croissante), QStringList({"a", "b", "C"}));
    EXPECT_EQ(Contenu(decroissante), QStringList({"C", "b", "a"}));
}

TEST(ListeAuto, ModifyingChangesOnlyElementsInsideTheCount) {
    ListeAuto liste = Liste({"c", "a", "b"});
    liste.ModifieElement(0, "z", false, true);
    EXPECT_EQ(Contenu(liste), QStringList({"z", "a", "b"}));
    // Index 3 equals the count, so nothing is written. The sort asked for does not run either: it
    // would have left a, b, z.
    liste.ModifieElement(3, "y", true, true);
    liste.ModifieElement(-1, "y", true, true);
    EXPECT_EQ(Contenu(liste), QStringList({"z", "a", "b"}));
    // The replacement gives z, 0, b, and the sort then orders the whole list, not just the element
    // changed.
    liste.ModifieElement(1, "0", true, true);
    EXPECT_EQ(Contenu(liste), QStringList({"0", "b", "z"}));
}

TEST(ListeAuto, RemovingMovesTheRestDown) {
    ListeAuto liste = Liste({"a", "b", "c"});
    liste.SupprimeElement(2);
    EXPECT_EQ(Contenu(liste), QStringList({"a", "b"}));
    liste.SupprimeElement(0);
    EXPECT_EQ(Contenu(liste), QStringList({"b"}));
    // Index 5 is past the single element left and is ignored; the next call removes that element.
    liste.SupprimeElement(5);
    liste.SupprimeElement(0);
    EXPECT_EQ(liste.NbElementsListe(), 0);
}

TEST(ListeAuto, SearchIsExact) {
    const ListeAuto liste = Liste({"a", "b", "b"});
    // With two equal elements the lower index is returned.
    EXPECT_EQ(liste.ChercheElement("b"), 1);
    EXPECT_EQ(liste.ChercheElement("A"), -1);
    EXPECT_EQ(Liste({"a"}).ChercheElement("A"), -1);
}

TEST(ListeAuto, ExchangeOutsideTheStorageRaises) {
    ListeAuto liste = Liste({"a", "b"});
    liste.PermuteElements(0, 1);
    EXPECT_EQ(Contenu(liste), QStringList({"b", "a"}));
    // Slot 50 is the last of the 51 and far past the count of 2. Exchanges are limited by the
    // storage, unlike reading and modifying, and raise instead of ignoring a bad index.
    EXPECT_NO_THROW(liste.PermuteElements(0, 50));
    EXPECT_THROW(liste.PermuteElements(0, 51), KalvimbraError);
    EXPECT_THROW(liste.PermuteElements(-1, 0), KalvimbraError);
}

TEST(ListeAuto, FollowedListMovesWithTheKeys) {
    ListeAuto cles = Liste({"c", "a", "b"});
    ListeAuto noms = Liste({"x3", "x1", "x2"});
    cles.TriRapideSuivi(noms, true);
    EXPECT_EQ(Contenu(cles), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Contenu(noms), QStringList({"x1", "x2", "x3"}));
    cles.TriRapideSuivi(noms, false);
    EXPECT_EQ(Contenu(noms), QStringList({"x3", "x2", "x1"}));
}

TEST(ListeAuto, FollowedListBeyondTheKeysIsUntouched) {
    ListeAuto cles = Liste({"b", "a"});
    ListeAuto noms = Liste({"nb", "na", "reste"});
    // Only positions that have a key are exchanged, so the third name stays where it is.
    cles.TriRapideSuivi(noms, true);
    EXPECT_EQ(Contenu(noms), QStringList({"na", "nb", "reste"}));
}

// The two foldings place the characters between Z and a differently.
TEST(ListeAuto, QuickSortFoldsToLowerCaseAndDuplicateRemovalToUpperCase) {
    // "_" is 0x5F, after "B" (0x42) and before "b" (0x62). Folded to lower case "_a" comes first;
    // folded to upper case "b" does.
    ListeAuto rapide = Liste({"b", "_a"});
    rapide.TriRapide(true);
    EXPECT_EQ(Contenu(rapide), QStringList({"_a", "b"}));
    ListeAuto doublons = Liste({"b", "_a"});
    doublons.TriEtSupprimeDoublons(true, nullptr);
    EXPECT_EQ(Contenu(doublons), QStringList({"b", "_a"}));
}

TEST(ListeAuto, DuplicatesGoWithTheirPartners) {
    ListeAuto cles = Liste({"a", "b", "a", "b"});
    ListeAuto noms = Liste({"w", "x", "y", "z"});
    // Which of two equal keys survives is left open, so each name may be either partner of its
    // key, but never a partner of the other key.
    cles.TriEtSupprimeDoublons(true, &noms);
    ASSERT_EQ(Contenu(cles), QStringList({"a", "b"}));
    ASSERT_EQ(noms.NbElementsListe(), 2);
    EXPECT_TRUE(noms.RenvoieElement(0) == "w" || noms.RenvoieElement(0) == "y");
    EXPECT_TRUE(noms.RenvoieElement(1) == "x" || noms.RenvoieElement(1) == "z");
}

TEST(ListeAuto, OnlyExactNeighboursAreDuplicates) {
    // The first three are equal once folded, but "A" stands between the two "a", so no two
    // neighbours match exactly. The expected result also needs the sort to leave these equal keys
    // in that order.
    ListeAuto liste = Liste({"a", "A", "a", "b", "b", "b"});
    liste.TriEtSupprimeDoublons(true, nullptr);
    EXPECT_EQ(Contenu(liste), QStringList({"a", "A", "a", "b"}));
}

TEST(ListeAuto, LongerFollowedListKeepsItsTailAfterRemovals) {
    ListeAuto cles = Liste({"a", "a", "a"});
    ListeAuto noms = Liste({"n1", "n2", "n3", "t1", "t2"});
    cles.TriEtSupprimeDoublons(true, &noms);
    EXPECT_EQ(Contenu(cles), QStringList({"a"}));
    // n2 and n3 go with the second and third keys; t1 and t2, which have no key, move down behind
    // n1.
    EXPECT_EQ(Contenu(noms), QStringList({"n1", "t1", "t2"}));
}

TEST(ListeAuto, ShorterFollowedListLosesOnlyWhatItHolds) {
    ListeAuto cles = Liste({"a", "a", "a"});
    ListeAuto noms = Liste({"n1", "n2"});
    // The third key has no partner, so its removal must not lower the count of the names.
    cles.TriEtSupprimeDoublons(true, &noms);
    EXPECT_EQ(Contenu(cles), QStringList({"a"}));
    EXPECT_EQ(Contenu(noms), QStringList({"n1"}));
}

TEST(ListeAuto, EmptyListStaysEmpty) {
    ListeAuto liste;
    liste.TriRapide(true);
    liste.TriEtSupprimeDoublons(true, nullptr);
    EXPECT_EQ(liste.NbElementsListe(), 0);
}

// The batch rename's case: one key per file, the names following. Sorted, reversed and equal
// keys must all end sorted with every name beside its own key.
TEST(ListeAuto, HundredThousandKeysOfEveryShapeKeepTheirNames) {
    const int nombre = 100000;
    for (int forme = 0; forme < 4; ++forme) {
        ListeAuto cles;
        ListeAuto noms;
        for (int index = 0; index < nombre; ++index) {
            // Four shapes: rising, falling, all equal, and scattered over 0 to 976 with about a
            // hundred repeats of each value. The largest product, 99999 * 7919, still fits a
            // 32-bit int.
            const int valeur = forme == 0   ? index
                               : forme == 1 ? nombre - index
                               : forme == 2 ? 7
                                            : (index * 7919) % 977;
            // Six digits make text order follow number order: 000009 comes before 000010, while
            // "9" would come after "10".
            const QString cle = QString::number(valeur).rightJustified(6, u'0');
            // The equal shape alternates 000007a and 000007A: the same key for the sort, but
            // different texts, so a name that lands beside the wrong one is noticed.
            cles.AjoutElement(forme == 2 && index % 2 ? cle + "A" : cle + "a", false, true);
            noms.AjoutElement("nom-" + cles.RenvoieElement(index), false, true);
        }
        cles.TriRapideSuivi(noms, true);
        for (int index = 0; index < nombre; ++index) {
            ASSERT_EQ(noms.RenvoieElement(index), "nom-" + cles.RenvoieElement(index));
            if (index > 0) {
                // Compared in lower case, as the quick sort folds; by exact text, 000007a followed
                // by 000007A would fail.
                ASSERT_LE(cles.RenvoieElement(index - 1).toLower(),
                          cles.RenvoieElement(index).toLower());
            }
        }
    }
}

} // namespace
} // namespace kalvimbra
