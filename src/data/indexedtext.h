// What the builder indexes of one page: the characters of its searched cell
// that have a slot, numbered from 0, each marked as main text or annotation.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nadr {

struct IndexedChar {
  std::uint32_t codePoint;
  std::uint32_t position;
  bool inAnnotation;
};

// The searched cell is the first for an even page number and the second for
// an odd one. Tags are skipped, &#NNNN; and &#xHHHH; stand for their code
// point, everything else is UTF-8 text.
void ExtractIndexedText(std::string_view page, int pageNumber, std::vector<IndexedChar>& out);

}  // namespace nadr
