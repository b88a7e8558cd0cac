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
// Library file "nadr-library.txt" (our own; a library is a folder of data
// sets, since one data set holds at most kMaxContentsRecords records): UTF-8
// text, lines ended by LF (a CR before it and a byte-order mark are
// accepted), blank lines ignored. The first line is "nadr-library 1" (the
// format's name and version); every further line names one member data set,
// in the order the contents and the results show them:
//   name TAB folder
// The name is shown as the member's top node under 全書 and names it in
// results; it holds no control character and no two members share it. The
// folder is a sub-folder of the library folder holding a data set exactly
// as above: one plain name, not "." or "..", not starting with ".", without
// "/" or "\", so that no line reaches outside the library. Example:
//   nadr-library 1
//   經部<TAB>01
//   史部 正史類 1<TAB>02
//
// Variant table "yitizi.txt": one group per line, hexadecimal code points
//   separated by commas; group g is indexed under slot 88065 + g.
//
// Page spans "Index-spans.x" (written by our builder; a data set without it
// searches as every other data set does). The index numbers positions as
// every writer does: every character with a slot takes one, whole, main text
// and annotations alike. A phrase must read through what an editor or a
// commentator put between its characters: an annotation inside the main text
// and punctuation that took a position ("，" has a slot, "。" has none). This
// file lists, for every page, which positions those are; the search leaves
// them out when it lines characters up.
//   8 bytes  "NADRSPAN"
//   u32      version, 2
//   u32      section count N
//   u64      size of Index-fl.h  \  the files the spans were made from: a
//   u64      size of Index-fl.cnt >  file that does not match them is not
//   u64      tie checksum        /   used (the reader searches without it)
//   N x 16   sections: u32 id, u32 reserved 0, u32 offset (from the file's
//            start), u32 length
// The tie checksum is an FNV-1a 64 run on through the first and the last
// 4096 bytes of Index-fl.h, then those of Index-fl.cnt (a file of at most
// 8192 bytes whole). It costs the same for any size of data set, so the
// readers compare it at every open; what it does not cover, a record or a
// text changed in the middle with the sizes kept, `check` finds by reading
// every page's spans again. Version 1 tied the spans to an FNV-1a 64 of the
// whole record file, which cost a pass over it at every open; a version 1
// file is treated as made for other files (not used, with a note) and
// `nadr-cli build` writes version 2.
// Readers skip sections whose id they do not know; more kinds of data can
// be added as sections of their own.
// Section 1, page spans:
//   u32      docCount D (the file list's)
//   u32      entryEnd[D]: end of page d's entry, from the start of the entries
//   entries: per page
//     number n, then n annotations as (start - end of the previous one, length)
//     number m, then m punctuation positions as (position - end of the previous one)
//   where each list's "end" starts at 0 and moves just past each of its
//   items; punctuation inside annotations is listed too. Example: the page
//   黄帝者〔徐廣曰〕少典，之子 (positions 0..10, the note 3..5, the comma at 8):
//     01 03 03  01 08
// Section 2, renumbered posting lists (one section per index, any of the
// three may be absent): the index's lists again, with every position
// counted as a phrase counts it. A phrase needs its characters to stand at
// the distances of their places once what it reads through is left out;
// with the positions renumbered so, a phrase is looked up as fast as one
// that reads through nothing, without the page's spans.
//   u32      index type (format::IndexType)
//   u32      header size H
//   H bytes  a header as "Index{,_content,_desc}-idx.h" describes
//   then     the postings blocks as "Index{,_content,_desc}-idx.m"
// Each slot's list holds the entries of the index's list for that slot,
// with the positions a phrase reads through removed (an entry left with
// none is removed) and every other position lowered by the number of
// removed ones before it on its page. What a phrase reads through: the
// punctuation with a position in the whole text and in the annotations;
// the punctuation and the annotations in the main text. A phrase of the
// whole text, read also with its page's annotations left out, takes the
// annotations from section 1, renumbered the same way.
// Section 3, pages with annotations: u32 docCount D, then ceil(D / 8)
// bytes; bit d % 8 (least significant first) of byte d / 8 is set when
// page d has an annotation. A phrase of the whole text reads page d's
// spans only then.
// Section 4, the annotations of the whole text renumbered: u32 docCount D
// (section 1's), u32 entryEnd[D], then per page its annotations in the
// positions of the whole text's renumbered lists (section 1's, lowered by
// the punctuation before them, those of nothing but punctuation gone, and
// those that then meet joined): number n, then n as (start - end of the
// previous one, length). A phrase of the whole text reads its second
// reading's annotations here instead of renumbering them from section 1
// page by page; without it, it does that.
#pragma once

