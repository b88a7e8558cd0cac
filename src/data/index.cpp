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

  std::string base = std::string(baseName) + std::string(format::IndexSuffix(type));
  if (Status s = m_Header.Open(JoinPath(folder, base + std::string(format::kHeaderSuffix))); !s.ok())
    return Fail(s);
  const std::string& headerPath = m_Header.path();
  auto bytes = m_Header.bytes();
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

  m_pHeader = bytes.data();
  m_nBlocks = static_cast<std::uint32_t>(blocks);
  for (std::uint32_t s = 0; s < format::kSlotCount; ++s) {
    std::uint32_t head = HeadBlock(s);
    if (head != format::kNoBlock && head >= blocks)
      return Fail(Status::Corrupt(headerPath + ": slot " + std::to_string(s) + " starts at block " +
                                  std::to_string(head) + ", past the " + std::to_string(blocks) +
                                  " blocks of the index"));
  }
  m_pView = m_Postings.bytes().data();

  if (!m_FileList.Open(folder, baseName)) return Fail(m_FileList.LastError());
  m_bOpened = true;
  return true;
}

void CIndex::Close() {
  m_bOpened = false;
  m_FileList.Close();
  m_Postings.Close();
  m_Header.Close();
  m_pView = nullptr;
  m_pHeader = nullptr;
  m_nBlocks = 0;
}

PostingCursor CIndex::StartCursor(std::uint32_t slot) const {
  PostingCursor c;
  c.block = HeadBlock(slot);
  c.lastDoc = LastDoc(slot);
  c.blocksVisited = 1;
  c.failed = c.block >= m_nBlocks;
  return c;
}

}  // namespace nadr
