#include "base/process_memory.h"

// The C library names itself in its headers.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane::base {

void keep_large_blocks_apart() {
#if defined(__GLIBC__)
    // Four megabytes: a block that large is written through once at least,
    // so its own mapping costs little beside its use, and the many smaller
    // blocks a step takes and frees in turn stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

}  // namespace orvane::base
