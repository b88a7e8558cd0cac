// Where a search's hits fall along a range of the work: a mark per hit on
// the documents in contents order, one row per keyword, and for each
// section (the range's children in the contents: the categories of the
// whole work, the books of a category) its hits per 10 000 characters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/contents.h"
#include "data/error.h"
#include "data/indexset.h"
#include "query/documenthits.h"
#include "query/query.h"
#include "stats/statsrange.h"

namespace nadr {

struct DispersionMark {
  std::uint32_t doc = 0;
  std::uint32_t position = 0;  // of the hit's first character
  double x = 0;                // 0 to 1 along the range: the document, then the place in it
};

struct DispersionSection {
  std::u16string name;
  int depth = 1;  // 1: a child of the range node, 2: a grandchild
  DocRange docs;
  std::uint64_t chars = 0;          // the scope's characters in it
  std::vector<std::uint64_t> hits;  // per keyword
  double x = 0;                     // where it starts, 0 to 1

  // Hits of keyword `k` per 10 000 characters; 0 for a section without text.
  double Rate(std::size_t k) const { return chars ? 10000.0 * double(hits[k]) / double(chars) : 0.0; }
};

struct Dispersion {
  DocRange range;
  std::u16string rangeName;
  std::vector<std::u16string> keywords;            // as typed, one row each
  std::vector<std::vector<DispersionMark>> marks;  // per keyword, ascending
  std::vector<DispersionSection> sections;         // in contents order; depth 1 and 2 interleaved
  std::uint64_t chars = 0;                         // the scope's characters in the range

  // The mark of keyword `k` nearest to `x` (0 to 1), or null without marks.
  const DispersionMark* Nearest(std::size_t k, double x) const;
};

// The picture of the hits `hits` (parallel to `docs`, ascending, as
// FindHitsInDocuments gives them) of `query` in the range node `node`.
Status BuildDispersion(const IndexSet& indexes, const ContentsNodeTag& node, DocRange range, const Query& query,
                       std::span<const std::uint32_t> docs, std::span<const DocumentHits> hits,
                       const StatsControl& control, Dispersion& out);

// How many characters each document of `range` holds in the scope of
// `indexes`, by one walk along each member's lists. Empty when cancelled.
std::vector<std::uint32_t> CountDocChars(const IndexSet& indexes, DocRange range, const StatsControl& control);

}  // namespace nadr
