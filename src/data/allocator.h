// Process-wide memory allocator settings for the programs over the core.
#pragma once

namespace nadr {

// A result page is built in passes that each allocate and free a few
// buffers of the page's size. With the C library's defaults, freed memory
// at the top of the heap goes back to the system once it passes 128 KiB,
// so every pass of a long page pays again for page faults (on a 77 KB page,
// four fifths of the time); the same holds for the result arrays of a
// search. Programs call this once at start to keep such memory for reuse;
// it also grows the heap once by 128 MiB backed by huge pages where the
// system allows it (see allocator.cpp).
void RetainFreedMemory();

}  // namespace nadr
