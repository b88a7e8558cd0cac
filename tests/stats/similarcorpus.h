// Random corpora for the similar-passage tests: volumes of pages over an
// alphabet of a hundred and twenty characters (some with a variant form),
// punctuated like verse, remembered as the counted characters of each
// volume with their documents and positions.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/corpusfixture.h"

namespace nadr::test {

struct CorpusChar {
  std::uint32_t codePoint = 0;
  std::uint32_t doc = 0;
  std::uint32_t position = 0;
};

struct SimilarCorpus {
  // The counted characters of each volume in order, running over its pages.
  std::vector<std::vector<CorpusChar>> volumes;
  // Variant pairs: the alphabet's character and its other form.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> variants;
  std::vector<std::uint32_t> alphabet;

  // The other form of `c`, or 0.
  std::uint32_t VariantOf(std::uint32_t c) const;
};

// 2 categories x 2 books x 2 volumes of 5 pages of 60 to 240 characters,
// written into `fixture` with its variant table (not yet built).
SimilarCorpus GenerateSimilarCorpus(CorpusFixture& fixture, std::mt19937& rng);

}  // namespace nadr::test
