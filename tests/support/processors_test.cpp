// SPDX-License-Identifier: GPL-3.0-or-later
// The processors a process may run on follow its affinity, as taskset sets it.

#include "support/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace kalvimbra {
namespace {

TEST(ProcesseursDisponibles, SuitLAffiniteDuProcessus) {
    cpu_set_t avant;
    ASSERT_EQ(sched_getaffinity(0, sizeof avant, &avant), 0);
    EXPECT_EQ(ProcesseursDisponibles(), CPU_COUNT(&avant));
    int premier = 0;
    while (!CPU_ISSET(premier, &avant))
        ++premier;
    cpu_set_t un;
    CPU_ZERO(&un);
    CPU_SET(premier, &un);
    ASSERT_EQ(sched_setaffinity(0, sizeof un, &un), 0);
    EXPECT_EQ(ProcesseursDisponibles(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof avant, &avant), 0);
}

} // namespace
} // namespace kalvimbra
