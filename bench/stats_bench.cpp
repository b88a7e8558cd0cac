// The corpus statistics on a whole data set, in process, as a user meets
// them (the search included where a statistic starts from one): collocates,
// clusters, the frequency lists, keyness of one book against the rest of
// the work and the dispersion plot. The character list is also counted by
// reading every page, the way a tool without the index would, for the ratio.
//
//   stats_bench DATA [--repeat N] [--book SLOT] [--node QUERY] [--cluster QUERY]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/allocator.h"
#include "text/codeconverter.h"
#include "data/contents.h"
#include "data/format.h"
#include "data/search.h"
#include "data/searchedtext.h"
#include "stats/clusters.h"
#include "stats/collocates.h"
#include "stats/dispersion.h"
#include "stats/dispersionsvg.h"
#include "stats/frequencylist.h"
#include "stats/keyness.h"

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the median run too: on a machine shared with
// other work the wall clock measures the neighbours as well.
double g_cpuMs = 0;

double MedianMs(int repeat, const std::function<void()>& run) {
  std::vector<std::pair<double, double>> times;
  for (int i = 0; i < repeat; ++i) {
    const auto t0 = Clock::now();
    const std::clock_t c0 = std::clock();
    run();
    times.emplace_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count(),
                       1000.0 * double(std::clock() - c0) / CLOCKS_PER_SEC);
  }
  std::sort(times.begin(), times.end());
  g_cpuMs = times[times.size() / 2].second;
  return times[times.size() / 2].first;
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

struct Hits {
  nadr::Query query;
  std::vector<std::uint32_t> docs;
  std::vector<nadr::DocumentHits> hits;
};

Hits Find(const nadr::CIndex& index, const std::string& text) {
  Hits h;
  h.query = nadr::ParseQuery(nadr::Utf8ToUtf16(text));
  h.docs = nadr::Search(index, h.query, true).docs;
  std::sort(h.docs.begin(), h.docs.end());
  h.hits = nadr::FindHitsInDocuments(index, h.query, true, h.docs);
  return h;
}

// The character list by reading and parsing every page.
std::size_t ScanPages(const nadr::CIndex& index) {
  std::vector<std::uint64_t> counts(nadr::format::kSlotCount, 0);
  nadr::SearchedTextReader reader;
  for (std::uint32_t d = 0; d < index.GetDocCount(); ++d) {
    if (!reader.Read(index, d)) continue;
    for (const nadr::IndexedChar& c : reader.chars)
      ++counts[static_cast<std::size_t>(nadr::SlotOfCodePoint(c.codePoint))];
  }
  return static_cast<std::size_t>(std::count_if(counts.begin(), counts.end(), [](std::uint64_t n) { return n > 0; }));
}

