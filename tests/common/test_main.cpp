// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test executable: a Qt application object (the window tests need one, the
// others tolerate it), then GoogleTest. The tests never need a display: without a platform chosen,
// they take the offscreen one, also when the build lists the tests.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
