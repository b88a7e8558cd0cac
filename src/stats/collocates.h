// Collocates of a search: the characters (or two-character strings) that
// stand within `left` characters before and `right` after its hits, with
// how often they do and how strongly, against their frequency in the range.
//
// A window counts characters as the scope holds them (scopetext.h):
// punctuation takes no place, and in the main-text scope an annotation
// between two characters neither takes places nor cuts the window. A
// window ends at its page's edge. A hit's own characters (and whatever its
// "*" or "?" spans) are not in its window; a neighbouring hit's are. A
// two-character string is in a window when both characters are.
//
// The scores come from the table (association.h) of the strings in all
// windows (W) against those of the range (N): o11 = hits in the windows,
// o12 = W − o11, o21 = freq − o11, o22 = N − W − o21 (both at least 0:
// windows of close hits overlap, so a string can be counted in more than
// one window).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/error.h"
#include "data/indexset.h"
#include "query/documenthits.h"
#include "stats/charkeys.h"
#include "stats/statsrange.h"

namespace nadr {

struct CollocateOptions {
  std::uint32_t left = 5;
  std::uint32_t right = 5;
  std::uint32_t n = 1;    // 1 or 2 characters
  std::uint64_t min = 1;  // rows with fewer hits in the windows are left out
};

struct CollocateRow {
  std::u32string keys;
  std::uint64_t window = 0;  // left + right
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  std::uint64_t freq = 0;  // in the range
  double ll = 0;
  double mi = 0;
};

struct Collocates {
  std::vector<CollocateRow> rows;  // by log-likelihood (SortCollocates)
  std::uint64_t hits = 0;          // hits whose windows were read
  std::uint64_t windowTotal = 0;   // W
  std::uint64_t rangeTotal = 0;    // N
};

enum class CollocateSort { kLogLikelihood, kMutualInformation, kWindow, kFreq };

// `docs` (ascending) and `hits` are parallel: the documents of a search and
// where its hits stand in each (FindHitsInDocuments), perhaps with some
// forms left out. Documents outside `range` are passed over.
Status CountCollocates(const IndexSet& indexes, CharKeys& keys, DocRange range, std::span<const std::uint32_t> docs,
                       std::span<const DocumentHits> hits, const CollocateOptions& options, const StatsControl& control,
                       Collocates& out);

// Descending by the measure, then by hits in the windows, then by keys.
void SortCollocates(std::vector<CollocateRow>& rows, CollocateSort by);

}  // namespace nadr
