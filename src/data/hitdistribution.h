// Where in the work a search's hits lie: the pages and hits found under
// each contents node.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/contents.h"

namespace nadr {

struct HitCount {
  std::uint32_t pages = 0;
  std::uint64_t hits = 0;
};

class HitDistribution {
 public:
  // `docs` and `hits` are parallel, in any order (a search result or the
  // documents of its rows).
  HitDistribution(std::span<const std::uint32_t> docs, std::span<const std::uint32_t> hits);

  // The pages and hits among the documents that `node` covers.
  HitCount Of(const ContentsNodeTag& node) const;

 private:
  std::vector<std::uint32_t> m_docs;        // ascending
  std::vector<std::uint64_t> m_hitsBefore;  // hits of m_docs[0 .. i)
};

}  // namespace nadr
