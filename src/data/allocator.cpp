#include "data/allocator.h"

#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ on the C library that has mallopt

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace nadr {

namespace {

#if defined(__GLIBC__)
// Grows the heap by at least `bytes` at once and asks the kernel to back
// that stretch with huge pages. A search of a common character fills
// several arrays of megabytes once each; touching them page by page costs
// a fault per 4 KiB, which on a virtual machine is most of the time of the
// whole command (a fault per 2 MiB is next to nothing).
void AdviseHugeHeap(std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  constexpr int kLibraryTopPad = 128 * 1024;  // the C library's own default, restored after
  mallopt(M_TOP_PAD, static_cast<int>(bytes));
  // A block too large for the free top of the heap makes it grow by the
  // block and the pad; freed, it stays, since the trim threshold is higher.
  void* block = std::malloc(kHuge);
  mallopt(M_TOP_PAD, kLibraryTopPad);
  if (!block) return;
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Only when the block did come from the top of the heap (an allocator
  // of its own, as under a sanitizer, places it elsewhere).
  if (at < top && top - at <= bytes + 2 * kHuge) {
    const auto begin = (at + kHuge - 1) & ~(kHuge - 1);
    const auto end = top & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
  std::free(block);
}
#endif

}  // namespace

void RetainFreedMemory() {
#if defined(__GLIBC__)
  // Setting one threshold turns off the library's own raising of the other,
  // so both are set: blocks up to 32 MiB (the most it allows) come from the
  // heap, and the heap keeps up to 256 MiB of freed memory at its top.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  AdviseHugeHeap(std::size_t{128} << 20);
#endif
}

}  // namespace nadr
