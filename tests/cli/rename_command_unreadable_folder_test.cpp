// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-cli rename on a folder it may not read says why, as the engine does for a folder
// that turns unreadable during a run. The built program runs without the capabilities that let
// root read any folder.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kalvimbra::test {
namespace {

TEST(DossierIllisibleCli, LeMessageDonneLaRaison) {
    QTemporaryDir racine;
    const QString dossier = racine.filePath(QStringLiteral("photos"));
    ASSERT_TRUE(QDir().mkdir(dossier));
    ASSERT_TRUE(QFile::setPermissions(dossier, QFileDevice::Permissions()));

    const QString programme =
        QCoreApplication::applicationDirPath() + QStringLiteral("/kalvimbra-cli");
    const QStringList arguments = {QStringLiteral("rename"), QStringLiteral("-n"), dossier};
    QProcess processus;
    if (geteuid() == 0)
        processus.start(QStringLiteral("setpriv"),
                        QStringList{QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                                    programme} +
                            arguments);
    else
        processus.start(programme, arguments);
    processus.closeWriteChannel();
    const bool fini = processus.waitForFinished(60000);
    QFile::setPermissions(dossier,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (processus.error() == QProcess::FailedToStart)
        GTEST_SKIP() << "setpriv is needed to run as root without reading every folder";
    ASSERT_TRUE(fini);

    EXPECT_EQ(processus.exitCode(), 2);
    EXPECT_EQ(
        QString::fromUtf8(processus.readAllStandardError()),
        QStringLiteral("Impossible de lire le dossier %1 : permission refusée.\n").arg(dossier));
    EXPECT_TRUE(processus.readAllStandardOutput().isEmpty());
}

} // namespace
} // namespace kalvimbra::test
