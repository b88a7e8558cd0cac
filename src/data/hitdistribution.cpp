/*
 * Sorts a search's documents once and keeps running hit totals beside them, so that a contents
 * node is answered with two binary searches and one subtraction, however many documents it covers.
 */
#include "data/hitdistribution.h"

#include <algorithm>
#include <numeric>

namespace nadr {

HitDistribution::HitDistribution(std::span<const std::uint32_t> docs, std::span<const std::uint32_t> hits) {
  const std::size_t n = std::min(docs.size(), hits.size());
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  if (!std::is_sorted(docs.begin(), docs.begin() + static_cast<std::ptrdiff_t>(n)))
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return docs[a] < docs[b]; });
  m_docs.reserve(n);
  // One entry more than m_docs: documents 7 and 3 with 2 and 5 hits become m_docs 3, 7 and
  // m_hitsBefore 0, 5, 7.
  m_hitsBefore.reserve(n + 1);
  m_hitsBefore.push_back(0);
  for (std::uint32_t i : order) {
    m_docs.push_back(docs[i]);
    m_hitsBefore.push_back(m_hitsBefore.back() + hits[i]);
  }
}

HitCount HitDistribution::Of(const ContentsNodeTag& node) const {
  // A node covers document numbers docID - 1 .. docID + docNo - 2.
  if (node.docID < 1 || node.docNo < 1) return {};
  const std::uint32_t lo = static_cast<std::uint32_t>(node.docID) - 1;
  // Summed in 64 bits so a large docNo cannot wrap. With docID 4 and docNo 5 the range is 3 up to
  // 8, which takes in both 3 and 7: 2 pages, 7 - 0 hits.
  const std::uint64_t hi = std::uint64_t{lo} + static_cast<std::uint32_t>(node.docNo);  // one past
  const auto first = std::lower_bound(m_docs.begin(), m_docs.end(), lo);
  const auto last = std::lower_bound(first, m_docs.end(), hi, [](std::uint32_t d, std::uint64_t h) { return d < h; });
  const auto a = static_cast<std::size_t>(first - m_docs.begin());
  const auto b = static_cast<std::size_t>(last - m_docs.begin());
  return {static_cast<std::uint32_t>(b - a), m_hitsBefore[b] - m_hitsBefore[a]};
}

}  // namespace nadr
