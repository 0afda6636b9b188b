// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processors.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace kalvimbra {

// Asks Linux for the affinity mask first; if that fails, hardware_concurrency answers, and its 0
// for "unknown" is raised to 1.
int ProcesseursDisponibles() {
#ifdef __linux__
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0)
        return std::max(1, CPU_COUNT(&ensemble));
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}

} // namespace kalvimbra
