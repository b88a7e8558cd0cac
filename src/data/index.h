// One of the three inverted indexes (whole text, main text, annotations)
// with the file list and the variant table it searches with (format.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/datafile.h"
#include "data/error.h"
#include "data/filelist.h"
#include "data/format.h"
#include "data/pagespans.h"
#include "data/variants.h"
#include "query/query.h"

namespace nadr {

// The index files that serve a scope: the one mapping from Scope to
// format::IndexType.
inline format::IndexType IndexTypeOf(Scope scope) {
  return scope == Scope::kMain ? format::kMainText : scope == Scope::kNotes ? format::kAnnotations : format::kWholeText;
}

// Why a cursor stopped trusting its list (PostingCursor::fault).
enum class CursorFault : std::uint8_t {
  kNone,
  kChainOutside,      // a block number past the blocks of the index
  kChainLoops,        // the chain visits more blocks than the file has
  kDocRepeated,       // a document delta of 0 after the first entry
  kDocPastLast,       // a document above the slot's lastDoc
  kPositionsOverrun,  // a position number runs past its entry's length (not failed)
};

// Reads one posting list. A cursor never leaves the postings file: a chain
// that points outside it, loops, or runs past lastDoc marks the cursor
// failed, and a failed cursor stands at its last document with no
// positions left, which ends every loop that reads it. `fault` says what
// was found first.
struct PostingCursor {
  std::uint32_t block = 0;
  std::uint32_t offset = 0;  // 0..4096 inside `block`
  std::uint32_t doc = 0;
  std::uint32_t bytesLeft = 0;
  std::uint32_t pos = 0;
  std::uint32_t lastDoc = 0;
  std::uint32_t blocksVisited = 0;
  bool started = false;  // an entry has been read
  bool failed = false;
  CursorFault fault = CursorFault::kNone;
};

class CIndex {
 public:
  CIndex() = default;
  CIndex(const CIndex&) = delete;
  CIndex& operator=(const CIndex&) = delete;

  // Opens index `type` (format::IndexType) of the data set in `folder`, with
  // the file list and the variant table. False leaves the object closed and
  // LastError() saying what failed; the reader then shows
  // kOpenFailedMessage.
  bool Open(const std::string& folder, std::string_view baseName, int type);
  // The index that serves `scope`.
  bool Open(const std::string& folder, std::string_view baseName, Scope scope) {
    return Open(folder, baseName, IndexTypeOf(scope));
  }
  // The same, returning the error value.
  Status OpenFolder(const std::string& folder, std::string_view baseName, int type);
  // Parses an index held in memory (header and postings bytes, which must
  // outlive the open) without a file list: the slot tables and the cursors
  // work, IsOpen() stays false. The names are those errors give.
  Status OpenIndexBytes(std::span<const unsigned char> header, std::span<const unsigned char> postings,
                        std::string headerName = HeaderFileName(format::kWholeText),
                        std::string postingsName = PostingsFileName(format::kWholeText));
  // A whole index held in memory: index bytes as above, then the file list.
  Status OpenBytes(std::span<const unsigned char> header, std::span<const unsigned char> postings,
                   std::span<const unsigned char> records, std::span<const unsigned char> texts);
  void Close();
  bool IsOpen() const { return m_bOpened; }
  const Status& LastError() const { return m_LastError; }
  // How loading the variant table went at the last Open. Not ok: the index
  // opened all the same and searches go on without variants; callers say so.
  const Status& VariantStatus() const { return m_VariantStatus; }

  static std::string HeaderFileName(int type) {
    return std::string(format::kBaseName) + std::string(format::IndexSuffix(type)) + std::string(format::kHeaderSuffix);
  }
  static std::string PostingsFileName(int type) {
    return std::string(format::kBaseName) + std::string(format::IndexSuffix(type)) +
           std::string(format::kPostingsSuffix);
  }
  // Bytes of the postings file past its last block (slack, which no read
  // uses) and of the header past its block table.
  std::size_t PostingsSlack() const { return m_nPostingsSlack; }
  std::size_t HeaderSlack() const { return m_nHeaderSlack; }

  // Scramble constant of the file list: -1 detects it from the data.
  void SetScrambleOverride(int value) { m_FileList.SetScrambleOverride(value); }

  std::uint32_t GetDocCount() const { return m_FileList.GetDocCount(); }
  bool GetTextLength(std::uint32_t doc, std::uint32_t& length) const { return m_FileList.GetTextLength(doc, length); }
  bool ReadText(std::uint32_t doc, std::string& buffer) const { return m_FileList.ReadText(doc, buffer); }
  bool FindPage(std::int64_t startDoc, int page, std::int64_t& doc) const {
    return m_FileList.FindPage(startDoc, page, doc);
  }
  const CFileList& FileList() const { return m_FileList; }
  CFileList& FileList() { return m_FileList; }
  const VariantTable& Variants() const { return m_Variants; }
  // The page spans that let phrases read through annotations and
  // punctuation (pagespans.h); !Spans().Has() when the data set has none
  // or SpanStatus() says why the one it has is not used.
  const CPageSpans& Spans() const { return m_Spans; }
  const Status& SpanStatus() const { return m_SpanStatus; }
  // The spans file's renumbered lists for this index (format.h), read as
  // an index of their own (slot tables and cursors, no file list); null
  // when the spans file has none or they do not open. Opened at the first
  // call, from any thread: a search without a phrase never pays for them.
  const CIndex* RenumberedLists() const;
  // Which index is open (format::IndexType).
  int Type() const { return m_nType; }

