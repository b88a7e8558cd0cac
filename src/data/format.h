// The byte formats of the data set, written down once for the builder,
// the readers and the checker.
//
// All integers are little-endian.
//
// Record file "Index-fl.h"
//   u32 docCount                 stated number of documents (never a bound)
//   u32 nameSize S               width of every name field, at most 260
//   260 bytes header block       kept, not interpreted
//   then records i = 0, 1, ... to the end of the file, S + 8 bytes each:
//     S bytes  fileName          NUL-terminated inside the field, e.g. "v00042\0001.htm"
//     u32      textEnd           offset in the text file just past the text
//     u32      textLength        length of the text
//
// Text file "Index-fl.cnt"
//   the bytes of every text XOR-ed with the data set's one-byte scramble
//   constant; text i is [textEnd - textLength, textEnd). Texts may be stored
//   in any order and with bytes between them.
//
// Index header "Index{,_content,_desc}-idx.h"
//   u32 headBlock[100000]        first postings block of a slot; 0xFFFFFFFF: absent
//   200000 bytes                 per-slot u16, kept, not interpreted (our builder:
//                                number of documents, saturated at 65535)
//   400000 bytes                 per-slot u32, kept, not interpreted (our builder:
//                                number of occurrences)
//   u32 lastDoc[100000]          document number of a slot's last entry
//   u32 nextBlock[B]             block that continues the list filling block b;
//                                B = (file length - 1400000) / 4
//
// Postings "Index{,_content,_desc}-idx.m": B blocks of 4096 bytes. A posting
// list starts at byte 0 of block headBlock[s] and continues at byte 0 of
// nextBlock[b] whenever it reaches the end of block b. It is a sequence of
//   number   document delta (the first from 0)
//   u16      L, bytes of position data that follow (at least 1)
//   L bytes  position deltas, numbers (the first from 0)
// and ends with the entry whose document is lastDoc[s].
//
// Number: 0xxxxxxx                      -> 7 bits
//         10xxxxxx b1                   -> 14 bits
//         11xxxxxx b1 b2                -> 22 bits (at most 4194303)
//
// Example: the slot of 一 in documents 0 (positions 0, 2) and 3 (position 5):
//   00 02 00 00 02   03 01 00 05
//
// Contents "nadr.dir": records of 216 bytes, nothing before or after:
//   200 bytes name (UTF-16LE, NUL-terminated inside the field), i32 level,
//   i32 docID (document number + 1), i32 docNo, u16 curFileName, 2 bytes unused.
//
// Variant table "yitizi.txt": one group per line, hexadecimal code points
//   separated by commas; group g is indexed under slot 88065 + g.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace nadr::format {

// Record file.
inline constexpr std::size_t kFileListHeaderBlock = 260;
inline constexpr std::size_t kFileListHeaderSize = 8 + kFileListHeaderBlock;  // 268
inline constexpr std::uint32_t kMaxNameSize = 260;
inline constexpr std::uint32_t kDefaultNameSize = 100;

// Index header.
inline constexpr std::uint32_t kSlotCount = 100000;
inline constexpr std::size_t kHeadBlockOffset = 0;
inline constexpr std::size_t kDocCountTableOffset = 400000;
inline constexpr std::size_t kOccurrenceTableOffset = 600000;
inline constexpr std::size_t kLastDocOffset = 1000000;
inline constexpr std::size_t kNextBlockOffset = 1400000;
inline constexpr std::uint32_t kNoBlock = 0xFFFFFFFFu;

// Postings.
inline constexpr std::uint32_t kBlockSize = 4096;
inline constexpr std::uint32_t kMaxNumber = 0x3FFFFF;   // 4194303, three bytes
inline constexpr std::uint32_t kMaxPositionBytes = 0xFFFF;

// Variant groups.
inline constexpr std::uint32_t kVariantSlotBase = 88065;
inline constexpr std::uint32_t kMaxVariantGroups = kSlotCount - kVariantSlotBase;  // 11935

