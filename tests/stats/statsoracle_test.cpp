// Every statistic against a brute-force count on random corpora built with
// the project's builder: pages over a small alphabet (so that strings
// repeat), punctuation and annotations between characters, short pages
// whose windows reach both edges, variant groups, in every scope, with
// variants on and off, over the whole work and over one folder.
//
// The oracle reads the text each scope holds from the generator's record
// of it, never from the index, and finds hits by matching characters.
#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <random>

#include "text/codeconverter.h"
#include "data/contents.h"
#include "data/index.h"
#include "data/search.h"
#include "search/generatedcorpus.h"
#include "search/searchoracle.h"
#include "stats/association.h"
#include "stats/clusters.h"
#include "stats/collocates.h"
#include "stats/dispersion.h"
#include "stats/frequencylist.h"
#include "stats/keyness.h"
#include "stats/scopetext.h"

namespace nadr::test {
namespace {

using Gram = std::u32string;

struct OracleHit {
  std::size_t doc;
  std::size_t first, last;  // in the document's characters (OracleDoc::keys)
};

// One document as a scope holds it: keys in order, empty places left out.
struct OracleDoc {
  std::vector<std::uint32_t> codePoints;
  std::vector<std::uint32_t> positions;
  Gram keys;
};

class Oracle {
 public:
  Oracle(const GeneratedCorpus& corpus, int scope, bool variants)
      : m_corpus(corpus), m_variants(variants), m_match(corpus.groups) {
    for (const GeneratedDoc& d : corpus.docs) {
      OracleDoc doc;
      for (const auto& [position, c] : d.Scope(scope)) {
        doc.positions.push_back(position);
        doc.codePoints.push_back(c);
        doc.keys += static_cast<char32_t>(Key(c));
      }
      m_docs.push_back(std::move(doc));
    }
  }

  // What a character counts as: its slot, or with variants its first
  // group's slot.
  std::uint32_t Key(std::uint32_t c) const {
    if (m_variants)
      for (std::size_t g = 0; g < m_corpus.groups.size(); ++g)
        if (std::count(m_corpus.groups[g].begin(), m_corpus.groups[g].end(), c))
          return format::kVariantSlotBase + static_cast<std::uint32_t>(g);
    return static_cast<std::uint32_t>(SlotOfCodePoint(c));
  }

  // Hits of a plain string of characters: consecutive positions, each
  // character matching as the search matches it.
  std::vector<OracleHit> Hits(const std::vector<std::uint32_t>& keyword, DocRange range) const {
    std::vector<OracleHit> hits;
    for (std::size_t d = range.first; d < range.end(); ++d) {
      const OracleDoc& doc = m_docs[d];
      for (std::size_t i = 0; i + keyword.size() <= doc.keys.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < keyword.size() && match; ++j)
          match = m_match.Matches(keyword[j], doc.codePoints[i + j], m_variants) &&
                  doc.positions[i + j] == doc.positions[i] + j;
        if (match) hits.push_back({d, i, i + keyword.size() - 1});
      }
    }
    return hits;
  }

  const OracleDoc& Doc(std::size_t d) const { return m_docs[d]; }

