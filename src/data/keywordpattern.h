// One compiled keyword: the indexed characters it must find, where each
// stands in the keyword, and how "*" cuts it into segments.
//
// Example: **一*?*二? compiles to
//   readers  一 at place 0, 二 at place 2      length 4
//   segments "一*" (1 reader), "?*" (0), "二?*" (1); segEnd 1, 1, 2
// The leading stars are dropped, "?" takes a place and no reader, and the
// trailing "?" adds a place that nothing checks.
#pragma once

#include <cstdint>
#include <vector>

#include "data/index.h"

namespace nadr {

struct KeywordReader {
  std::uint32_t slot = 0;   // character slot, or 88065 + g for variant group g
  std::uint32_t place = 0;  // 0-based place in the keyword
  PostingCursor cursor;     // started on `slot`
};

struct KeywordPattern {
  // Places in the keyword: every indexed character and every one-character
  // wildcard ("?", U+FF1F) takes one; "*" takes none.
  std::uint32_t length = 0;
  // The indexed characters in keyword order.
  std::vector<KeywordReader> readers;
  // Per segment (a part of the keyword ending at a "*"): its number of
  // readers, and the number of readers in it and all segments before it.
  // The readers of segment s are segEnd[s] - segReaders[s] .. segEnd[s] - 1.
  // Segment 0 always holds a reader unless the pattern is empty: parts made
  // only of "?" before the first indexed character are dropped together
  // with their places.
  std::vector<std::uint32_t> segReaders;
  std::vector<std::uint32_t> segEnd;
  // Nothing can match: no indexed character, or one that is absent from
  // the open index (readers and segments are then empty).
  bool empty = true;
};

}  // namespace nadr
