/*
 * Counts the strings that extend each hit to the left and right. CountClusters marks the pages
 * with hits, walks their text in the scope, and hands each hit to AddHit, which puts every
 * extension into one map; the map is then filtered by the minimum and sorted. The walk and the
 * list of hit documents advance together, so both must be in ascending document order.
 */
#include "stats/clusters.h"

#include <algorithm>
#include <unordered_map>

#include "stats/scopetext.h"

namespace nadr {

namespace {

struct ClusterCount {
  std::uint64_t freq = 0;
  std::uint32_t pages = 0;
  std::uint32_t lastDoc = 0;  // + 1
};

using ClusterMap = std::unordered_map<std::u32string, ClusterCount>;

// Adds the strings around one hit standing at [first, last] of `text`.
void AddHit(std::span<const std::uint32_t> text, std::uint32_t first, std::uint32_t last, std::uint32_t doc,
            const ClusterOptions& options, std::u32string& scratch, ClusterMap& out) {
  std::u32string before, core, after;
  // Counts down from the character before the hit and ends at position 0; empty positions are
  // passed over and use up none of the limit.
  for (std::size_t p = first; p-- > 0 && before.size() < options.left;)
    if (text[p] != CharKeys::kNone) before.insert(before.begin(), static_cast<char32_t>(text[p]));
  for (std::size_t p = first; p <= last; ++p)
    if (text[p] != CharKeys::kNone) core += static_cast<char32_t>(text[p]);
  for (std::size_t p = std::size_t{last} + 1; p < text.size() && after.size() < options.right; ++p)
    if (text[p] != CharKeys::kNone) after += static_cast<char32_t>(text[p]);
  // Two characters on each side give 3 x 3 - 1 = 8 strings; at a page's edge the shorter side
  // gives fewer.
  for (std::size_t l = 0; l <= before.size(); ++l)
    for (std::size_t r = 0; r <= after.size(); ++r) {
      if (l == 0 && r == 0) continue;
      scratch.assign(before, before.size() - l, l);
      scratch += core;
      scratch.append(after, 0, r);
      ClusterCount& c = out[scratch];
      ++c.freq;
      // Storing doc + 1 keeps document 0 apart from a fresh entry's 0, so a string found five
      // times on one page adds 5 to freq and 1 to pages.
      if (c.lastDoc != doc + 1) {
        ++c.pages;
        c.lastDoc = doc + 1;
      }
    }
}

}  // namespace

Status CountClusters(const IndexSet& indexes, CharKeys& keys, DocRange range, std::span<const std::uint32_t> docs,
                     std::span<const DocumentHits> hits, const ClusterOptions& options, const StatsControl& control,
                     std::vector<ClusterRow>& out) {
  out.clear();
  std::vector<bool> withHits(range.count, false);
  for (std::uint32_t d : docs)
    if (range.Holds(d)) withHits[d - range.first] = true;
  ClusterMap found;
  std::u32string scratch;
  std::size_t next = 0;
  const bool done = ForEachDocText(indexes, keys, range, &withHits, control,
                                   [&](std::uint32_t doc, std::span<const std::uint32_t> text) {
                                     while (next < docs.size() && docs[next] < doc) ++next;
                                     if (next == docs.size() || docs[next] != doc) return;
                                     for (const KeywordHits& kh : hits[next].keywords)
                                       for (std::size_t h = 0; h < kh.Count(); ++h) {
                                         const std::uint32_t last = kh.At(h, kh.Readers() - 1);
                                         if (last < text.size())
                                           AddHit(text, kh.At(h, 0), last, doc, options, scratch, found);
                                       }
                                   });
  if (!done) return CancelledStatus();
  for (auto& [text, c] : found)
    if (c.freq >= options.min) out.push_back({text, c.freq, c.pages});
  std::sort(out.begin(), out.end(), [](const ClusterRow& a, const ClusterRow& b) {
    if (a.freq != b.freq) return a.freq > b.freq;
    if (a.pages != b.pages) return a.pages > b.pages;
    // Keys are unique in the map, so this last comparison makes the order independent of the hash
    // order.
    return a.keys < b.keys;
  });
  return {};
}

}  // namespace nadr
