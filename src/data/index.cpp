#include "data/index.h"

namespace nadr {

using format::kBlockSize;
using format::LoadU32;

bool CIndex::Fail(Status status) {
  Status kept = std::move(status);
  Close();
  m_LastError = std::move(kept);
  return false;
}

bool CIndex::Open(const std::string& folder, std::string_view baseName, int type) {
  Close();
  m_LastError = {};
  m_Variants.LoadVariantTable(folder);
  m_ResultDocs.clear();
  m_ResultHits.clear();
  m_ResultCount = 0;

  std::string base = std::string(baseName) + std::string(format::IndexSuffix(type));
  DataFile header;
  if (Status s = header.Open(JoinPath(folder, base + std::string(format::kHeaderSuffix))); !s.ok())
    return Fail(s);
  const std::string& headerPath = header.path();
  auto bytes = header.bytes();
  if (bytes.size() < format::kNextBlockOffset)
    return Fail(Status::Corrupt(headerPath + ": " + std::to_string(bytes.size()) +
                                " bytes, shorter than the 1400000-byte slot tables"));
  const std::size_t blocks = (bytes.size() - format::kNextBlockOffset) / 4;

  if (Status s = m_Postings.Open(JoinPath(folder, base + std::string(format::kPostingsSuffix))); !s.ok())
    return Fail(s);
  if (m_Postings.size() / kBlockSize < blocks)
    return Fail(Status::Corrupt(m_Postings.path() + ": " + std::to_string(m_Postings.size()) +
                                " bytes, too short for the " + std::to_string(blocks) +
                                " blocks that " + headerPath + " chains"));

  m_HeadBlock.resize(format::kSlotCount);
  m_LastDoc.resize(format::kSlotCount);
  for (std::uint32_t s = 0; s < format::kSlotCount; ++s) {
    m_HeadBlock[s] = LoadU32(bytes.data() + format::kHeadBlockOffset + 4 * std::size_t{s});
    m_LastDoc[s] = LoadU32(bytes.data() + format::kLastDocOffset + 4 * std::size_t{s});
    if (m_HeadBlock[s] != format::kNoBlock && m_HeadBlock[s] >= blocks)
      return Fail(Status::Corrupt(headerPath + ": slot " + std::to_string(s) + " starts at block " +
                                  std::to_string(m_HeadBlock[s]) + ", past the " +
                                  std::to_string(blocks) + " blocks of the index"));
  }
  m_NextBlock.resize(blocks);
  for (std::size_t b = 0; b < blocks; ++b)
    m_NextBlock[b] = LoadU32(bytes.data() + format::kNextBlockOffset + 4 * b);
  m_pView = m_Postings.bytes().data();

  if (!m_FileList.Open(folder, baseName)) return Fail(m_FileList.LastError());
  m_bOpened = true;
  return true;
}

void CIndex::Close() {
  m_bOpened = false;
  m_FileList.Close();
  m_Postings.Close();
  m_pView = nullptr;
  m_HeadBlock.clear();
  m_LastDoc.clear();
  m_NextBlock.clear();
  m_HeadBlock.shrink_to_fit();
  m_LastDoc.shrink_to_fit();
  m_NextBlock.shrink_to_fit();
}

PostingCursor CIndex::StartCursor(std::uint32_t slot) const {
  PostingCursor c;
  c.block = m_HeadBlock[slot];
  c.lastDoc = m_LastDoc[slot];
  c.blocksVisited = 1;
  c.failed = c.block >= m_NextBlock.size();
  return c;
}

bool CIndex::MoveToNextBlock(PostingCursor& c) const {
  std::uint32_t next = m_NextBlock[c.block];
  // A chain longer than the file has blocks must loop.
  if (next >= m_NextBlock.size() || ++c.blocksVisited > m_NextBlock.size()) {
    c.failed = true;
    c.bytesLeft = 0;
    return false;
  }
  c.block = next;
  return true;
}

unsigned char CIndex::ReadByte(PostingCursor& c) const {
  if (c.failed) return 0;
  if (c.offset >= kBlockSize) {
    if (!MoveToNextBlock(c)) return 0;
    c.offset -= kBlockSize;
  }
  return m_pView[std::size_t{c.block} * kBlockSize + c.offset++];
}

std::uint32_t CIndex::ReadNumber(PostingCursor& c) const {
  std::uint32_t b0 = ReadByte(c);
  if (b0 < 0x80) return b0;
  if (b0 < 0xC0) return (b0 - 0x80) << 8 | ReadByte(c);
  std::uint32_t b1 = ReadByte(c);
  return (b0 - 0xC0) << 16 | b1 << 8 | ReadByte(c);
}

void CIndex::ReadDocEntry(PostingCursor& c) const {
  std::uint32_t delta = ReadNumber(c);
  c.doc += delta;
  std::uint32_t low = ReadByte(c);
  c.bytesLeft = low | std::uint32_t{ReadByte(c)} << 8;
  // Documents strictly ascend to lastDoc; anything else is damage.
  if ((delta == 0 && c.started) || c.doc > c.lastDoc) c.failed = true;
  c.started = true;
  if (c.failed) c.bytesLeft = 0;
}

std::uint32_t CIndex::ReadPositionDelta(PostingCursor& c) const {
  const std::uint32_t before = c.offset;
  const std::uint32_t blocks = c.blocksVisited;
  std::uint32_t value = ReadNumber(c);
  std::uint32_t used = (c.blocksVisited - blocks) * kBlockSize + c.offset - before;
  c.bytesLeft = used > c.bytesLeft || c.failed ? 0 : c.bytesLeft - used;
  return value;
}

void CIndex::SkipPositions(PostingCursor& c) const {
  if (c.failed) return;
  c.offset += c.bytesLeft;
  c.bytesLeft = 0;
  while (c.offset > kBlockSize) {
    if (!MoveToNextBlock(c)) return;
    c.offset -= kBlockSize;
  }
}

}  // namespace nadr
