// An index from arbitrary bytes, parsed from memory: the input chooses the
// posting lists of a few slots, the block chain and the block contents. The
// harness reads every list with the cursor as the search does and runs the
// checker's walk over it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/checker.h"
#include "data/format.h"
#include "data/index.h"

namespace {

using namespace nadr;

constexpr std::uint32_t kSlots = 8;  // slots 0..7 take part
constexpr std::uint32_t kDocuments = 100;

// A file list of 100 records, made once.
struct FileListBytes {
  std::string records, texts;
  FileListBytes() {
    records.assign(format::kFileListHeaderSize, '\0');
    records[0] = kDocuments;  // doc count
    records[4] = 16;          // name size
    for (std::uint32_t doc = 0; doc < kDocuments; ++doc) {
      std::string record(24, '\0');
      record.replace(0, 10, "v\\0001.htm");
      texts += "<html></html>";
      format::StoreU32(reinterpret_cast<unsigned char*>(record.data()) + 16, static_cast<std::uint32_t>(texts.size()));
      format::StoreU32(reinterpret_cast<unsigned char*>(record.data()) + 20, 13);
      records += record;
    }
  }
};

std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Layout: blocks (1 byte, 1..4), then per slot head block and lastDoc
  // (1 byte each), then nextBlock per block (1 byte each, 0xFF = none),
  // then the postings bytes, padded to whole blocks.
  if (size < 1 + 2 * kSlots + 4) return 0;
  static const FileListBytes fileList;
  // The 1.4 MB header is made once; each input rewrites only the slots,
  // tables and chain entries it sets.
  static std::vector<unsigned char> header = [] {
    std::vector<unsigned char> h(format::kNextBlockOffset + 4 * 4, 0);
    for (std::uint32_t s = 0; s < format::kSlotCount; ++s) format::StoreU32(h.data() + 4 * s, format::kNoBlock);
    return h;
  }();
  unsigned char* h = header.data();
  const std::uint32_t blocks = 1 + data[0] % 4;
  for (std::uint32_t s = 0; s < kSlots; ++s) {
    std::uint8_t head = data[1 + 2 * s], last = data[2 + 2 * s];
    format::StoreU32(h + 4 * s, head == 0xFF ? format::kNoBlock : head % 6);  // may point past the blocks
    format::StoreU32(h + format::kLastDocOffset + 4 * s, last);
  }
  std::size_t at = 1 + 2 * kSlots;
  for (std::uint32_t b = 0; b < blocks; ++b, ++at) {
    std::uint8_t next = at < size ? data[at] : 0xFF;
    format::StoreU32(h + format::kNextBlockOffset + 4 * b, next == 0xFF ? format::kNoBlock : next % 6);
  }
  std::string postings(blocks * format::kBlockSize, '\0');
  if (at < size)
    postings.replace(0, std::min(size - at, postings.size()), reinterpret_cast<const char*>(data + at),
                     std::min(size - at, postings.size()));
  std::span<const unsigned char> headerBytes(h, format::kNextBlockOffset + 4 * blocks);

  // Half the inputs (by the first byte's top bit) open the whole index with
  // its file list, the rest the index alone, which is what cursors read.
  CIndex index;
  const bool whole = data[0] & 0x80;
  const Status opened =
      whole ? index.OpenBytes(headerBytes, Bytes(postings), Bytes(fileList.records), Bytes(fileList.texts))
            : index.OpenIndexBytes(headerBytes, Bytes(postings));
  if (opened.ok()) {
    if (whole != index.IsOpen()) __builtin_trap();
    for (std::uint32_t s = 0; s < kSlots; ++s) {
      if (index.HeadBlock(s) == format::kNoBlock) continue;
      PostingCursor c = index.StartCursor(s);
      // Read the way the search does: entries, some positions, skips.
      for (int entry = 0;; ++entry) {
        index.ReadDocEntry(c);
        if (entry % 2) {
          while (c.bytesLeft > 0) index.ReadPositionDelta(c);
        } else {
          index.SkipPositions(c);
        }
        if (CIndex::AtLastDoc(c)) break;
        if (entry > 1000000) __builtin_trap();  // a list that never ends
      }
    }
  }
  // The checker, with a file list that holds fewer records than it states.
  CheckIndexBytes(headerBytes, Bytes(postings), format::kWholeText, kDocuments / 2, kDocuments);
  return 0;
}