 private:
  const GeneratedCorpus& m_corpus;
  bool m_variants;
  SearchOracle m_match;
  std::vector<OracleDoc> m_docs;
};

struct Corpus {
  CorpusFixture fixture;
  GeneratedCorpus generated;
};

// Two random corpora, built once for every test of this file.
const std::vector<std::unique_ptr<Corpus>>& Corpora() {
  static const auto corpora = [] {
    std::vector<std::unique_ptr<Corpus>> out;
    for (unsigned seed : {11u, 97u}) {
      auto c = std::make_unique<Corpus>();
      std::mt19937 rng(seed);
      c->generated = GenerateCorpus(c->fixture, rng, /*slottedPunctuation=*/false);
      EXPECT_EQ(c->fixture.Build(), "");
      // The oracle finds a query's hits as consecutive positions: the
      // phrases that read through notes and punctuation come from the
      // spans file, whose rules the search tests check; without it the
      // statistics are checked over plain positional hits.
      std::filesystem::remove(c->fixture.data() + "/" + std::string(format::kSpansFileName));
      out.push_back(std::move(c));
    }
    return out;
  }();
  return corpora;
}

// One combination of scope, variants and range, with the index open.
struct Case {
  const Corpus* corpus;
  int scope;
  bool variants;
  DocRange range;
  std::string name;
};

template <class F>
void ForEachCase(F&& run) {
  for (const auto& corpus : Corpora())
    for (int scope = 0; scope < 3; ++scope)
      for (bool variants : {true, false}) {
        // The whole work, and a book: the first category's second (folders
        // in tree order: category, book, volume, volume, book, ...).
        const GeneratedFolder& book = corpus->generated.folders[4];
        ASSERT_EQ(book.level, 2);
        for (DocRange range :
             {DocRange{0, static_cast<std::uint32_t>(corpus->generated.docs.size())},
              DocRange{static_cast<std::uint32_t>(book.firstDoc), static_cast<std::uint32_t>(book.docCount)}}) {
          Case c{corpus.get(), scope, variants, range,
                 "scope " + std::to_string(scope) + (variants ? " variants" : "") + " range " +
                     std::to_string(range.first) + "+" + std::to_string(range.count)};
          SCOPED_TRACE(c.name);
          CIndex index;
          ASSERT_TRUE(index.Open(corpus->fixture.data(), format::kBaseName, IndexTypeOf(static_cast<Scope>(scope))));
          run(c, index, Oracle(corpus->generated, scope, variants));
        }
      }
}

// The queries: single characters in every scope; strings only in the
// whole text, where every position is filled and a string's places follow
// one another whatever the search does across annotations.
std::vector<std::u16string> Queries(int scope) {
  std::vector<std::u16string> q = {u"一", u"三", u"參", u"あ", FromCodePoints({0x20000}), u"丁"};
  if (scope == 0) {
    q.push_back(u"一二");
    q.push_back(u"三一");
    q.push_back(u"二二");
  }
  return q;
}

std::vector<std::uint32_t> CodePointsOf(const std::u16string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const CodePointRead r = NextCodePoint(s, i);
    out.push_back(r.codePoint);
    i += static_cast<std::size_t>(r.units);
  }
  return out;
}

// The engine's hits of `query` over the range's documents, as the tools pass them.
struct EngineHits {
  Query query;
  std::vector<std::uint32_t> docs;
  std::vector<DocumentHits> hits;
};
EngineHits Search(const CIndex& index, const std::u16string& text, bool variants, DocRange range) {
  EngineHits e;
  e.query = ParseQuery(text);
  for (std::uint32_t d : nadr::Search(index, e.query, variants).docs)
    if (range.Holds(d)) e.docs.push_back(d);
  std::sort(e.docs.begin(), e.docs.end());
  e.hits = FindHitsInDocuments(index, e.query, variants, e.docs);
  return e;
}

// The strings of n keys of the range: count and pages.
std::map<Gram, std::pair<std::uint64_t, std::uint32_t>> OracleGrams(const Oracle& oracle, DocRange range, std::size_t n,
                                                                    const std::vector<bool>* skip,
                                                                    std::uint64_t& total) {
  std::map<Gram, std::pair<std::uint64_t, std::uint32_t>> grams;
  total = 0;
  for (std::size_t d = range.first; d < range.end(); ++d) {
    if (skip && (*skip)[d]) continue;
    const Gram& keys = oracle.Doc(d).keys;
    std::map<Gram, bool> seen;
    for (std::size_t i = 0; i + n <= keys.size(); ++i) {
      const Gram g = keys.substr(i, n);
      ++grams[g].first;
      if (!seen[g]) grams[g].second++;
      seen[g] = true;
      ++total;
    }
  }
  return grams;
}

