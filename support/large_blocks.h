// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the process's allocator treats large blocks (a run's vectors of 100,000 entries).

namespace kalvimbra {

// Each block of 128 KiB or more is mapped on its own, so that it goes back to the system as soon
// as it is freed. By default the GNU C library raises that bound to the size of the last such
// block freed: once a run lets go of its facts (12 MB for 100,000 files), its later vectors come
// from the heap, where the memory they leave stays resident. Nothing elsewhere.
void GrandsBlocsRendusAuSysteme();

} // namespace kalvimbra
