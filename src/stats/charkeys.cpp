#include "stats/charkeys.h"

#include "text/codeconverter.h"

namespace nadr {

std::uint32_t CodePointOfSlot(std::uint32_t slot) {
  // The inverse of each range of SlotOfCodePoint; the round trip rejects
  // the slots that no range reaches and the private-use slots that the
  // compatibility ideographs shadow.
  static constexpr std::int64_t kShifts[] = {0x3400, 0x8C00, 0x18100, 0x1D220, -0xF7BE, -0x48B5};
  for (std::int64_t shift : kShifts) {
    const std::int64_t cp = static_cast<std::int64_t>(slot) + shift;
    if (cp >= 0 && cp <= 0x10FFFF && SlotOfCodePoint(static_cast<std::uint32_t>(cp)) == static_cast<int>(slot))
      return static_cast<std::uint32_t>(cp);
  }
  return 0xFFFD;
}

bool IsPunctuationSlot(std::uint32_t slot) {
  const std::uint32_t c = CodePointOfSlot(slot);
  return (c >= 0xFE10 && c <= 0xFE1F) ||  // vertical forms
         (c >= 0xFE30 && c <= 0xFE6F) ||  // compatibility and small forms
         (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65);  // full-width ASCII punctuation and half-width CJK marks
}

CharKeys::CharKeys(const IndexSet& indexes, bool variants)
    : m_variants(variants), m_keyOfSlot(format::kSlotCount), m_written(format::kSlotCount, 0) {
  for (std::uint32_t s = 0; s < format::kSlotCount; ++s) m_keyOfSlot[s] = IsPunctuationSlot(s) ? kNone : s;
  if (!variants) return;
  m_members.resize(format::kMaxVariantGroups);
  const VariantTable& table = indexes.First().Variants();
  const auto counted = [&](std::uint32_t s) {
    for (const IndexSet::Member& m : indexes.Members())
      if (m.index->HasPostings(static_cast<int>(s))) return true;
    return false;
  };
  for (std::uint32_t s = 0; s < format::kVariantSlotBase; ++s) {
    int group = 0;
    // Only slots with postings can be counted; looking up the others would
    // cost a hash probe each for nothing.
    if (m_keyOfSlot[s] == kNone || !counted(s)) continue;
    if (!table.FindVariantSlot(CodePointOfSlot(s), group)) continue;
    m_keyOfSlot[s] = static_cast<std::uint32_t>(group);
    m_members[static_cast<std::uint32_t>(group) - format::kVariantSlotBase].push_back(s);
  }
}

void CharKeys::AddWritten(const CharKeys& other) {
  for (std::size_t s = 0; s < m_written.size(); ++s) m_written[s] += other.m_written[s];
}

std::uint32_t CharKeys::CodePointOf(std::uint32_t key) const {
  if (key < format::kVariantSlotBase) return CodePointOfSlot(key);
  const std::uint32_t group = key - format::kVariantSlotBase;
  if (group >= m_members.size() || m_members[group].empty()) return 0xFFFD;
  std::uint32_t best = m_members[group].front();
  for (std::uint32_t s : m_members[group])
    if (m_written[s] > m_written[best]) best = s;
  return CodePointOfSlot(best);
}

std::string CharKeys::Utf8Of(const std::u32string& keys) const {
  std::string out;
  for (char32_t k : keys) AppendUtf8(CodePointOf(static_cast<std::uint32_t>(k)), out);
  return out;
}

}  // namespace nadr