TEST(StatsOracle, FrequencyListsCountEveryStringAndItsPages) {
  ForEachCase([](const Case& c, const CIndex& index, const Oracle& oracle) {
    for (std::uint32_t n = 1; n <= 4; ++n) {
      SCOPED_TRACE("n " + std::to_string(n));
      CharKeys keys(index, c.variants);
      FrequencyList list;
      ASSERT_TRUE(CountFrequencies(index, keys, c.range, n, 0, {}, list).ok());
      std::uint64_t total = 0;
      const auto expected = OracleGrams(oracle, c.range, n, nullptr, total);
      std::map<Gram, std::pair<std::uint64_t, std::uint32_t>> got;
      for (const FrequencyRow& r : list.rows) got[r.keys] = {r.freq, r.pages};
      EXPECT_EQ(got, expected);
      EXPECT_EQ(list.total, total);
      EXPECT_TRUE(std::is_sorted(list.rows.begin(), list.rows.end(),
                                 [](const FrequencyRow& a, const FrequencyRow& b) { return a.freq > b.freq; }));
    }
  });
}

struct OracleCollocate {
  std::uint64_t left = 0, right = 0;
  bool operator==(const OracleCollocate&) const = default;
};

TEST(StatsOracle, CollocatesCountTheWindowsAndTheRange) {
  struct Window {
    std::uint32_t left, right, n;
  };
  // 5,5 as by default; 0,3 reaches one side only; 8,8 runs over the
  // edges of the short pages; two-character strings need both in a window.
  const Window windows[] = {{5, 5, 1}, {0, 3, 1}, {8, 8, 1}, {3, 3, 2}, {6, 2, 2}};
  ForEachCase([&](const Case& c, const CIndex& index, const Oracle& oracle) {
    // The range's strings, counted once per case.
    std::uint64_t rangeTotals[3] = {};
    const std::map<Gram, std::pair<std::uint64_t, std::uint32_t>> rangeGrams[3] = {
        {},
        OracleGrams(oracle, c.range, 1, nullptr, rangeTotals[1]),
        OracleGrams(oracle, c.range, 2, nullptr, rangeTotals[2])};
    CharKeys keys(index, c.variants);
    for (const std::u16string& q : Queries(c.scope)) {
      const EngineHits e = Search(index, q, c.variants, c.range);
      const std::vector<OracleHit> hits = oracle.Hits(CodePointsOf(q), c.range);
      for (const Window& w : windows) {
        SCOPED_TRACE(ToUtf8(q) + " window " + std::to_string(w.left) + "," + std::to_string(w.right) + " n " +
                     std::to_string(w.n));
        Collocates found;
        ASSERT_TRUE(CountCollocates(index, keys, c.range, e.docs, e.hits, {w.left, w.right, w.n, 1}, {}, found).ok());

        std::map<Gram, OracleCollocate> expected;
        std::uint64_t windowTotal = 0;
        for (const OracleHit& h : hits) {
          const Gram& text = oracle.Doc(h.doc).keys;
          const std::size_t from = h.first >= w.left ? h.first - w.left : 0;
          const Gram left = text.substr(from, h.first - from);
          const Gram right = text.substr(h.last + 1, w.right);
          for (std::size_t i = 0; i + w.n <= left.size(); ++i, ++windowTotal) ++expected[left.substr(i, w.n)].left;
          for (std::size_t i = 0; i + w.n <= right.size(); ++i, ++windowTotal) ++expected[right.substr(i, w.n)].right;
        }
        const std::uint64_t rangeTotal = rangeTotals[w.n];
        const auto& grams = rangeGrams[w.n];
        EXPECT_EQ(found.hits, hits.size());
        EXPECT_EQ(found.windowTotal, windowTotal);
        EXPECT_EQ(found.rangeTotal, rangeTotal);
        std::map<Gram, OracleCollocate> got;
        for (const CollocateRow& r : found.rows) {
          got[r.keys] = {r.left, r.right};
          EXPECT_EQ(r.window, r.left + r.right);
          EXPECT_EQ(r.freq, grams.at(r.keys).first);
          ContingencyTable t{double(r.window), double(windowTotal - r.window),
                             std::max(0.0, double(r.freq) - double(r.window)), 0};
          t.o22 = std::max(0.0, double(rangeTotal) - double(windowTotal) - t.o21);
          EXPECT_DOUBLE_EQ(r.ll, LogLikelihood(t));
          EXPECT_DOUBLE_EQ(r.mi, MutualInformation(t));
        }
        EXPECT_EQ(got, expected);
      }
    }
  });
}

