// The searched text of a page as a reader sees it in one line: characters
// decoded (references included), line, paragraph and heading breaks shown
// as "／", annotations set in "〔" … "〕", other tags left out; and where
// each indexed character stands in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page/htmlnode.h"
#include "page/indexedtext.h"

namespace nadr {

struct DisplayText {
  std::u32string text;
  // Indexed character at position p: text[begin[p] .. end[p]).
  std::vector<std::uint32_t> begin;
  std::vector<std::uint32_t> end;
};

// `chars` are ExtractIndexedRuns(runs).
DisplayText MakeDisplayText(const std::vector<FilterItem>& runs, const std::vector<IndexedChar>& chars);

}  // namespace nadr
