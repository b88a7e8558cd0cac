// What the builder indexes of one page: the characters of its searched cell
// that have a slot, numbered from 0, each marked as main text or annotation,
// and where each stands in the cell's runs (so that a result page can mark
// the characters that a search found by their positions).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "page/htmlnode.h"

namespace nadr {

struct IndexedChar {
  std::uint32_t codePoint;
  std::uint32_t position;
  bool inAnnotation;
  // The bytes of the character (a UTF-8 sequence or a whole "&#NNNN;") in
  // the text of run `run` of SplitAnnotations over the searched section.
  std::uint32_t run = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// Reads "&#NNNN;" or "&#xHHHH;" at `pos` of `text`; false when the bytes
// there are not a complete numeric reference.
bool ReadCharacterReference(std::string_view text, std::size_t pos, std::uint32_t& codePoint, std::size_t& length);

// Tags are skipped, &#NNNN; and &#xHHHH; stand for their code point,
// everything else is UTF-8 text; characters without a slot take no position.
// Stops after the first `limit` characters (a tool that looks at a few
// places near the start of a cell need not read the rest).
void ExtractIndexedRuns(const std::vector<FilterItem>& runs, std::vector<IndexedChar>& out,
                        std::uint32_t limit = UINT32_MAX);

// The indexed characters of the page's searched section (pagesections.h:
// the first cell for an even page number, the second for an odd one).
void ExtractIndexedText(std::string_view page, int pageNumber, std::vector<IndexedChar>& out);

}  // namespace nadr