TEST(StatsOracle, ClustersExtendEveryHitOnBothSides) {
  struct Sides {
    std::uint32_t left, right;
  };
  const Sides sides[] = {{1, 1}, {0, 2}, {3, 0}, {2, 3}};
  ForEachCase([&](const Case& c, const CIndex& index, const Oracle& oracle) {
    CharKeys keys(index, c.variants);
    for (const std::u16string& q : Queries(c.scope)) {
      const EngineHits e = Search(index, q, c.variants, c.range);
      const std::vector<OracleHit> hits = oracle.Hits(CodePointsOf(q), c.range);
      for (const Sides& s : sides) {
        SCOPED_TRACE(ToUtf8(q) + " left " + std::to_string(s.left) + " right " + std::to_string(s.right));
        std::vector<ClusterRow> rows;
        ASSERT_TRUE(CountClusters(index, keys, c.range, e.docs, e.hits, {s.left, s.right, 1}, {}, rows).ok());

        std::map<Gram, std::pair<std::uint64_t, std::set<std::size_t>>> expected;
        for (const OracleHit& h : hits) {
          const Gram& text = oracle.Doc(h.doc).keys;
          for (std::size_t l = 0; l <= s.left && l <= h.first; ++l)
            for (std::size_t r = 0; r <= s.right && h.last + r < text.size(); ++r) {
              if (l + r == 0) continue;
              auto& entry = expected[text.substr(h.first - l, h.last - h.first + 1 + l + r)];
              ++entry.first;
              entry.second.insert(h.doc);
            }
        }
        std::map<Gram, std::pair<std::uint64_t, std::uint32_t>> want, got;
        for (const auto& [g, e2] : expected) want[g] = {e2.first, static_cast<std::uint32_t>(e2.second.size())};
        for (const ClusterRow& r : rows) got[r.keys] = {r.freq, r.pages};
        EXPECT_EQ(got, want);
      }
    }
  });
}

// A few pages of a large range are read from their stored pages, the rest
// from the posting lists: both give every document the same text.
TEST(StatsOracle, AFewPagesReadAsTheListsHoldThem) {
  std::size_t compared = 0;
  ForEachCase([&](const Case& c, const CIndex& index, const Oracle&) {
    using Texts = std::map<std::uint32_t, std::vector<std::uint32_t>>;
    auto read = [&](const std::vector<bool>* only, CharKeys& keys) {
      Texts texts;
      EXPECT_TRUE(
          ForEachDocText(index, keys, c.range, only, {}, [&](std::uint32_t doc, std::span<const std::uint32_t> text) {
            texts[doc].assign(text.begin(), text.end());
          }));
      return texts;
    };
    std::vector<bool> few(c.range.count, false);
    for (std::uint32_t d = 0; d < c.range.count; d += 17) few[d] = true;
    CharKeys walked(index, c.variants), paged(index, c.variants);
    Texts all = read(nullptr, walked);
    std::erase_if(all, [&](const auto& entry) { return !few[entry.first - c.range.first]; });
    const Texts fromPages = read(&few, paged);
    EXPECT_EQ(fromPages, all);
    compared += fromPages.size();
  });
  EXPECT_GT(compared, 0u);
}

