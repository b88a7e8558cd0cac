// Keyness: the characters or strings that set one range (a book, a
// category) apart from a reference range, by log-likelihood signed + for
// over-use and − for under-use. Where the reference holds the studied
// range (the whole work, the default), the studied range's pages are left
// out of it: a page counted on both sides of the table would make the two
// samples look alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/error.h"
#include "data/indexset.h"
#include "stats/charkeys.h"
#include "stats/statsrange.h"

namespace nadr {

struct KeynessRow {
  std::u32string keys;
  std::uint64_t freq = 0;       // in the studied range
  std::uint64_t reference = 0;  // in the reference
  double ll = 0;                // signed
};

struct Keyness {
  std::vector<KeynessRow> rows;      // by signed log-likelihood, descending, then by keys
  std::uint64_t total = 0;           // strings in the studied range
  std::uint64_t referenceTotal = 0;  // strings in the reference
};

// Strings of `n` characters (1 to kMaxStringLength) of `target` against
// those of `against` outside `target`.
Status CountKeyness(const IndexSet& indexes, CharKeys& keys, DocRange target, DocRange against, std::uint32_t n,
                    const StatsControl& control, Keyness& out);

}  // namespace nadr
