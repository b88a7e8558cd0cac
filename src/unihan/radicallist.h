// The characters of a Kangxi radical with how often each occurs in a data
// set: what the character finder lists and `nadr-cli chars` prints.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/indexset.h"
#include "unihan/chartable.h"

namespace nadr {

// One character of a radical, with its occurrences in the whole text of
// the data set; no count when no data set was given.
struct RadicalCharCount {
  RadicalMember member;
  std::optional<std::uint64_t> count;
};

// The characters filed under `radical` with `residualStrokes` strokes
// beyond it (< 0: any), those found in `indexes` first, most frequent
// first; the rest, and ties, keep the table's order of strokes and code
// points. `indexes` null or closed: no counts, the table's order. When *cancel is
// set the counting stops and what was listed so far comes back unsorted;
// the caller throws it away.
std::vector<RadicalCharCount> ListRadicalCharacters(const CharTable& table, int radical, int residualStrokes,
                                                    const IndexSet* indexes, const std::atomic<bool>* cancel = nullptr);

// The radical a text names: its number ("205"), its ideograph ("黽"), its
// form in the Kangxi Radicals block ("⿌") or a code-point notation of
// either ("U+9EFD"); 0 when none.
int RadicalOfText(const CharTable& table, std::string_view text);

}  // namespace nadr
