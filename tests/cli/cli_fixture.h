// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs kalvimbra-cli in-process on a data folder and a photo folder of its own, with buffers for
// its three streams.

#include "common/exif_builder.h"
#include "common/shell_copy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// Readable texts in the failure reports.
inline void PrintTo(const QString& texte, std::ostream* flux) {
    *flux << texte.toStdString();
}

namespace kalvimbra::test {

struct ExecutionCli {
    int code = -1;
    QString sortie;
    QString erreurs;
    qint64 octetsLusEnEntree = 0;
};

// Runs the program with `arguments` (the program's name is added in front).
ExecutionCli LanceCli(const QStringList& arguments, const QByteArray& entree = {},
                      bool entreeInteractive = false);

// The lines of Parametres.dat written by the tests: the old name, the number, the shot date and
// time, the folder, and the shot date in words.
QStringList LignesParametres();
// The first template of the tests' Modeles.dat.
inline const QString kModeleParDefaut = QStringLiteral("Photo <Num>");

// A JPEG whose Exif sub-IFD holds DateTimeDigitized; the date text makes every photo distinct.
QByteArray PhotoPriseLe(const QByteArray& dateExif);

class CliTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString donnees() const { return racine_.path() + QStringLiteral("/donnees"); }
    QString photos() const { return racine_.path() + QStringLiteral("/photos"); }
    QString dansPhotos(const QString& nom) const { return photos() + u'/' + nom; }
    // A copy of the system's shell beside the photo folder, for the tests that start one.
    QString shell() const { return CopieDuShell(racine_.path()); }

    // A file of the photo folder whose content is its own name unless given.
    void ecrit(const QString& nom, const std::optional<QByteArray>& contenu = std::nullopt);
    // kalvimbra-cli rename OPTIONS --data-dir <donnees> <photos>
    ExecutionCli renomme(const QStringList& options, const QByteArray& entree = {},
                         bool entreeInteractive = false);

private:
    QTemporaryDir racine_;
};

} // namespace kalvimbra::test
