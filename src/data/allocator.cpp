#include "data/allocator.h"

#include <cstdlib>  // defines __GLIBC__ on the C library that has mallopt

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nadr {

void RetainFreedMemory() {
#if defined(__GLIBC__)
  // Setting one threshold turns off the library's own raising of the other,
  // so both are set: blocks up to 32 MiB (the most it allows) come from the
  // heap, and the heap keeps up to 256 MiB of freed memory at its top.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace nadr
