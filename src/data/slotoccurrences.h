// A page's indexed characters as the builder writes them: each under its
// own slot and under the slot of every variant group that holds it,
// ordered by slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "page/indexedtext.h"

namespace nadr {

class VariantTable;

// One indexed character of a page under one of its slots.
struct SlotOccurrence {
  std::uint32_t slot;
  std::uint32_t position;
  std::uint32_t inAnnotation;  // 1 inside an annotation
};

// The variant-group slots of each code point, looked up once per indexed
// character of the corpus: a flat table, since a hash lookup per character
// took a tenth of the builder's own time.
class VariantSlotTable {
 public:
  VariantSlotTable() = default;
  // Every group that holds a code point indexes it, not only the first.
  explicit VariantSlotTable(const VariantTable& variants);

  // The slots of `c`'s groups, in the order of the groups; empty for most.
  std::pair<const std::uint32_t*, const std::uint32_t*> SlotsOf(std::uint32_t c) const {
    if (std::size_t{c} + 1 >= m_start.size()) return {nullptr, nullptr};
    return {m_slots.data() + m_start[c], m_slots.data() + m_start[c + 1]};
  }

 private:
  std::vector<std::uint32_t> m_start;  // by code point: where its slots begin in m_slots
  std::vector<std::uint32_t> m_slots;
};

// The occurrences of `chars` (ascending positions), ordered by slot and,
// within a slot, by position. `keys` is scratch kept between pages.
void SlotOccurrencesOf(const std::vector<IndexedChar>& chars, const VariantSlotTable& variants,
                       std::vector<std::uint64_t>& keys, std::vector<SlotOccurrence>& out);

// The positions of the slot that starts at `from` in `occurrences` (ordered
// by slot): all of them, those of the main text and those of the
// annotations. Returns where the next slot starts.
std::size_t SplitSlot(const std::vector<SlotOccurrence>& occurrences, std::size_t from,
                      std::vector<std::uint32_t>& whole, std::vector<std::uint32_t>& main,
                      std::vector<std::uint32_t>& notes);
// The slots of `occurrences` (ordered by slot), each once.
void DistinctSlots(const std::vector<SlotOccurrence>& occurrences, std::vector<std::uint32_t>& out);

}  // namespace nadr
