/*
 * Clips contents nodes to existing documents and maps a sub-count's progress onto its parent's
 * scale.
 */
#include "stats/statsrange.h"

#include <algorithm>

namespace nadr {

DocRange RangeOfNode(const ContentsNodeTag& node, std::uint32_t documents) {
  if (node.docID < 1 || node.docNo < 1) return {};
  const std::uint64_t first = static_cast<std::uint64_t>(node.docID) - 1;
  if (first >= documents) return {};
  // Summed in 64 bits so that a large docNo cannot wrap before the cut.
  const std::uint64_t end = std::min<std::uint64_t>(first + static_cast<std::uint64_t>(node.docNo), documents);
  return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - first)};
}

StatsControl StatsControl::Part(double from, double width) const {
  StatsControl part;
  part.cancel = cancel;
  // Part(0.5, 0.25) reporting 0.4 passes on 0.6.
  if (progress) part.progress = [this, from, width](double done) { Report(from + done * width); };
  return part;
}

}  // namespace nadr
