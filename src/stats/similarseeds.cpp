#include "stats/similarseeds.h"

#include <algorithm>

namespace nadr {

namespace {

// Every pair is looked up while the lists read stay under this many blocks
// (of 4 KiB; 48 MiB, a quarter of the whole-text postings of a work of
// 390 000 pages); past it, only until kMinPairs pairs have been. Rare pairs
// come first, so a budget cut leaves out the pairs of the commonest
// characters, which find least.
constexpr std::uint64_t kBlockBudget = 12000;
constexpr std::size_t kMinPairs = 12;

// Pairs a passage of `n` characters looks up at most: a short passage all
// of them, a long one enough to be found with a fifth of its characters
// edited (each edit spoils about four pairs).
std::size_t MaxPairs(std::size_t n) { return 80 + n / 4; }

}  // namespace

std::int64_t DiagonalSpread(std::size_t passageLength) {
  const auto n = static_cast<std::int64_t>(passageLength);
  return 8 + n / 5 + n / 4;
}

std::uint64_t SimilarSeeds::ListBlocks(std::uint32_t slot) {
  auto [it, added] = m_blocks.try_emplace(slot, 0);
  if (!added) return it->second;
  // A chain ends at a block number past the file (the builder writes
  // 0xFFFFFFFF); a damaged one that loops is cut at the file's block count.
  std::uint64_t blocks = 0;
  for (const IndexSet::Member& m : m_indexes.Members()) {
    const CIndex& index = *m.index;
    std::uint64_t own = 0;
    for (std::uint32_t b = index.HeadBlock(slot); b < index.BlockCount() && own < index.BlockCount();
         b = index.NextBlock(b))
      ++own;
    blocks += own;
  }
  it->second = blocks;
  return blocks;
}

std::vector<SimilarSeeds::Pair> SimilarSeeds::ChoosePairs(const SeedSearch& search) {
  std::vector<Pair> pairs;
  std::unordered_map<std::uint64_t, std::size_t> pairOf;
  const auto present = [&](int slot) {
    for (const IndexSet::Member& m : m_indexes.Members())
      if (m.index->HasPostings(slot)) return true;
    return false;
  };
  // Pairs one apart first: when the budget cuts, the closer pairs stay.
  for (std::uint32_t distance = 1; distance <= 2; ++distance)
    for (std::size_t i = 0; i + distance < search.slots.size(); ++i) {
      const int a = search.slots[i], b = search.slots[i + distance];
      if (!present(a) || !present(b)) continue;
      const std::uint64_t key =
          std::uint64_t(distance) << 62 | std::uint64_t(std::uint32_t(a)) << 31 | std::uint32_t(b);
      auto [it, added] = pairOf.try_emplace(key, pairs.size());
      if (added) {
        Pair pair;
        pair.first = static_cast<std::uint32_t>(a);
        pair.second = static_cast<std::uint32_t>(b);
        pair.distance = distance;
        pair.cost = ListBlocks(pair.first) + ListBlocks(pair.second);
        pairs.push_back(std::move(pair));
      }
      pairs[it->second].at.push_back(static_cast<std::uint32_t>(i));
    }
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.cost < y.cost; });
  std::uint64_t spent = 0;
  std::size_t taken = 0;
  const std::size_t most = MaxPairs(search.slots.size());
  while (taken < pairs.size() && taken < most && (taken < kMinPairs || spent + pairs[taken].cost <= kBlockBudget))
    spent += pairs[taken++].cost;
  pairs.resize(taken);
  return pairs;
}

namespace {

// Which pair voted: pairs at one passage index but of different distances
// vote apart.
std::uint32_t VoteKey(const auto& pair, std::uint32_t i) { return 2 * i + (pair.distance - 1); }

// The positions of the cursor's current entry.
void ReadPositions(const CIndex& index, PostingCursor& c, std::vector<std::uint32_t>& out) {
  out.clear();
  std::uint32_t position = 0;
  while (c.bytesLeft > 0) {
    position += index.ReadPositionDelta(c);
    out.push_back(position);
  }
}

}  // namespace