// Contents.
inline constexpr std::size_t kContentsRecordSize = 216;
inline constexpr std::size_t kContentsNameBytes = 200;
inline constexpr std::size_t kContentsNameUnits = kContentsNameBytes / 2;  // 99 + NUL
inline constexpr std::size_t kContentsLevelOffset = 200;
inline constexpr std::size_t kContentsDocIdOffset = 204;
inline constexpr std::size_t kContentsDocNoOffset = 208;
inline constexpr std::size_t kContentsCurFileNameOffset = 212;
inline constexpr int kMaxContentsRecords = 9999;  // slots 1..9999 of a 10000-slot table
inline constexpr int kMaxContentsLevel = 19;

// File names inside the data folder.
inline constexpr std::string_view kBaseName = "Index";
inline constexpr std::string_view kRecordFileSuffix = "-fl.h";
inline constexpr std::string_view kTextFileSuffix = "-fl.cnt";
inline constexpr std::string_view kHeaderSuffix = "-idx.h";
inline constexpr std::string_view kPostingsSuffix = "-idx.m";
inline constexpr std::string_view kVariantFileName = "yitizi.txt";
inline constexpr std::string_view kContentsFileName = "nadr.dir";

// Every file of a data set, as the builder writes it.
inline constexpr std::string_view kDataSetFiles[] = {
    "Index-fl.h",          "Index-fl.cnt",          "Index-idx.h", "Index-idx.m",
    "Index_content-idx.h", "Index_content-idx.m",   "Index_desc-idx.h", "Index_desc-idx.m",
    "nadr.dir",            "yitizi.txt"};

// Index types: which of the three indexes a file name names.
enum IndexType : int { kWholeText = 0, kAnnotations = 1, kMainText = 2 };
inline constexpr std::string_view IndexSuffix(int type) {
  return type == kMainText ? "_content" : type == kAnnotations ? "_desc" : "";
}

// Little-endian access to a byte array whose bounds the caller has checked.
// Always inlined: the slot tables are scanned 100000 entries at a time.
[[gnu::always_inline]] inline std::uint32_t LoadU32(const unsigned char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
inline std::uint16_t LoadU16(const unsigned char* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}
inline void StoreU32(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}
inline void StoreU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// For scans of a whole slot table (100000 entries) whose bounds are checked
// once before the loop: without a check per entry and without coverage
// hooks per comparison, which made such scans most of a fuzzer's time.
#if defined(__clang__)
#define NADR_TABLE_SCAN __attribute__((no_sanitize("address", "undefined", "coverage")))
#elif defined(__GNUC__)
#define NADR_TABLE_SCAN __attribute__((no_sanitize_address, no_sanitize_undefined, no_sanitize_coverage))
#else
#define NADR_TABLE_SCAN
#endif

// The first slot from `from` on whose head block (in the table at `heads`,
// kSlotCount entries) is not kNoBlock; kSlotCount when there is none.
NADR_TABLE_SCAN inline std::uint32_t NextSlotWithHead(const unsigned char* heads, std::uint32_t from) {
  for (std::uint32_t s = from; s < kSlotCount; ++s)
    if (LoadU32(heads + 4 * std::size_t{s}) != kNoBlock) return s;
  return kSlotCount;
}

// Whether any head block in the table at `heads` is `blocks` or above
// (kNoBlock aside).
NADR_TABLE_SCAN inline bool AnyHeadPast(const unsigned char* heads, std::uint64_t blocks) {
  bool bad = false;
  for (std::uint32_t s = 0; s < kSlotCount; ++s)
    bad |= std::uint32_t(LoadU32(heads + 4 * std::size_t{s}) + 1) > blocks;  // kNoBlock + 1 wraps to 0
  return bad;
}

// Bytes a number takes, 0 when it does not fit.
inline constexpr int NumberSize(std::uint32_t v) {
  return v < 0x80 ? 1 : v < 0x4000 ? 2 : v <= kMaxNumber ? 3 : 0;
}

}  // namespace nadr::format
