// When two characters agree in an alignment: the same code point, or, with
// variant characters on, a text character that belongs to the variant
// group of the passage character (the group the search looks it up under:
// the first that holds it).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/variants.h"

namespace nadr {

// What one step of an alignment of a passage with a text does.
enum class AlignOp : std::uint8_t {
  kSame,         // the characters are equal
  kVariant,      // they differ but belong to one variant group
  kSubstituted,  // they differ
  kAdded,        // the text has a character the passage lacks
  kDropped,      // the passage has a character the text lacks
};

// "same", "variant", "substituted", "added", "dropped".
std::string_view AlignOpName(AlignOp op);

// A character ready for comparison.
struct AlignChar {
  std::uint32_t codePoint = 0;
  std::int32_t group = -1;    // first variant group holding it, -1 for none (or variants off)
  bool inLaterGroup = false;  // also listed in a later group (rare)
};

class CharEquality {
 public:
  // Only identical characters agree.
  CharEquality() = default;
  // Members of one group agree as variants. The table must outlive this.
  explicit CharEquality(const VariantTable& variants);

  AlignChar Char(std::uint32_t codePoint) const;

  // kSame, kVariant or kSubstituted.
  AlignOp Compare(const AlignChar& passage, const AlignChar& text) const {
    if (passage.codePoint == text.codePoint) return AlignOp::kSame;
    if (passage.group >= 0 &&
        (passage.group == text.group || (text.inLaterGroup && InGroup(passage.group, text.codePoint))))
      return AlignOp::kVariant;
    return AlignOp::kSubstituted;
  }

 private:
  bool InGroup(std::int32_t group, std::uint32_t codePoint) const;

  const VariantTable* m_variants = nullptr;
  std::unordered_set<std::uint32_t> m_inSeveralGroups;
};

}  // namespace nadr
