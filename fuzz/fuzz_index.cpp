// An index from arbitrary bytes: the input chooses the posting lists of a
// few slots, the block chain and the block contents. The harness reads every
// list with the cursor as the search does and runs the checker over it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/checker.h"
#include "data/format.h"
#include "data/index.h"
#include "fuzzfiles.h"

namespace {

using namespace nadr;

constexpr std::uint32_t kSlots = 8;  // slots 0..7 take part

void WriteFileList() {
  static bool written = false;
  if (written) return;
  written = true;
  std::string records(format::kFileListHeaderSize, '\0');
  std::string texts;
  records[0] = 100;  // doc count
  records[4] = 16;   // name size
  for (int doc = 0; doc < 100; ++doc) {
    std::string record(24, '\0');
    record.replace(0, 10, "v\\0001.htm");
    texts += "<html></html>";
    format::StoreU32(reinterpret_cast<unsigned char*>(record.data()) + 16, static_cast<std::uint32_t>(texts.size()));
    format::StoreU32(reinterpret_cast<unsigned char*>(record.data()) + 20, 13);
    records += record;
  }
  fuzz::WriteFile("Index-fl.h", records);
  fuzz::WriteFile("Index-fl.cnt", texts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Layout: blocks (1 byte, 1..4), then per slot head block and lastDoc
  // (1 byte each), then nextBlock per block (1 byte each, 0xFF = none),
  // then the postings bytes, padded to whole blocks.
  if (size < 1 + 2 * kSlots + 4) return 0;
  WriteFileList();
  const std::uint32_t blocks = 1 + data[0] % 4;
  std::string header(format::kNextBlockOffset + 4 * blocks, '\0');
  auto* h = reinterpret_cast<unsigned char*>(header.data());
  for (std::uint32_t s = 0; s < format::kSlotCount; ++s) format::StoreU32(h + 4 * s, format::kNoBlock);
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
  if (at < size) postings.replace(0, std::min(size - at, postings.size()), reinterpret_cast<const char*>(data + at),
                                  std::min(size - at, postings.size()));
  fuzz::WriteFile("Index-idx.h", header);
  fuzz::WriteFile("Index-idx.m", postings);

  CIndex index;
  if (index.Open(fuzz::Folder(), "Index", format::kWholeText)) {
    for (std::uint32_t s = 0; s < kSlots; ++s) {
      if (!index.HasPostings(static_cast<int>(s))) continue;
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
  CheckDataSet(fuzz::Folder());
  return 0;
}
