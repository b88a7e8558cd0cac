// Where a passage may stand, found through the index before any page is
// read: pairs of passage characters one or two apart are looked up in the
// text, the second character one position further than in the passage at
// most (a punctuation mark with a position, or an added character, between
// them), and each place a pair stands votes for the diagonal (text position
// minus passage index) of its page. A copy with a
// few edits keeps most of its pairs on nearly one diagonal; the stretches
// of a page whose diagonals gather the votes of the most different pairs
// become the candidates to align.
//
// Rare pairs cost little to look up and common ones much (a pair of common
// characters walks two lists of a hundred thousand pages), so the pairs are
// looked up cheapest first, and for a long passage only as many as give it
// enough chances to be found with many of its pairs edited away.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "data/indexset.h"

namespace nadr {

struct SeedCandidate {
  std::uint32_t doc = 0;
  // The diagonals of its votes: a copy stands about at positions
  // diagonalLow .. diagonalHigh + passage length of `doc`.
  std::int64_t diagonalLow = 0, diagonalHigh = 0;
  std::uint32_t votes = 0;  // different pairs of the passage that voted
};

// How far apart the diagonals of one copy may lie: its added and dropped
// characters move them, and so do punctuation marks that the index numbers
// (the full-width comma has a position, the passage drops it).
std::int64_t DiagonalSpread(std::size_t passageLength);

struct SeedSearch {
  // The passage's characters as the index looks them up: a character slot,
  // or a variant group's; -1 for a character the index cannot look up.
  std::vector<int> slots;
  // Documents [firstDoc, endDoc) are searched.
  std::uint32_t firstDoc = 0;
  std::uint32_t endDoc = UINT32_MAX;
  // At most this many candidates, most votes first.
  std::size_t maxCandidates = 200;
  const std::atomic<bool>* cancel = nullptr;
  // Called now and then with the share of the lookups done (0..1).
  std::function<void(double)> progress;
};

class SimilarSeeds {
 public:
  // Over a library's members the pairs are chosen as one data set of the
  // same texts would choose them and looked up in every member; the
  // candidates' documents are numbered in the set.
  explicit SimilarSeeds(const IndexSet& indexes) : m_indexes(indexes) {}

  // The candidates, most votes first (then by document and diagonal).
  std::vector<SeedCandidate> Find(const SeedSearch& search);

 private:
  struct Pair {
    std::uint32_t first = 0, second = 0;  // slots
    std::uint32_t distance = 1;           // in the passage: 1 neighbours, 2 one between
    std::vector<std::uint32_t> at;        // passage indices of the first character
    std::uint64_t cost = 0;               // blocks of both lists
  };
  struct Vote {
    std::uint32_t doc;
    std::int64_t diagonal;
    std::uint32_t pair;  // which pair: 2 x its first passage index + its distance - 1
  };

  std::vector<Pair> ChoosePairs(const SeedSearch& search);
  std::uint64_t ListBlocks(std::uint32_t slot);
  // Appends a vote for each place in the range where the pair stands, in
  // member `member` (of the set).
  void Lookup(const Pair& pair, const SeedSearch& search, std::size_t member, std::vector<Vote>& votes);
  static std::vector<SeedCandidate> Gather(std::vector<Vote>& votes, std::size_t passageLength,
                                           std::size_t maxCandidates);

  const IndexSet& m_indexes;
  std::unordered_map<std::uint32_t, std::uint64_t> m_blocks;
  std::vector<std::uint32_t> m_firstPositions, m_secondPositions;
};

}  // namespace nadr
