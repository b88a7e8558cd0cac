// Writes one index (header and postings) as its documents arrive in
// ascending order. Each slot keeps only the unfinished tail of its list in
// memory; full 4096-byte blocks go to the postings file at once and are
// chained through nextBlock, so memory grows with the number of slots in
// use, not with the corpus.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "data/error.h"

namespace nadr {

class PostingWriter {
 public:
  PostingWriter() = default;
  ~PostingWriter();
  PostingWriter(const PostingWriter&) = delete;
  PostingWriter& operator=(const PostingWriter&) = delete;

  Status Open(const std::string& headerPath, const std::string& postingsPath);
  // Adds the entry of document `doc` (not below any earlier one) for `slot`
  // with its ascending positions. `where` names the page for messages.
  Status AddEntry(std::uint32_t slot, std::uint32_t doc, std::span<const std::uint32_t> positions,
                  const std::string& where);
  // Asks the memory for the lists of `slots` ahead of the entries a page
  // is about to add to them: the lists are scattered over megabytes, and
  // without this every entry waited for its list, then for its tail.
  void Prefetch(std::span<const std::uint32_t> slots) const;
  // Flushes every tail, writes the header and closes both files.
  Status Finish();

 private:
  struct SlotList {
    std::vector<unsigned char> tail;
    std::uint32_t headBlock = 0xFFFFFFFFu;
    std::uint32_t lastBlock = 0xFFFFFFFFu;
    std::uint32_t lastDoc = 0;
    std::uint32_t docCount = 0;
    std::uint32_t occurrences = 0;
  };
  Status Append(SlotList& list, const unsigned char* data, std::size_t size);
  Status FlushBlock(SlotList& list);

  std::vector<SlotList> m_Slots;
  std::vector<std::uint32_t> m_NextBlock;
  std::vector<unsigned char> m_Entry;
  std::string m_HeaderPath;
  std::string m_PostingsPath;
  std::vector<char> m_Buffer;  // m_Postings's
  std::FILE* m_Postings = nullptr;
};

}  // namespace nadr
