// The frequency list of a range: every character, or every string of n
// consecutive characters (n up to 4), with how often it occurs and on how
// many pages. Strings never run from one page into the next; in the
// main-text and annotation scopes they run across what the scope leaves
// out (scopetext.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/error.h"
#include "data/indexset.h"
#include "stats/charkeys.h"
#include "stats/statsrange.h"

namespace nadr {

inline constexpr std::uint32_t kMaxStringLength = 4;

struct FrequencyRow {
  std::u32string keys;  // charkeys.h; CharKeys::Utf8Of gives the text
  std::uint64_t freq = 0;
  std::uint32_t pages = 0;
};

struct FrequencyList {
  std::vector<FrequencyRow> rows;  // by freq, then pages, descending; then by keys
  std::uint64_t total = 0;         // strings counted (the sum of every row's freq)
  std::size_t distinct = 0;        // rows before `top` cut them
};

// Counts the strings of `n` characters (1 to kMaxStringLength) in `range`;
// `top` keeps the first rows only (0: all).
Status CountFrequencies(const IndexSet& indexes, CharKeys& keys, DocRange range, std::uint32_t n, std::size_t top,
                        const StatsControl& control, FrequencyList& out);

// Orders rows as FrequencyList keeps them and cuts them to `top` (0: all).
void SortFrequencyRows(std::vector<FrequencyRow>& rows, std::size_t top);

}  // namespace nadr
