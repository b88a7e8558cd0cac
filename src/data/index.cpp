/*
 * Opens an index from files or from memory, checks its tables, and starts the cursors that walk
 * its posting lists. OpenFolder and OpenBytes both close what was open, pass the bytes through
 * OpenIndexBytes and set m_bOpened last, once the file list has opened too. Head blocks are
 * checked here for the whole index; the links from block to block are checked by a cursor as it
 * follows them.
 */
#include "data/index.h"

namespace nadr {

using format::kBlockSize;
using format::LoadU32;

// Close leaves m_LastError alone, so the order here ends with the object closed and the error
// still readable.
Status CIndex::Fail(Status status) {
  Close();
  m_LastError = status;
  return status;
}

bool CIndex::Open(const std::string& folder, std::string_view baseName, int type) {
  return OpenFolder(folder, baseName, type).ok();
}

Status CIndex::OpenFolder(const std::string& folder, std::string_view baseName, int type) {
  Close();
  m_LastError = {};
  m_VariantStatus = m_Variants.LoadVariantTable(folder);

  std::string base = std::string(baseName) + std::string(format::IndexSuffix(type));
  DataFile header, postings;
  if (Status s = header.Open(JoinPath(folder, base + std::string(format::kHeaderSuffix))); !s.ok())
    return Fail(std::move(s));
  if (Status s = postings.Open(JoinPath(folder, base + std::string(format::kPostingsSuffix))); !s.ok())
    return Fail(std::move(s));
  if (Status s = OpenIndexBytes(header.bytes(), postings.bytes(), header.path(), postings.path()); !s.ok())
    return Fail(std::move(s));
  // The mappings stay where they are when the DataFile objects move.
  m_Header = std::move(header);
  m_Postings = std::move(postings);
  if (Status s = m_FileList.OpenFolder(folder, baseName); !s.ok()) return Fail(std::move(s));
  // The spans are opened against the file list, so that has to be open first. A failure is kept in
  // m_SpanStatus and the index opens all the same.
  m_SpanStatus = m_Spans.Open(folder, m_FileList);
  m_nType = type;
  m_bOpened = true;
  return {};
}

Status CIndex::OpenBytes(std::span<const unsigned char> header, std::span<const unsigned char> postings,
                         std::span<const unsigned char> records, std::span<const unsigned char> texts) {
  Close();
  m_LastError = {};
  if (Status s = OpenIndexBytes(header, postings); !s.ok()) return Fail(std::move(s));
  if (Status s = m_FileList.OpenBytes(records, texts); !s.ok()) return Fail(std::move(s));
  m_bOpened = true;
  return {};
}

Status CIndex::OpenIndexBytes(std::span<const unsigned char> bytes, std::span<const unsigned char> postings,
                              std::string headerName, std::string postingsName) {
  // Cleared before any check, so bytes that are refused leave no table behind and HasList answers
  // false.
  m_pHeader = nullptr;
  m_pView = nullptr;
  m_nBlocks = 0;
  if (bytes.size() < format::kNextBlockOffset)
    return Status::Corrupt(std::to_string(bytes.size()) + " bytes, shorter than the 1400000-byte slot tables")
        .InFile(headerName)
        .Advise(kAdviseRebuild);
  // The division drops 1 to 3 odd bytes at the end, counted below as slack: a header of 1400010
  // bytes gives 2 blocks and a slack of 2.
  const std::size_t blocks = (bytes.size() - format::kNextBlockOffset) / 4;
  if (blocks > 0xFFFFFFFEu)
    return Status::Limit(std::to_string(blocks) + " blocks, more than a block number holds").InFile(headerName);
  // Only whole blocks count: 3 blocks need 12288 bytes, and 12287 bytes hold just 2.
  if (postings.size() / kBlockSize < blocks)
    return Status::Corrupt(std::to_string(postings.size()) + " bytes, too short for the " + std::to_string(blocks) +
                           " blocks that " + headerName + " chains")
        .InFile(postingsName)
        .Advise(kAdviseRebuild);
  // Every head block must be a block of the file (or kNoBlock, which the
  // +1 turns into 0). One tight pass over all slots; the culprit is looked
  // for only on failure.
  const bool bad = format::AnyHeadPast(bytes.data() + format::kHeadBlockOffset, blocks);
  for (std::uint32_t s = 0; bad && s < format::kSlotCount; ++s) {
    const std::size_t at = format::kHeadBlockOffset + 4 * std::size_t{s};
    std::uint32_t head = LoadU32(bytes.data() + at);
    if (head != format::kNoBlock && head >= blocks)
      return Status::Corrupt("slot " + std::to_string(s) + " starts at block " + std::to_string(head) + ", past the " +
                             std::to_string(blocks) + " blocks of the index")
          .InFile(headerName)
          .AtOffset(static_cast<std::int64_t>(at))
          .Advise(kAdviseRebuild);
  }
  m_pHeader = bytes.data();
  m_pView = postings.data();
  m_nBlocks = static_cast<std::uint32_t>(blocks);
  m_nHeaderSlack = (bytes.size() - format::kNextBlockOffset) % 4;
  m_nPostingsSlack = postings.size() - blocks * kBlockSize;
  return {};
}

// Renumbered lists that do not open are left out: they only make phrases
// faster, and `check` says what is wrong with them.
const CIndex* CIndex::RenumberedLists() const {
  // The lock is held through the whole opening, so a second thread waits and gets the finished
  // lists. The attempt is noted before it is made, so a failure is not repeated until Close resets
  // it. The pointer returned belongs to this index and ends with Close.
  std::lock_guard lock(m_listsMutex);
  if (m_bListsTried) return m_pLists.get();
  m_bListsTried = true;
  std::span<const unsigned char> header, postings;
  if (!m_bOpened || !m_Spans.Has() || !m_Spans.Lists(m_nType, header, postings)) return nullptr;
  auto lists = std::make_unique<CIndex>();
  const std::string name =
      std::string(format::kSpansFileName) + " (renumbered lists of " + HeaderFileName(m_nType) + ")";
  if (lists->OpenIndexBytes(header, postings, name, name).ok()) m_pLists = std::move(lists);
  return m_pLists.get();
}

void CIndex::Close() {
  m_bOpened = false;
  {
    std::lock_guard lock(m_listsMutex);
    // The lists point into bytes that m_Spans handed out, so they go before m_Spans is closed.
    m_pLists.reset();
    m_bListsTried = false;
  }
  m_FileList.Close();
  m_Spans.Close();
  m_SpanStatus = {};
  m_Postings.Close();
  m_Header.Close();
  m_pView = nullptr;
  m_pHeader = nullptr;
  m_nBlocks = 0;
  m_nHeaderSlack = 0;
  m_nPostingsSlack = 0;
}

// The cursor stands before its first entry with nothing read, and `started` is still false, which
// lets a first delta of 0 mean document 0.
PostingCursor CIndex::StartCursor(std::uint32_t slot) const {
  PostingCursor c;
  c.block = HeadBlock(slot);
  c.lastDoc = LastDoc(slot);
  // The head block counts as visited: in an index of 3 blocks a cursor can move on twice, and a
  // third move is taken for a loop.
  c.blocksVisited = 1;
  // kNoBlock lies past every block number too, so a slot without a list gives a failed cursor, not
  // a read outside the postings.
  c.failed = c.block >= m_nBlocks;
  if (c.failed) c.fault = CursorFault::kChainOutside;
  return c;
}

}  // namespace nadr
