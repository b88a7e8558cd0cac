// Opens every page a query finds, as the reader's result list would, and
// compares the marks on each page with the hits the search counted there:
// once marking the hits where the search found them (what the reader
// does), once marking the keywords' text byte by byte (for comparison).
//
//   marks_bench DATA [--scope whole|main|notes] [--no-variants] QUERY...
//
// For each query: pages found, hits counted, pages whose page shows no mark
// at all, pages whose anchors differ from the anchors that the counted hits
// take (plain keywords: one per hit), and the time to open every page.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/allocator.h"
#include "text/codeconverter.h"
#include "data/format.h"
#include "data/index.h"
#include "data/search.h"
#include "render/keywordmarker.h"
#include "render/variantmatcher.h"
#include "render/resultpage.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Tally {
  std::size_t unmarked = 0;    // found pages with no anchor
  std::size_t mismatched = 0;  // found pages whose anchors differ from the hits' anchors
  double ms = 0;
};

// Anchors the counted hits of a page take when each is marked: a run of
// characters and a "?" stretch one each. Keywords with "*" mark only hits
// that do not overlap, so they are compared for "some mark" only.
bool ExpectedAnchors(const nadr::Query& query, const nadr::DocumentHits& hits, std::uint64_t& expected) {
  expected = 0;
  for (const nadr::KeywordHits& kh : hits.keywords) {
    const nadr::Keyword& k = query.keywords[kh.keyword];
    if (k.HasGap()) return false;
    int runs = 0;
    bool inRun = false;
    for (const nadr::QueryToken& t : k.tokens) {
      if (t.kind == nadr::QueryToken::kChar && !inRun) ++runs;
      inRun = t.kind == nadr::QueryToken::kChar;
    }
    expected += kh.Count() * static_cast<std::uint64_t>(2 * runs - 1);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  nadr::RetainFreedMemory();
  if (argc < 3) {
    std::fprintf(stderr, "usage: marks_bench DATA [--scope whole|main|notes] [--no-variants] QUERY...\n");
    return 2;
  }
  const std::string data = argv[1];
  nadr::Scope scope = nadr::Scope::kWhole;
  bool variants = true;
  std::vector<std::string> queries;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-variants") == 0) {
      variants = false;
    } else if (std::strcmp(argv[i], "--scope") == 0 && i + 1 < argc) {
      auto s = nadr::ScopeFromName(argv[++i]);
      if (!s) {
        std::fprintf(stderr, "marks_bench: unknown scope %s\n", argv[i]);
        return 2;
      }
      scope = *s;
    } else {
      queries.push_back(argv[i]);
    }
  }
  nadr::CIndex index;
  if (!index.Open(data, nadr::format::kBaseName, nadr::IndexTypeOf(scope))) {
    std::fprintf(stderr, "marks_bench: %s\n", index.LastError().message().c_str());
    return 1;
  }
  std::printf(
      "variants %s; marked = hits marked where the search found them; text = keywords' text matched byte by byte\n",
      variants ? "on" : "off");
  std::printf("%-14s %8s %9s  %14s %14s  %14s %14s  %10s %10s\n", "query", "pages", "hits", "marked: none",
              "marked: !=", "text: none", "text: !=", "marked ms", "text ms");
  for (const std::string& text : queries) {
    const nadr::Query query = nadr::ParseQuery(nadr::Utf8ToUtf16(text));
    const nadr::SearchResult found = nadr::Search(index, query, variants);
    Tally marked, byText;
    nadr::PostingSkips skips;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const std::uint32_t doc = found.docs[i];
      const nadr::DocumentHits hits = nadr::FindDocumentHits(index, query, variants, doc, &skips);
      std::uint64_t expected = 0;
      const bool comparable = ExpectedAnchors(query, hits, expected);

      std::vector<char> out;
      auto t0 = Clock::now();
      const int anchors = nadr::OpenResultPage(index, query, variants, scope, doc, out, &skips);
      marked.ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      marked.unmarked += anchors == 0;
      marked.mismatched += comparable && static_cast<std::uint64_t>(anchors) != expected;

      std::string page;
      int parity = 0;
      index.FileList().ReadPage(doc, page, parity);
      const std::u16string keywords = query.Text();
      out.clear();
      t0 = Clock::now();
      const int textAnchors =
          variants ? nadr::MakeVariantHitPage(page, parity, index.Variants(), out, keywords, static_cast<int>(scope))
                   : nadr::MakeKeywordHitPage(page, parity, keywords, static_cast<int>(scope), out);
      byText.ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      byText.unmarked += textAnchors == 0;
      byText.mismatched += comparable && static_cast<std::uint64_t>(textAnchors) != expected;
    }
    std::printf("%-14s %8zu %9llu  %14zu %14zu  %14zu %14zu  %10.1f %10.1f\n", text.c_str(), found.size(),
                static_cast<unsigned long long>(found.TotalHits()), marked.unmarked, marked.mismatched, byText.unmarked,
                byText.mismatched, marked.ms, byText.ms);
  }
  return 0;
}
