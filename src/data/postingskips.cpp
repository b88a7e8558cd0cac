/*
 * Seek lands on a sampled entry (0, 32, 64 and so on), so up to 31 more may lie before the one
 * wanted. PointsOf samples a list once, on its first seek.
 */
#include "data/postingskips.h"

#include <algorithm>

namespace nadr {

const std::vector<PostingSkips::Point>& PostingSkips::PointsOf(const CIndex& index, std::uint32_t slot) {
  auto [it, added] = m_lists.try_emplace(slot);
  if (!added) return it->second;
  std::vector<Point>& points = it->second;
  PostingCursor c = index.StartCursor(slot);
  for (std::uint32_t entry = 0;; ++entry) {
    const PostingCursor before = c;
    index.ReadDocEntry(c);
    if (entry % kEvery == 0) points.push_back({c.doc, before});
    if (CIndex::AtLastDoc(c)) break;
    index.SkipPositions(c);
  }
  return points;
}

PostingCursor PostingSkips::Seek(const CIndex& index, std::uint32_t slot, std::uint32_t doc) {
  const std::vector<Point>& points = PointsOf(index, slot);
  auto after =
      std::upper_bound(points.begin(), points.end(), doc, [](std::uint32_t d, const Point& p) { return d < p.doc; });
  // With points at documents 5, 90 and 200, document 100 starts from 90 and document 3 from 5.
  PostingCursor c = after == points.begin() ? points.front().before : std::prev(after)->before;
  index.ReadDocEntry(c);
  return c;
}

}  // namespace nadr
