// Skip points into posting lists, so that the entry of one document can be
// reached without reading every entry before it. Opening a result page
// needs the positions of a few lists in one document; reading those lists
// from their starts costs as much as the search itself on common
// characters. The points of a list are gathered the first time it is
// sought, by one walk along it, and kept.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/index.h"

namespace nadr {

class PostingSkips {
 public:
  // A cursor on the list of `slot` (index.HasPostings(slot)) that stands on
  // an entry: the last one whose document is at or below `doc`, or the
  // first entry when all lie above. Belongs to the one index it was first
  // used with; Clear() before using it with another.
  PostingCursor Seek(const CIndex& index, std::uint32_t slot, std::uint32_t doc);
  void Clear() { m_lists.clear(); }

 private:
  // The cursor just before an entry is read, and the entry's document.
  struct Point {
    std::uint32_t doc;
    PostingCursor before;
  };
  static constexpr std::uint32_t kEvery = 32;  // entries between two points

  const std::vector<Point>& PointsOf(const CIndex& index, std::uint32_t slot);

  std::unordered_map<std::uint32_t, std::vector<Point>> m_lists;
};

}  // namespace nadr
