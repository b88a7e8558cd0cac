// The scholar's tools on a whole data set, in process: the search of a
// keyword, its concordance (every hit with its context, sorted), the
// distribution of its hits over every contents node and the count of its
// written forms.
//
//   tools_bench DATA [--width N] [--repeat N] QUERY...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/allocator.h"
#include "text/codeconverter.h"
#include "data/concordance.h"
#include "data/contents.h"
#include "data/format.h"
#include "data/hitdistribution.h"
#include "data/search.h"
#include "data/writtenforms.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times each run by itself and sorts the times, so that one slow run does not shift the result as
// it would a mean. Five runs give the third smallest; an even count gives the upper of the two
// middle values, so four runs also give the third. The repeat must be at least 1, since no runs
// would leave nothing to index; main clamps the option for this reason.
double MedianMs(int repeat, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < repeat; ++i) {
    const auto t0 = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Collects the descendants in preorder, a parent before its children, and leaves out the node it
// is called with, so the root is not in main's list. The pointers are borrowed from the tree,
// which must outlive the list.
void Walk(const nadr::ContentsNodeTag& node, std::vector<const nadr::ContentsNodeTag*>& out) {
  for (const auto& child : node.children) {
    out.push_back(child.get());
    Walk(*child, out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  nadr::RetainFreedMemory();
  if (argc < 3) {
    std::fprintf(stderr, "usage: tools_bench DATA [--width N] [--repeat N] QUERY...\n");
    return 2;
  }
  const std::string data = argv[1];
  std::uint32_t width = 10;
  int repeat = 5;
  std::vector<std::string> queries;
  for (int i = 2; i < argc; ++i) {
    // The check for a following argument keeps the increment inside argv; an option name that
    // comes last is therefore taken as a query.
    if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc)
      width = static_cast<std::uint32_t>(std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
      repeat = std::max(1, std::atoi(argv[++i]));
    else
      queries.push_back(argv[i]);
  }
  nadr::CIndex index;
  if (!index.Open(data, nadr::format::kBaseName, nadr::format::kWholeText)) {
    std::fprintf(stderr, "tools_bench: %s\n", index.LastError().message().c_str());
    return 1;
  }
  nadr::ContentsTable contents;
  nadr::ReadContentsFile(data, contents);
  std::vector<const nadr::ContentsNodeTag*> nodes;
  Walk(*contents.m_pRootNode, nodes);

  std::printf("median of %d; whole work, variants on; concordance %u characters each side, sorted by right context\n",
              repeat, width);
  std::printf("%-10s %8s %9s %10s %10s %12s %12s %14s %10s\n", "query", "pages", "hits", "search ms", "kwic ms",
              "kwic lines", "+orders ms", "distrib. ms", "forms ms");
  for (const std::string& text : queries) {
    const nadr::Query query = nadr::ParseQuery(nadr::Utf8ToUtf16(text));
    nadr::SearchResult found;
    // The result of the last run stays in found, and the measurements below work from it without
    // searching again.
    const double search = MedianMs(repeat, [&] { found = nadr::Search(index, query, true); });
    // A copy is sorted for the concordance and the written forms; found.docs keeps its own order,
    // in which it is passed together with found.hits below.
    std::vector<std::uint32_t> docs = found.docs;
    std::sort(docs.begin(), docs.end());
    std::size_t lines = 0;
    const double kwic = MedianMs(repeat, [&] {
      lines = nadr::BuildConcordance(index, query, true, docs, {width, nadr::ConcordanceSort::kRight, {}}).size();
    });
    // As the 用例 tab builds it: with each line's place in the other sorts.
    const double kwicOrders = MedianMs(repeat, [&] {
      // Declared inside the timed function, so each run starts with empty orders and the time
      // includes releasing them.
      nadr::ConcordanceOrders orders;
      nadr::BuildConcordance(index, query, true, docs, {width, nadr::ConcordanceSort::kRight, {}}, &orders);
    });
    std::uint64_t counted = 0;
    const double distribution = MedianMs(repeat, [&] {
      const nadr::HitDistribution d(found.docs, found.hits);
      // Reset in each run, so the sum covers one pass over the nodes and not all the repeats.
      // Building the distribution is timed along with the lookups.
      counted = 0;
      for (const nadr::ContentsNodeTag* node : nodes) counted += d.Of(*node).pages;
    });
    const double forms = MedianMs(repeat, [&] { nadr::CountWrittenForms(index, query, true, docs); });
    std::printf("%-10s %8zu %9llu %10.1f %10.1f %12zu %12.1f %14.2f %10.1f\n", text.c_str(), found.size(),
                static_cast<unsigned long long>(found.TotalHits()), search, kwic, lines, kwicOrders, distribution,
                forms);
  }
  std::printf("distribution: pages and hits of every one of %zu contents nodes\n", nodes.size());
  return 0;
}
