// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A bounded pool of threads for the phases of a run that read or compute each file on its own.

#include <cstddef>
#include <functional>

namespace kalvimbra {

// travail(i) for every i from 0 to nombre - 1, on `fils` threads of which the calling thread is
// one; returns when every call has returned. The indices are handed out in increasing order, in
// blocks. `pret(debut, fin)`, when given, is called on the calling thread for each block [debut,
// fin), in order, once that block and every one before it are done: between the blocks the
// calling thread does itself, and for the rest when the other threads have ended. An exception
// thrown by travail is thrown again here, after every thread has ended. `debutFil`, when given,
// is called first on each of the other threads, before its first call of travail. `avant`, when
// given, is called on the calling thread once the other threads are started, before it takes any
// work or calls pret, even when nombre is 0: when it gives false, no more work is handed out,
// pret is never called, and EnParallele returns once the calls under way have returned.
void EnParallele(std::size_t nombre, int fils, const std::function<void(std::size_t)>& travail,
                 const std::function<void(std::size_t, std::size_t)>& pret = {},
                 const std::function<void()>& debutFil = {},
                 const std::function<bool()>& avant = {});

} // namespace kalvimbra
