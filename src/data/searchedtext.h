// Reading the searched text of many documents, for the tools that look at
// every page a search found (the concordance, the written forms).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/index.h"
#include "page/htmlnode.h"
#include "page/indexedtext.h"

namespace nadr {

// Reads the searched section of one document after another, keeping its
// buffers from one to the next (a tool reads a hundred thousand pages).
class SearchedTextReader {
 public:
  // The runs of document `doc`'s searched section and their first `limit`
  // indexed characters. False (and both empty) when its page cannot be read.
  bool Read(const CIndex& index, std::uint32_t doc, std::uint32_t limit = UINT32_MAX);

  std::vector<FilterItem> runs;
  std::vector<IndexedChar> chars;

 private:
  void Stream(const CIndex& index, std::uint32_t doc);

  std::string m_page;
  std::string m_recordName;
  std::vector<HTMLNode> m_sections;
  // The text bytes read since the last release, and their extent.
  std::uint64_t m_nStreamed = 0;
  std::uint64_t m_nStreamBegin = UINT64_MAX;
  std::uint64_t m_nStreamEnd = 0;
};

// Calls work(begin, end, part) over [0, count) cut into `parts` pieces, the
// pieces on threads of their own (the readers read mapped memory only);
// small counts run on the calling thread as one piece.
void ForEachPart(std::size_t count, std::size_t parts,
                 const std::function<void(std::size_t begin, std::size_t end, std::size_t part)>& work);

}  // namespace nadr
