// What the statistics count a character as. With variant characters off a
// character is its own slot; with them on, every member of a variant group
// counts under the group's slot (88065 + g), as the search looks it up, so
// 國 and 国 make one row. A row is shown in the form most often written in
// the counted text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/format.h"
#include "data/indexset.h"

namespace nadr {

// The code point whose slot is `slot` (< kVariantSlotBase), or U+FFFD for a
// slot that no code point has.
std::uint32_t CodePointOfSlot(std::uint32_t slot);

// Full-width and small-form punctuation (，！？：； and the like) lies in
// the row of slots that U+E000..U+FFFF take, so the index gives it
// positions; the statistics count it as no character, as they do the
// punctuation that takes none.
bool IsPunctuationSlot(std::uint32_t slot);

class CharKeys {
 public:
  // Keys for the characters of `indexes`; with `variants`, through the
  // table that their members share.
  CharKeys(const IndexSet& indexes, bool variants);

  static constexpr std::uint32_t kNone = UINT32_MAX;           // no character at a position
  static constexpr std::uint32_t kCount = format::kSlotCount;  // keys are below this

  // kNone for punctuation.
  std::uint32_t Of(std::uint32_t slot) const { return m_keyOfSlot[slot]; }
  bool Variants() const { return m_variants; }

  // Remembers that a character of `slot` was written, for Text().
  void CountWritten(std::uint32_t slot) { ++m_written[slot]; }
  // Adds the counts of another (a count made on another thread).
  void AddWritten(const CharKeys& other);
  // A key as text: the member of its group written most often so far (the
  // first member on a tie or when none was counted).
  std::uint32_t CodePointOf(std::uint32_t key) const;
  std::string Utf8Of(const std::u32string& keys) const;

 private:
  bool m_variants;
  std::vector<std::uint32_t> m_keyOfSlot;             // by character slot
  std::vector<std::uint32_t> m_written;               // by character slot
  std::vector<std::vector<std::uint32_t>> m_members;  // slots of each group, by group
};

}  // namespace nadr