#include <cstddef>
#include <cstdint>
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
inline constexpr std::uint32_t kMaxNumber = 0x3FFFFF;  // 4194303, three bytes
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

// Library file.
inline constexpr std::string_view kLibraryFileName = "nadr-library.txt";
inline constexpr std::string_view kLibraryMagic = "nadr-library";
inline constexpr int kLibraryVersion = 1;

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
    "Index-fl.h",       "Index-fl.cnt",     "Index-idx.h", "Index-idx.m", "Index_content-idx.h", "Index_content-idx.m",
    "Index_desc-idx.h", "Index_desc-idx.m", "nadr.dir",    "yitizi.txt",  "Index-spans.x"};

// The renumbered lists of each index type (header, postings), which the
// builder writes aside in its staging folder and copies into the spans
// file; a build stopped by a signal removes them with the rest.
inline constexpr std::string_view kRenumberedListsFiles[3][2] = {
    {"Index-spans.lists0-idx.h", "Index-spans.lists0-idx.m"},
    {"Index-spans.lists1-idx.h", "Index-spans.lists1-idx.m"},
    {"Index-spans.lists2-idx.h", "Index-spans.lists2-idx.m"}};

// Page spans.
inline constexpr std::string_view kSpansFileName = "Index-spans.x";
inline constexpr char kSpansMagic[8] = {'N', 'A', 'D', 'R', 'S', 'P', 'A', 'N'};
inline constexpr std::uint32_t kSpansVersion = 2;
inline constexpr std::size_t kSpansTieBytes = 4096;  // from each end of each page file
inline constexpr std::size_t kSpansHeaderSize = 40;
inline constexpr std::size_t kSpansSectionEntrySize = 16;
inline constexpr std::uint32_t kSpansSectionPages = 1;
inline constexpr std::uint32_t kSpansSectionLists = 2;
inline constexpr std::uint32_t kSpansSectionNoted = 3;
inline constexpr std::uint32_t kSpansSectionRenumberedNotes = 4;
inline constexpr std::size_t kSpansListsPrefixSize = 8;  // index type, header size

// Index types: which of the three indexes a file name names.
enum IndexType : int { kWholeText = 0, kAnnotations = 1, kMainText = 2 };
inline constexpr std::string_view IndexSuffix(int type) {
  return type == kMainText ? "_content" : type == kAnnotations ? "_desc" : "";
}

// Little-endian access to a byte array whose bounds the caller has checked.
// Always inlined: the slot tables are scanned 100000 entries at a time.
// The shifts compile to one load; a local copied into with memcpy would
// not do here: inlined into a function the address sanitizer leaves out
// (NADR_TABLE_SCAN), its scope marks stayed behind on the stack's shadow
// and a later, deeper frame was reported as a use after scope.
[[gnu::always_inline]] inline std::uint32_t LoadU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::uint16_t LoadU16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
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

// FNV-1a 64 of a byte string; `h` carries a checksum on over several.
inline constexpr std::uint64_t kFnv1a64Basis = 0xcbf29ce484222325ull;
inline std::uint64_t Fnv1a64(const unsigned char* p, std::size_t n, std::uint64_t h = kFnv1a64Basis) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}
inline std::uint64_t LoadU64(const unsigned char* p) {
  return std::uint64_t{LoadU32(p)} | std::uint64_t{LoadU32(p + 4)} << 32;
}
inline void StoreU64(unsigned char* p, std::uint64_t v) {
  StoreU32(p, static_cast<std::uint32_t>(v));
  StoreU32(p + 4, static_cast<std::uint32_t>(v >> 32));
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
inline constexpr int NumberSize(std::uint32_t v) { return v < 0x80 ? 1 : v < 0x4000 ? 2 : v <= kMaxNumber ? 3 : 0; }

}  // namespace nadr::format