TEST(StatsOracle, KeynessSetsARangeAgainstTheRestOfTheReference) {
  ForEachCase([](const Case& c, const CIndex& index, const Oracle& oracle) {
    // The studied range: the case's range when it is a book, else the first
    // category; the reference: the whole work, less the studied pages.
    const GeneratedFolder& category = c.corpus->generated.folders[0];
    const std::uint32_t docs = static_cast<std::uint32_t>(c.corpus->generated.docs.size());
    const DocRange target = c.range.count < docs ? c.range
                                                 : DocRange{static_cast<std::uint32_t>(category.firstDoc),
                                                            static_cast<std::uint32_t>(category.docCount)};
    for (std::uint32_t n : {1u, 2u}) {
      SCOPED_TRACE("n " + std::to_string(n));
      CharKeys keys(index, c.variants);
      Keyness found;
      const Status status = CountKeyness(index, keys, target, DocRange{0, docs}, n, {}, found);
      std::uint64_t total = 0, referenceTotal = 0;
      const auto studied = OracleGrams(oracle, target, n, nullptr, total);
      std::vector<bool> inTarget(docs, false);
      for (std::uint32_t d = target.first; d < target.end(); ++d) inTarget[d] = true;
      const auto reference = OracleGrams(oracle, DocRange{0, docs}, n, &inTarget, referenceTotal);
      if (total == 0 || referenceTotal == 0) {
        EXPECT_EQ(status.kind(), ErrorKind::kUsage);
        continue;
      }
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_EQ(found.total, total);
      EXPECT_EQ(found.referenceTotal, referenceTotal);
      std::map<Gram, std::pair<std::uint64_t, std::uint64_t>> want, got;
      for (const auto& [g, v] : studied) want[g].first = v.first;
      for (const auto& [g, v] : reference) want[g].second = v.first;
      for (const KeynessRow& r : found.rows) {
        got[r.keys] = {r.freq, r.reference};
        const ContingencyTable t{double(r.freq), double(total - r.freq), double(r.reference),
                                 double(referenceTotal - r.reference)};
        EXPECT_DOUBLE_EQ(std::fabs(r.ll), LogLikelihood(t));
        if (r.ll != 0) {
          EXPECT_EQ(r.ll > 0, double(r.freq) / double(total) > double(r.reference) / double(referenceTotal));
        }
      }
      EXPECT_EQ(got, want);
    }
  });
}

TEST(StatsOracle, DispersionPlacesEveryHitAndCountsEachSection) {
  ForEachCase([](const Case& c, const CIndex& index, const Oracle& oracle) {
    ContentsTable contents;
    ASSERT_TRUE(ReadContentsFile(c.corpus->fixture.data(), contents));
    const std::uint32_t docs = static_cast<std::uint32_t>(c.corpus->generated.docs.size());
    if (c.range.count != docs) return;  // sections are the whole work's categories and books
    const std::u16string q = u"一 二";
    const EngineHits e = Search(index, q, c.variants, c.range);
    Dispersion plot;
    ASSERT_TRUE(BuildDispersion(index, *contents.m_pRootNode, c.range, e.query, e.docs, e.hits, {}, plot).ok());
    ASSERT_EQ(plot.marks.size(), 2u);
    const std::vector<OracleHit> one = oracle.Hits({0x4E00}, c.range);
    const std::vector<OracleHit> twoThree = oracle.Hits({0x4E8C}, c.range);
    // "and": only pages holding both keywords have hits.
    auto onPagesOfBoth = [&](const std::vector<OracleHit>& hits) {
      std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
      for (const OracleHit& h : hits) {
        bool other = false;
        for (const OracleHit& o : (&hits == &one ? twoThree : one)) other = other || o.doc == h.doc;
        if (other) out.push_back({static_cast<std::uint32_t>(h.doc), oracle.Doc(h.doc).positions[h.first]});
      }
      return out;
    };
    for (std::size_t k = 0; k < 2; ++k) {
      std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
      for (const DispersionMark& m : plot.marks[k]) {
        got.push_back({m.doc, m.position});
        EXPECT_GE(m.x, double(m.doc) / docs);
        EXPECT_LT(m.x, double(m.doc + 1) / docs);
      }
      EXPECT_EQ(got, onPagesOfBoth(k == 0 ? one : twoThree));
    }
    // Two categories, each with two books, in contents order.
    ASSERT_EQ(plot.sections.size(), 6u);
    std::uint64_t allChars = 0;
    for (std::size_t d = 0; d < docs; ++d) allChars += oracle.Doc(d).keys.size();
    EXPECT_EQ(plot.chars, allChars);
    for (const DispersionSection& s : plot.sections) {
      SCOPED_TRACE(ToUtf8(s.name));
      std::uint64_t chars = 0;
      for (std::uint32_t d = s.docs.first; d < s.docs.end(); ++d) chars += oracle.Doc(d).keys.size();
      EXPECT_EQ(s.chars, chars);
      for (std::size_t k = 0; k < 2; ++k) {
        std::uint64_t hits = 0;
        for (const auto& [doc, position] : onPagesOfBoth(k == 0 ? one : twoThree)) hits += s.docs.Holds(doc);
        EXPECT_EQ(s.hits[k], hits);
      }
    }
  });
}

}  // namespace
}  // namespace nadr::test
