/*
 * Prepares code points for comparison. The constructor walks the variant groups once to note
 * characters listed in more than one; Char attaches that mark and the first group to a character,
 * so that Compare settles most pairs by group number and calls InGroup only for a marked text
 * character.
 */
#include "stats/alignmentchars.h"

#include <algorithm>
#include <unordered_map>

namespace nadr {

std::string_view AlignOpName(AlignOp op) {
  switch (op) {
    case AlignOp::kSame:
      return "same";
    case AlignOp::kVariant:
      return "variant";
    case AlignOp::kSubstituted:
      return "substituted";
    case AlignOp::kAdded:
      return "added";
    case AlignOp::kDropped:
      return "dropped";
  }
  return "?";
}

CharEquality::CharEquality(const VariantTable& variants) : m_variants(&variants) {
  // A group that lists a character twice does not put it in two groups.
  std::unordered_map<std::uint32_t, std::size_t> lastGroup;
  for (std::size_t g = 0; g < variants.Groups().size(); ++g)
    for (std::uint32_t c : variants.Groups()[g]) {
      auto [it, added] = lastGroup.emplace(c, g);
      // A character met in groups 3 and 7 is recorded at 7; one listed twice in group 3 is not.
      if (!added && it->second != g) m_inSeveralGroups.insert(c);
      it->second = g;
    }
}

AlignChar CharEquality::Char(std::uint32_t codePoint) const {
  AlignChar c{codePoint, -1, false};
  // Without a table the group stays -1, so Compare never reaches InGroup, which dereferences the
  // table.
  if (!m_variants) return c;
  c.group = m_variants->GroupOf(codePoint);
  c.inLaterGroup = m_inSeveralGroups.count(codePoint) != 0;
  return c;
}

bool CharEquality::InGroup(std::int32_t group, std::uint32_t codePoint) const {
  const auto& members = m_variants->Groups()[static_cast<std::size_t>(group)];
  return std::find(members.begin(), members.end(), codePoint) != members.end();
}

}  // namespace nadr
