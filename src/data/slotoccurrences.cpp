/*
 * Turns a page's indexed characters into entries sorted by posting slot, then cuts that sorted run
 * into position lists slot by slot. The constructor flattens the variant groups into two arrays,
 * which SlotsOf reads for each character. SlotOccurrencesOf has to come first: SplitSlot and
 * DistinctSlots compare neighbouring entries only and rely on its order.
 */
#include "data/slotoccurrences.h"

#include <algorithm>

#include "data/format.h"
#include "data/variants.h"
#include "text/codeconverter.h"

namespace nadr {

VariantSlotTable::VariantSlotTable(const VariantTable& variants) {
  const auto& groups = variants.Groups();
  std::vector<std::vector<std::uint32_t>> slotsOf;  // by code point, while the table is made
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::uint32_t c : groups[g]) {
      if (c >= slotsOf.size()) slotsOf.resize(std::size_t{c} + 1);
      std::vector<std::uint32_t>& slots = slotsOf[c];
      const std::uint32_t slot = format::kVariantSlotBase + static_cast<std::uint32_t>(g);
      // A code point written twice in one group must not get the slot twice, or its occurrences
      // would be listed double.
      if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
    }
  // One entry more than there are code points, so that the slots of the last one also end at
  // m_start[c + 1]. Slot counts 0, 2, 1 give the starts 0, 0, 2, 3.
  m_start.assign(slotsOf.size() + 1, 0);
  for (std::size_t c = 0; c < slotsOf.size(); ++c) {
    m_start[c] = static_cast<std::uint32_t>(m_slots.size());
    m_slots.insert(m_slots.end(), slotsOf[c].begin(), slotsOf[c].end());
  }
  m_start.back() = static_cast<std::uint32_t>(m_slots.size());
}

void SlotOccurrencesOf(const std::vector<IndexedChar>& chars, const VariantSlotTable& variants,
                       std::vector<std::uint64_t>& keys, std::vector<SlotOccurrence>& out) {
  // Each occurrence sorts as its slot above the index of its character, so
  // a plain sort of integers gives the order by slot, then by position.
  keys.clear();
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::uint64_t at = i;
    keys.push_back(std::uint64_t{static_cast<std::uint32_t>(SlotOfCodePoint(chars[i].codePoint))} << 32 | at);
    const auto [first, last] = variants.SlotsOf(chars[i].codePoint);
    for (const std::uint32_t* slot = first; slot != last; ++slot) keys.push_back(std::uint64_t{*slot} << 32 | at);
  }
  std::sort(keys.begin(), keys.end());
  out.resize(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    // The cast drops the slot and keeps the low 32 bits, the index into `chars`: key 7 << 32 | 3
    // is slot 7, character 3.
    const IndexedChar& ch = chars[static_cast<std::uint32_t>(keys[k])];
    out[k] = {static_cast<std::uint32_t>(keys[k] >> 32), ch.position, ch.inAnnotation ? 1u : 0u};
  }
}

std::size_t SplitSlot(const std::vector<SlotOccurrence>& occurrences, std::size_t from,
                      std::vector<std::uint32_t>& whole, std::vector<std::uint32_t>& main,
                      std::vector<std::uint32_t>& notes) {
  whole.clear();
  main.clear();
  notes.clear();
  std::size_t i = from;
  // With `from` at the end the loop never runs: the lists stay empty and `from` comes back.
  for (; i < occurrences.size() && occurrences[i].slot == occurrences[from].slot; ++i) {
    whole.push_back(occurrences[i].position);
    (occurrences[i].inAnnotation ? notes : main).push_back(occurrences[i].position);
  }
  return i;
}

void DistinctSlots(const std::vector<SlotOccurrence>& occurrences, std::vector<std::uint32_t>& out) {
  out.clear();
  for (const SlotOccurrence& o : occurrences)
    if (out.empty() || out.back() != o.slot) out.push_back(o.slot);
}

}  // namespace nadr
