// Which written forms of each keyword a search found: with variant
// characters on, 國 also finds 国; this counts the hits and pages of each
// form as it stands on the pages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/indexset.h"
#include "query/query.h"

namespace nadr {

struct FormTally {
  std::size_t keyword = 0;  // in Query::keywords
  std::u16string form;      // the keyword with the characters found on the page
  std::uint64_t hits = 0;
  std::uint32_t pages = 0;
  bool typed = false;  // the form as the keyword was typed
};

// The forms of the hits of `query` in `docs` (ascending), by keyword in
// query order, then by hits (most first), then by form. Hits whose page
// cannot be read are counted under the typed form.
std::vector<FormTally> CountWrittenForms(const IndexSet& indexes, const Query& query, bool variants,
                                         std::span<const std::uint32_t> docs);

}  // namespace nadr
