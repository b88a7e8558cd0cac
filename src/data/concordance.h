// The concordance (keyword in context) of a search: one line per hit that
// the search counts, with a number of indexed characters of context on
// each side, built from the positions the index holds and the stored
// pages. Punctuation and breaks stand in the context as on the page (see
// page/displaytext.h) but are not counted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/formfilter.h"
#include "data/index.h"
#include "query/query.h"

namespace nadr {

enum class ConcordanceSort {
  kRight,     // by the characters after the hit, then before it
  kLeft,      // by the characters before the hit, read backwards from it
  kPosition,  // by document, then place in it
};

struct ConcordanceOptions {
  std::uint32_t width = 10;  // indexed characters of context on each side
  ConcordanceSort sort = ConcordanceSort::kRight;
  FormSet excluded;  // written forms left out (formfilter.h): their hits get no line
};

struct ConcordanceLine {
  std::uint32_t doc = 0;
  std::uint32_t position = 0;  // index position of the hit's first character
  std::size_t keyword = 0;     // in Query::keywords
  std::u32string left, hit, right;
  // False when the document's page could not be read: the line has no text.
  bool readable = true;
};

// The lines of the hits of `query` in `docs` (ascending; the documents of
// a search, perhaps narrowed to a range), sorted as asked: by the indexed
// characters of the context (punctuation left out; the left context read
// from the hit backwards), then the hit, then the other side's context,
// then the place. Pages are read on two threads.
std::vector<ConcordanceLine> BuildConcordance(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs, const ConcordanceOptions& options);

}  // namespace nadr