  // Per-slot tables, read in place from the mapped header; only valid while
  // open (slot < kSlotCount, block < BlockCount()).
  std::uint32_t HeadBlock(std::uint32_t slot) const {
    return format::LoadU32(m_pHeader + format::kHeadBlockOffset + 4 * std::size_t{slot});
  }
  std::uint32_t LastDoc(std::uint32_t slot) const {
    return format::LoadU32(m_pHeader + format::kLastDocOffset + 4 * std::size_t{slot});
  }
  std::uint32_t BlockCount() const { return m_nBlocks; }
  std::uint32_t NextBlock(std::uint32_t block) const {
    return format::LoadU32(m_pHeader + format::kNextBlockOffset + 4 * std::size_t{block});
  }
  // The first slot from `from` on with a posting list (kSlotCount: none).
  std::uint32_t NextSlotWithPostings(std::uint32_t from) const {
    return format::NextSlotWithHead(m_pHeader + format::kHeadBlockOffset, from);
  }
  // Whether `slot` has a list in the index bytes, open or not.
  bool HasList(std::uint32_t slot) const {
    return m_pHeader && slot < format::kSlotCount && HeadBlock(slot) != format::kNoBlock;
  }
  bool HasPostings(int slot) const {
    return m_bOpened && slot >= 0 && slot < static_cast<int>(format::kSlotCount) &&
           HeadBlock(static_cast<std::uint32_t>(slot)) != format::kNoBlock;
  }

