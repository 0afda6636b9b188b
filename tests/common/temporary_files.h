// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A folder of the test's own, and the files written and read in it by name.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra::test {

class Fichiers : public ::testing::Test {
protected:
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
    void ecrit(const QString& nom, const QByteArray& octets) const {
        QFile fichier(chemin(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        ASSERT_EQ(fichier.write(octets), octets.size());
    }
    QByteArray lit(const QString& nom) const {
        QFile fichier(chemin(nom));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
    }
    QTemporaryDir dossier;
};

} // namespace kalvimbra::test
