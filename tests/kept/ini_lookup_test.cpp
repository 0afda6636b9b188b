// SPDX-License-Identifier: GPL-3.0-or-later
// LitValeurIni: one lookup, with the file's meaning as IniFile reads it.

#include "kept/ini_lookup.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

TEST(LectureIniUnique, MissingFileGivesTheEmptyText) {
    QTemporaryDir dossier;
    EXPECT_EQ(LitValeurIni(dossier.filePath("absent.ini"), u"Flash", u"16"), "");
}

TEST(LectureIniUnique, SectionAndKeyMatchedWithoutRegardToCase) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("exif.ini");
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("[Flash]\r\n16=off\r\n");
    fichier.close();
    EXPECT_EQ(LitValeurIni(chemin, u"flash", u"16"), "off");
}

} // namespace
} // namespace kalvimbra
