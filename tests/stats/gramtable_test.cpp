// The batched string counter against a plain map fed the same strings.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>

#include "stats/gramtable.h"

namespace nadr {
namespace {

// Each string goes both to the counter and to a plain map, and after Finish the two must agree on
// the set of strings, how often each occurs and on how many documents.
TEST(GramCounter, CountsAsAMapDoesAcrossBatchesAndGrowth) {
  struct Case {
    std::uint32_t distinct;  // strings drawn from 0 .. distinct
    std::uint32_t perDoc;    // strings per document
    std::uint32_t count;     // strings in all
    const char* why;
  };
  const Case cases[] = {
      {50, 7, 300, "few strings: nothing is counted before Finish"},
      {1, 10000, 30000, "one string, a document longer than a batch: its pages count once each"},
      {400000, 40, 1200000, "many distinct: every table grows and every buffer fills"},
      {3000, 1, 200000, "one string per document: every string starts a page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fixed seed per case, so a failing run can be repeated.
    std::mt19937_64 random(c.distinct);
    std::uniform_int_distribution<std::uint64_t> pick(0, c.distinct - 1);
    GramCounter counter;
    std::map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> expected;  // freq, pages
    std::map<std::uint64_t, std::uint32_t> lastDoc;
    // The multiplier below is odd, so modulo 2^34 it maps different draws to different strings.
    for (std::uint32_t i = 0; i < c.count; ++i) {
      // Spread over 34 bits, as two packed characters are.
      const std::uint64_t gram = pick(random) * 0x2F0B7ull % (std::uint64_t{1} << 34);
      const std::uint32_t doc = i / c.perDoc;
      counter.Add(gram, doc);
      auto& e = expected[gram];
      ++e.first;
      auto [last, fresh] = lastDoc.emplace(gram, doc);
      // Documents only rise, so remembering the last one is enough. With 7 strings per document, a
      // string at i = 3, 5 and 8 has frequency 3 but 2 pages.
      if (fresh || last->second != doc) ++e.second;
      last->second = doc;
    }
    counter.Finish();
    EXPECT_EQ(counter.size(), expected.size());
    std::size_t seen = 0;
    counter.ForEach([&](std::uint64_t gram, const GramTable::Entry& e) {
      ++seen;
      // A failed ASSERT leaves only the lambda; the walk goes on.
      const auto it = expected.find(gram);
      ASSERT_NE(it, expected.end()) << gram;
      EXPECT_EQ(e.freq, it->second.first) << gram;
      EXPECT_EQ(e.pages, it->second.second) << gram;
    });
    // The lookups catch strings never added, this count catches missing ones.
    EXPECT_EQ(seen, expected.size());
  }
}

}  // namespace
}  // namespace nadr
