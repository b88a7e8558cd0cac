// Clusters of a search: the strings made of a hit and up to `left`
// characters before it and `right` after it (明月 → 明月光, 明月夜, 照明月),
// by how often they occur. A hit stands for the characters from its first
// to its last (what a "?" or "*" spans included); the added characters are
// counted as in a collocate window (collocates.h): across what the scope
// leaves out, never past the page's edge. Every hit gives one string for
// each number of characters before (0 to `left`) and after (0 to `right`)
// that its page holds, the bare hit excepted.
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

struct ClusterOptions {
  std::uint32_t left = 1;
  std::uint32_t right = 1;
  std::uint64_t min = 1;  // rows occurring fewer times are left out
};

struct ClusterRow {
  std::u32string keys;
  std::uint64_t freq = 0;
  std::uint32_t pages = 0;
};

// `docs` and `hits` as for CountCollocates. Rows by freq, then pages,
// descending, then by keys.
Status CountClusters(const IndexSet& indexes, CharKeys& keys, DocRange range, std::span<const std::uint32_t> docs,
                     std::span<const DocumentHits> hits, const ClusterOptions& options, const StatsControl& control,
                     std::vector<ClusterRow>& out);

}  // namespace nadr
