// One literal of a compiled highlighting pattern. A keyword such as
// "甲?乙*丙" compiles into three literals: "甲" (leading), "乙" (fixed gap,
// count 1: one "?" before it) and "丙" (floating: any stretch before it that
// holds no "<p>" or "<h4>").
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nadr {

struct Seg {
  // kLeading: the first literal of a keyword that does not begin with "*".
  // kFloating: a literal after a "*" (also the first one after a leading "*").
  // kFixedGap: a literal after one or more "?" inside a stretch without "*".
  static constexpr std::int32_t kFloating = 0;
  static constexpr std::int32_t kFixedGap = 1;
  static constexpr std::int32_t kLeading = 2;

  std::int32_t type = kLeading;
  std::vector<char> text;  // never empty once compiled
  std::int32_t count = 0;  // kFixedGap: the number of "?" before the literal
};

// Every "?" stands for exactly this many bytes: one CJK character in UTF-8.
inline constexpr std::size_t kWildcardWidth = 3;

}  // namespace nadr