  // Posting cursor operations (HasPostings(slot) must hold for StartCursor).
  // Numbers that lie wholly inside the current block, all but about one in
  // a thousand, are read without the block-end checks of ReadByte.
  PostingCursor StartCursor(std::uint32_t slot) const;
  unsigned char ReadByte(PostingCursor& c) const {
    if (c.failed) return 0;
    if (c.offset >= format::kBlockSize) {
      if (!MoveToNextBlock(c)) return 0;
      c.offset -= format::kBlockSize;
    }
    return m_pView[std::size_t{c.block} * format::kBlockSize + c.offset++];
  }
  // The search calls these once per entry and position of every list it
  // walks: always inline, even where the fault bookkeeping makes them too
  // large for the compiler's own choice.
  [[gnu::always_inline]] std::uint32_t ReadNumber(PostingCursor& c) const {
    if (!c.failed && c.offset + 3 <= format::kBlockSize) {
      const unsigned char* p = At(c);
      if (p[0] < 0x80) {
        c.offset += 1;
        return p[0];
      }
      if (p[0] < 0xC0) {
        c.offset += 2;
        return std::uint32_t(p[0] - 0x80) << 8 | p[1];
      }
      c.offset += 3;
      return std::uint32_t(p[0] - 0xC0) << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    std::uint32_t b0 = ReadByte(c);
    if (b0 < 0x80) return b0;
    if (b0 < 0xC0) return (b0 - 0x80) << 8 | ReadByte(c);
    std::uint32_t b1 = ReadByte(c);
    return (b0 - 0xC0) << 16 | b1 << 8 | ReadByte(c);
  }
  [[gnu::always_inline]] void ReadDocEntry(PostingCursor& c) const {
    const std::uint32_t delta = ReadNumber(c);
    c.doc += delta;
    if (!c.failed && c.offset + 2 <= format::kBlockSize) {
      const unsigned char* p = At(c);
      c.bytesLeft = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
      c.offset += 2;
    } else {
      std::uint32_t low = ReadByte(c);
      c.bytesLeft = low | std::uint32_t{ReadByte(c)} << 8;
    }
    // Documents strictly ascend to lastDoc; anything else is damage.
    if (!c.failed && ((delta == 0 && c.started) || c.doc > c.lastDoc)) {
      c.failed = true;
      c.fault = delta == 0 && c.started ? CursorFault::kDocRepeated : CursorFault::kDocPastLast;
    }
    c.started = true;
    if (c.failed) c.bytesLeft = 0;
  }
  [[gnu::always_inline]] std::uint32_t ReadPositionDelta(PostingCursor& c) const {
    // The usual case in few instructions: a number inside the block and
    // inside its entry.
    if (!c.failed && c.offset + 3 <= format::kBlockSize) {
      const unsigned char* p = At(c);
      const std::uint32_t used = p[0] < 0x80 ? 1 : p[0] < 0xC0 ? 2 : 3;
      if (used <= c.bytesLeft) {
        c.offset += used;
        c.bytesLeft -= used;
        return used == 1   ? p[0]
               : used == 2 ? std::uint32_t(p[0] - 0x80) << 8 | p[1]
                           : std::uint32_t(p[0] - 0xC0) << 16 | std::uint32_t{p[1]} << 8 | p[2];
      }
    }
    return ReadPositionDeltaAnyhow(c);
  }
  [[gnu::always_inline]] void SkipPositions(PostingCursor& c) const {
    if (c.failed) return;
    c.offset += c.bytesLeft;
    c.bytesLeft = 0;
    while (c.offset > format::kBlockSize) {
      if (!MoveToNextBlock(c)) return;
      c.offset -= format::kBlockSize;
    }
  }
  static bool AtLastDoc(const PostingCursor& c) { return c.failed || c.doc == c.lastDoc; }
  // SkipPositions, then ReadDocEntry: the step of a walk along a list. The
  // usual case, the next entry's document and length inside the block,
  // reads them in one go.
  [[gnu::always_inline]] void NextDocEntry(PostingCursor& c) const {
    const std::uint32_t offset = c.offset + c.bytesLeft;
    if (c.failed || !c.started || offset + 5 > format::kBlockSize) {
      SkipPositions(c);
      ReadDocEntry(c);
      return;
    }
    const unsigned char* p = m_pView + std::size_t{c.block} * format::kBlockSize + offset;
    // Branches, not a computed index: the length's bytes are then read
    // alongside the document's, on the path the processor predicts.
    std::uint32_t delta;
    if (__builtin_expect(p[0] < 0x80, 1)) {
      delta = p[0];
      c.bytesLeft = std::uint32_t{p[1]} | std::uint32_t{p[2]} << 8;
      c.offset = offset + 3;
    } else if (p[0] < 0xC0) {
      delta = std::uint32_t(p[0] - 0x80) << 8 | p[1];
      c.bytesLeft = std::uint32_t{p[2]} | std::uint32_t{p[3]} << 8;
      c.offset = offset + 4;
    } else {
      delta = std::uint32_t(p[0] - 0xC0) << 16 | std::uint32_t{p[1]} << 8 | p[2];
      c.bytesLeft = std::uint32_t{p[3]} | std::uint32_t{p[4]} << 8;
      c.offset = offset + 5;
    }
    c.doc += delta;
    // Documents strictly ascend to lastDoc; anything else is damage.
    if (delta == 0 || c.doc > c.lastDoc) {
      c.failed = true;
      c.fault = delta == 0 ? CursorFault::kDocRepeated : CursorFault::kDocPastLast;
      c.bytesLeft = 0;
    }
  }

 private:
  Status Fail(Status status);
  const unsigned char* At(const PostingCursor& c) const {
    return m_pView + std::size_t{c.block} * format::kBlockSize + c.offset;
  }
  // ReadPositionDelta across a block's end, past its entry or on a failed
  // cursor, with the fault recorded.
  std::uint32_t ReadPositionDeltaAnyhow(PostingCursor& c) const {
    const std::uint32_t before = c.offset;
    const std::uint32_t blocks = c.blocksVisited;
    std::uint32_t value = ReadNumber(c);
    std::uint32_t used = (c.blocksVisited - blocks) * format::kBlockSize + c.offset - before;
    if (used > c.bytesLeft && c.fault == CursorFault::kNone) c.fault = CursorFault::kPositionsOverrun;
    c.bytesLeft = used > c.bytesLeft || c.failed ? 0 : c.bytesLeft - used;
    return value;
  }
  bool MoveToNextBlock(PostingCursor& c) const {
    std::uint32_t next = NextBlock(c.block);
    // A chain longer than the file has blocks must loop.
    if (next >= m_nBlocks || ++c.blocksVisited > m_nBlocks) {
      c.fault = next >= m_nBlocks ? CursorFault::kChainOutside : CursorFault::kChainLoops;
      c.failed = true;
      c.bytesLeft = 0;
      return false;
    }
    c.block = next;
    return true;
  }

  bool m_bOpened = false;
  Status m_LastError;
  Status m_VariantStatus;
  std::size_t m_nPostingsSlack = 0;
  std::size_t m_nHeaderSlack = 0;
  CFileList m_FileList;
  VariantTable m_Variants;
  CPageSpans m_Spans;
  Status m_SpanStatus;
  mutable std::mutex m_listsMutex;
  mutable bool m_bListsTried = false;
  mutable std::unique_ptr<CIndex> m_pLists;
  int m_nType = format::kWholeText;
  DataFile m_Header;
  const unsigned char* m_pHeader = nullptr;
  std::uint32_t m_nBlocks = 0;
  DataFile m_Postings;
  const unsigned char* m_pView = nullptr;
};

// The message the reader shows when a data set cannot be opened.
inline constexpr std::string_view kOpenFailedMessage = "データを開けませんでした。";

}  // namespace nadr
