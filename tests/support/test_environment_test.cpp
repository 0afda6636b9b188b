// SPDX-License-Identifier: GPL-3.0-or-later
// The environment ctest gives every test (tests/CMakeLists.txt): its marker comes first, so that
// a list cut after its first variable is seen here rather than as tests that pass only in the
// machine's own locale and time zone.

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(EnvironnementDesTests, CtestDonneChaqueVariable) {
    if (qEnvironmentVariable("KALVIMBRA_TESTS_SOUS_CTEST") != QStringLiteral("1"))
        GTEST_SKIP() << "lancé hors de ctest";
    EXPECT_EQ(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    EXPECT_EQ(qEnvironmentVariable("LC_ALL"), QStringLiteral("C.UTF-8"));
    EXPECT_EQ(qEnvironmentVariable("TZ"), QStringLiteral("Europe/Paris"));
}

} // namespace