void SimilarSeeds::Lookup(const Pair& pair, const SeedSearch& search, std::size_t member, std::vector<Vote>& votes) {
  const CIndex& index = *m_indexes.Members()[member].index;
  const std::uint32_t offset = m_indexes.Members()[member].offset;
  // The range in the member's numbering.
  const std::uint32_t firstDoc = search.firstDoc > offset ? search.firstDoc - offset : 0;
  const std::uint32_t endDoc = search.endDoc > offset ? search.endDoc - offset : 0;
  if (firstDoc >= endDoc || !index.HasPostings(static_cast<int>(pair.first)) ||
      !index.HasPostings(static_cast<int>(pair.second)))
    return;
  PostingCursor a = index.StartCursor(pair.first);
  PostingCursor b = index.StartCursor(pair.second);
  index.ReadDocEntry(a);
  index.ReadDocEntry(b);
  for (std::uint32_t step = 0;; ++step) {
    if (search.cancel && (step & 0xFFF) == 0 && search.cancel->load(std::memory_order_relaxed)) return;
    PostingCursor* behind = a.doc < b.doc ? &a : b.doc < a.doc ? &b : nullptr;
    if (behind) {
      if (CIndex::AtLastDoc(*behind)) return;
      index.SkipPositions(*behind);
      index.ReadDocEntry(*behind);
      continue;
    }
    const std::uint32_t doc = a.doc;
    if (doc >= endDoc) return;
    if (doc >= firstDoc) {
      ReadPositions(index, a, m_firstPositions);
      ReadPositions(index, b, m_secondPositions);
      // The second character `distance` or one more positions after the first.
      auto next = m_secondPositions.begin();
      for (std::uint32_t p : m_firstPositions) {
        next = std::lower_bound(next, m_secondPositions.end(), p + pair.distance);
        if (next == m_secondPositions.end()) break;
        if (*next > p + pair.distance + 1) continue;
        for (std::uint32_t i : pair.at) votes.push_back({offset + doc, std::int64_t{p} - i, VoteKey(pair, i)});
      }
    }
    if (CIndex::AtLastDoc(a) || CIndex::AtLastDoc(b)) return;
    index.SkipPositions(a);
    index.ReadDocEntry(a);
    index.SkipPositions(b);
    index.ReadDocEntry(b);
  }
}

std::vector<SeedCandidate> SimilarSeeds::Gather(std::vector<Vote>& votes, std::size_t passageLength,
                                                std::size_t maxCandidates) {
  std::sort(votes.begin(), votes.end(),
            [](const Vote& x, const Vote& y) { return x.doc != y.doc ? x.doc < y.doc : x.diagonal < y.diagonal; });
  const std::int64_t spread = DiagonalSpread(passageLength);
  std::vector<std::uint32_t> count(2 * passageLength, 0);
  std::vector<SeedCandidate> candidates;
  std::vector<SeedCandidate> windows;
  for (std::size_t first = 0; first < votes.size();) {
    const std::uint32_t doc = votes[first].doc;
    std::size_t last = first;
    while (last < votes.size() && votes[last].doc == doc) ++last;
    // Every window of `spread` diagonals that starts at a vote, with the
    // number of different pairs in it.
    windows.clear();
    std::uint32_t distinct = 0;
    std::size_t end = first;
    for (std::size_t s = first; s < last; ++s) {
      while (end < last && votes[end].diagonal <= votes[s].diagonal + spread)
        if (count[votes[end++].pair]++ == 0) ++distinct;
      windows.push_back({doc, votes[s].diagonal, votes[end - 1].diagonal, distinct});
      if (--count[votes[s].pair] == 0) --distinct;
    }
    // The best windows that do not overlap.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const SeedCandidate& x, const SeedCandidate& y) { return x.votes > y.votes; });
    const std::size_t docFirst = candidates.size();
    for (const SeedCandidate& w : windows) {
      bool overlaps = false;
      for (std::size_t k = docFirst; k < candidates.size() && !overlaps; ++k)
        overlaps = w.diagonalLow <= candidates[k].diagonalHigh && candidates[k].diagonalLow <= w.diagonalHigh;
      if (!overlaps) candidates.push_back(w);
    }
    first = last;
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const SeedCandidate& x, const SeedCandidate& y) { return x.votes > y.votes; });
  if (candidates.size() > maxCandidates) candidates.resize(maxCandidates);
  return candidates;
}

std::vector<SeedCandidate> SimilarSeeds::Find(const SeedSearch& search) {
  const std::vector<Pair> pairs = ChoosePairs(search);
  std::uint64_t total = 0, done = 0;
  for (const Pair& pair : pairs) total += pair.cost;
  std::vector<Vote> votes;
  for (const Pair& pair : pairs) {
    if (search.cancel && search.cancel->load(std::memory_order_relaxed)) return {};
    for (std::size_t m = 0; m < m_indexes.Members().size(); ++m) Lookup(pair, search, m, votes);
    done += pair.cost;
    if (search.progress && total > 0) search.progress(static_cast<double>(done) / static_cast<double>(total));
  }
  std::vector<SeedCandidate> candidates = Gather(votes, search.slots.size(), search.maxCandidates);
  // One pair alone says little; a passage with three pairs or fewer to
  // look up has nothing better.
  const std::uint32_t least = pairs.size() > 3 ? 2 : 1;
  std::erase_if(candidates, [&](const SeedCandidate& c) { return c.votes < least; });
  return candidates;
}

}  // namespace nadr
