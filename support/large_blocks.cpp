// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/large_blocks.h"

#include <cstdlib> // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kalvimbra {

void GrandsBlocsRendusAuSysteme() {
#if defined(__GLIBC__)
    // A fixed bound also keeps the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace kalvimbra
