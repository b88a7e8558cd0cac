// The concordance (keyword in context) of a search: one line per hit that
// the search counts, with a number of indexed characters of context on
// each side, built from the positions the index holds and the stored
// pages. Punctuation and breaks stand in the context as on the page (see
// page/displaytext.h) but are not counted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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
  // The left context, the hit and the right context follow one another
  // from `offset` in a text that the lines of one build share: a quarter of
  // a million lines of three strings each cost more in the allocator, and
  // in memory, than the text they show.
  std::shared_ptr<const std::u32string> texts;
  std::size_t offset = 0;
  std::uint32_t leftLength = 0, hitLength = 0, rightLength = 0;
  // False when the document's page could not be read: the line has no text.
  bool readable = true;

  std::u32string_view Left() const { return Text(0, leftLength); }
  std::u32string_view Hit() const { return Text(leftLength, hitLength); }
  std::u32string_view Right() const { return Text(std::size_t{leftLength} + hitLength, rightLength); }

 private:
  std::u32string_view Text(std::size_t from, std::uint32_t length) const {
    return texts ? std::u32string_view(*texts).substr(offset + from, length) : std::u32string_view();
  }
};

// Where each line stands in every sort: rank[s][i] is the place of line i
// (in the order built) when the lines are sorted by ConcordanceSort s. A
// reader that keeps them shows the lines in another sort without reading
// a page again.
struct ConcordanceOrders {
  std::array<std::vector<std::uint32_t>, 3> rank;
  bool empty() const { return rank[0].empty(); }
};

// The lines of the hits of `query` in `docs` (ascending; the documents of
// a search, perhaps narrowed to a range), sorted as asked: by the indexed
// characters of the context (punctuation left out; the left context read
// from the hit backwards), then the hit, then the other side's context,
// then the place. Pages are read on two threads. With `orders`, also the
// place of every line in each of the three sorts.
std::vector<ConcordanceLine> BuildConcordance(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs, const ConcordanceOptions& options,
                                              ConcordanceOrders* orders = nullptr);

}  // namespace nadr
