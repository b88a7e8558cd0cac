// The hits of a query in one document, as a result page marks them: for
// every keyword, where each of its indexed characters stands in the
// document's index positions (pagesections.h, indexedtext.h), hit by hit.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace nadr {

struct KeywordHits {
  std::size_t keyword = 0;  // its place in Query::keywords
  // One entry per indexed character of the keyword ("reader"), in keyword
  // order: its place (indexed characters and "?" take one, "*" none), the
  // part between two "*" it belongs to, and the slot it was searched under
  // (its own, or 88065 + g for variant group g).
  std::vector<std::uint32_t> places;
  std::vector<std::uint32_t> parts;
  std::vector<std::uint32_t> readerSlots;
  // Hit h: positions[h * Readers() + j] is where reader j stands. Hits come
  // in ascending order of their first character.
  std::vector<std::uint32_t> positions;

  std::size_t Readers() const { return places.size(); }
  std::size_t Count() const { return places.empty() ? 0 : positions.size() / places.size(); }
  std::uint32_t At(std::size_t hit, std::size_t reader) const { return positions[hit * Readers() + reader]; }
  bool HasGap() const { return !parts.empty() && parts.back() != 0; }
};

struct DocumentHits {
  std::vector<KeywordHits> keywords;  // only keywords with a hit, in query order
};

// How many of a document's indexed characters its hits reach into (the
// last position, plus one): what marks or names the hits need not read
// the rest of the page.
inline std::uint32_t CharsReached(const DocumentHits& hits) {
  std::uint32_t reached = 0;
  for (const KeywordHits& kh : hits.keywords)
    for (std::uint32_t pos : kh.positions) reached = std::max(reached, pos == UINT32_MAX ? pos : pos + 1);
  return reached;
}

}  // namespace nadr
