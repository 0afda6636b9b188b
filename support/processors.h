// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many processors this process may run on.

namespace kalvimbra {

// The processors the process is allowed to run on (its affinity, as taskset or a container's
// cpuset sets it), else the machine's online processors; at least 1.
int ProcesseursDisponibles();

} // namespace kalvimbra
