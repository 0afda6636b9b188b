// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test executable: a Qt application object (the window tests need one, the
// others tolerate it), then GoogleTest. The tests never need a display: without a platform chosen,
// they take the offscreen one, also when the build lists the tests.
#include "common/native_tree.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary folders of one test process, all made under one folder of its own (TMPDIR, which
// QTemporaryDir and the programs the tests start read), removed by its bytes when the process
// ends: QTemporaryDir cannot remove a name that is not valid UTF-8, and the many tests that make
// such names would otherwise leave their folders behind in the system's temporary folder.
class DossierTemporaireDuProcessus {
public:
    DossierTemporaireDuProcessus() {
        QByteArray modele = QFile::encodeName(QDir::tempPath()) + "/kalvimbra-tests-XXXXXX";
        if (::mkdtemp(modele.data()) == nullptr)
            return;
        // Open to others like the system's temporary folder: a test may act as another user.
        ::chmod(modele.constData(), 0755);
        chemin_ = modele;
        ::setenv("TMPDIR", chemin_.constData(), 1);
    }
    ~DossierTemporaireDuProcessus() {
        if (!chemin_.isEmpty())
            kalvimbra::test::SupprimeArbre(chemin_);
    }
    DossierTemporaireDuProcessus(const DossierTemporaireDuProcessus&) = delete;
    DossierTemporaireDuProcessus& operator=(const DossierTemporaireDuProcessus&) = delete;

private:
    QByteArray chemin_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const DossierTemporaireDuProcessus temporaire;
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