void Row(const char* what, double ms, const std::string& note) {
  std::printf("%-34s %9.1f ms (cpu %7.1f ms)  peak %6.0f MiB  %s\n", what, ms, g_cpuMs, PeakMiB(), note.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  nadr::RetainFreedMemory();
  if (argc < 2) {
    std::fprintf(stderr, "usage: stats_bench DATA [--repeat N] [--book SLOT] [--node QUERY] [--cluster QUERY]\n");
    return 2;
  }
  const std::string data = argv[1];
  int repeat = 3;
  int bookSlot = 0;
  std::string node = "不", cluster = "明月";
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--book") == 0) bookSlot = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--node") == 0) node = argv[i + 1];
    if (std::strcmp(argv[i], "--cluster") == 0) cluster = argv[i + 1];
  }
  nadr::CIndex index;
  if (!index.Open(data, nadr::format::kBaseName, nadr::format::kWholeText)) {
    std::fprintf(stderr, "stats_bench: %s\n", index.LastError().message().c_str());
    return 1;
  }
  nadr::ContentsTable contents;
  if (!nadr::ReadContentsFile(data, contents)) {
    std::fprintf(stderr, "stats_bench: cannot read the contents\n");
    return 1;
  }
  const nadr::DocRange whole{0, index.GetDocCount()};
  // The book: the slot given, or the first record of level 2.
  const nadr::ContentsNodeTag* book = nullptr;
  for (int s = 1; s < contents.m_nNodeCount() && !book; ++s) {
    const nadr::ContentsNodeTag* n =
        nadr::FindNode(contents.m_pRootNode.get(), contents.m_NodeItem[static_cast<std::size_t>(s)]);
    if (n && (bookSlot ? s == bookSlot : n->level == 2)) book = n;
  }
  std::printf("median of %d; whole work (%u pages), whole text, variants on\n", repeat, whole.count);

  nadr::Collocates collocates;
  const double colMs = MedianMs(repeat, [&] {
    const Hits h = Find(index, node);
    nadr::CharKeys keys(index, true);
    nadr::CountCollocates(index, keys, whole, h.docs, h.hits, {}, {}, collocates);
  });
  Row(("collocates of " + node + " (5,5)").c_str(), colMs,
      std::to_string(collocates.hits) + " hits, " + std::to_string(collocates.rows.size()) + " rows");

  std::string svg;
  const double plotMs = MedianMs(repeat, [&] {
    const Hits h = Find(index, node);
    nadr::Dispersion plot;
    nadr::BuildDispersion(index, *contents.m_pRootNode, whole, h.query, h.docs, h.hits, {}, plot);
    svg = nadr::DispersionSvg(plot);
  });
  Row(("plot of " + node + " with its SVG").c_str(), plotMs, std::to_string(svg.size() / 1024) + " KiB of SVG");

  if (book) {
    nadr::Keyness keyness;
    const nadr::DocRange range = nadr::RangeOfNode(*book, whole.count);
    const double keyMs = MedianMs(repeat, [&] {
      nadr::CharKeys keys(index, true);
      nadr::CountKeyness(index, keys, range, whole, 1, {}, keyness);
    });
    Row(("keyness of " + nadr::Utf16ToUtf8(book->name) + " vs the rest").c_str(), keyMs,
        std::to_string(keyness.total) + " characters in the book");
  }

  nadr::FrequencyList list;
  const double freq1 = MedianMs(repeat, [&] {
    nadr::CharKeys keys(index, true);
    nadr::CountFrequencies(index, keys, whole, 1, 0, {}, list);
  });
  Row("frequency list, characters", freq1,
      std::to_string(list.total) + " characters, " + std::to_string(list.distinct) + " distinct");
  const double freq2 = MedianMs(repeat, [&] {
    nadr::CharKeys keys(index, true);
    nadr::CountFrequencies(index, keys, whole, 2, 1000, {}, list);
  });
  Row("frequency list, two characters", freq2, std::to_string(list.distinct) + " distinct");

  std::size_t scanned = 0;
  const double scan = MedianMs(1, [&] { scanned = ScanPages(index); });
  Row("  the same by reading every page", scan,
      std::to_string(scanned) + " distinct slots; the index " + std::to_string(scan / freq1).substr(0, 5) +
          "x as fast");

  // After the lists: clusters read the found pages from the mapped page
  // file, whose pages then count in the process's peak.
  std::vector<nadr::ClusterRow> clusters;
  const double cluMs = MedianMs(repeat, [&] {
    const Hits h = Find(index, cluster);
    nadr::CharKeys keys(index, true);
    nadr::CountClusters(index, keys, whole, h.docs, h.hits, {}, {}, clusters);
  });
  Row(("clusters of " + cluster + " (1,1)").c_str(), cluMs, std::to_string(clusters.size()) + " rows");

  nadr::Collocates top;
  {
    const Hits h = Find(index, cluster);
    nadr::CharKeys keys(index, true);
    nadr::CountCollocates(index, keys, whole, h.docs, h.hits, {}, {}, top);
    std::printf("top collocates of %s (5,5, by log-likelihood):", cluster.c_str());
    for (std::size_t i = 0; i < top.rows.size() && i < 10; ++i)
      std::printf(" %s %llu/%.1f", keys.Utf8Of(top.rows[i].keys).c_str(),
                  static_cast<unsigned long long>(top.rows[i].window), top.rows[i].ll);
    std::printf("\n");
  }
  return 0;
}
