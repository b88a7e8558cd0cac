// Counting the strings of n consecutive characters of a range into a gram
// table: what the frequency list and keyness both count.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "stats/gramtable.h"
#include "stats/scopetext.h"

namespace nadr {

// Adds every string of packer.n() characters of the documents of `range`
// that `only` accepts (scopetext.h) to `table` (GramTable or GramCounter),
// and their number to `total`. `packed` turns false, and counting stops,
// when a string cannot be packed. False when `control` cancelled.
template <class Table>
bool CountStrings(const IndexSet& indexes, CharKeys& keys, DocRange range, const std::vector<bool>* only,
                  GramPacker& packer, const StatsControl& control, Table& table, std::uint64_t& total, bool& packed) {
  std::vector<std::uint32_t> chars;
  const std::uint32_t n = packer.n();
  return ForEachDocText(indexes, keys, range, only, control,
                        [&](std::uint32_t doc, std::span<const std::uint32_t> text) {
                          FilledKeys(text, chars);
                          for (std::size_t i = 0; packed && i + n <= chars.size(); ++i) {
                            std::uint64_t gram = 0;
                            packed = packer.Pack(chars.data() + i, gram);
                            if (packed) table.Add(gram, doc);
                            ++total;
                          }
                        });
}

}  // namespace nadr
