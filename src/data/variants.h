// The variant-character table "yitizi.txt": groups of code points that the
// search may treat as one character (format.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/error.h"

namespace nadr {

class VariantTable {
 public:
  // Empties the table and loads folder/yitizi.txt. A missing or unreadable
  // file leaves it empty and the search goes on without variants; the
  // status says why, for the caller to mention.
  Status LoadVariantTable(const std::string& folder);
  // Replaces the table with the groups of `text`. Every byte string is a
  // table: malformed fields read as 0 (the builder and readers agree on it).
  void Parse(std::string_view text);
  void Clear();

  // The slot of the first group that holds `codePoint`: 88065 + g. False for
  // a code point in no group, and for groups from 11935 on, which have no
  // slot in the index (they still take part in ExpandVariants).
  bool FindVariantSlot(std::uint32_t codePoint, int& slot) const;
  // The number of the first group that holds `codePoint`, or -1.
  int GroupOf(std::uint32_t codePoint) const;

  // Every written form of `text` that the groups allow; the first character's
  // alternatives vary slowest. A text with no grouped character gives itself.
  std::vector<std::u16string> ExpandVariants(std::u16string_view text) const;

  const std::vector<std::vector<std::uint32_t>>& Groups() const { return m_VariantGroups; }

 private:
  // Where `codePoint` stands in m_FirstGroup, or the empty slot it would take.
  std::size_t SlotOf(std::uint32_t codePoint) const;

  std::vector<std::vector<std::uint32_t>> m_VariantGroups;
  // The first group of each code point, by open addressing (a power of two
  // slots, at most half of them taken): every process that opens a data
  // set reads the whole table, and a node a code point made a tenth of a
  // command's work.
  struct FirstGroup {
    std::uint32_t codePoint = 0;
    int group = -1;  // -1: an empty slot
  };
  std::vector<FirstGroup> m_FirstGroup;
  std::size_t m_nMask = 0;
  int m_nShift = 64;  // 64 minus the slots' bits
};

}  // namespace nadr
