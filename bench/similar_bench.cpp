// Similar passages on a whole data set, in process: the time of passages of
// one length cut from random pages (median and slowest), the peak memory of
// the process, and the recall of passages with random edits at several
// edit rates (substituted, added and dropped characters, variant forms;
// pasted with punctuation strewn in): found at rank 1 at the span they were
// cut from, or only overlapping it. With --scan, the time to read every page's text once, the
// least that any search without the index costs, side by side.
//
//   similar_bench DATA --length N [--queries N] [--rates R,R,...] [--seed N] [--scan]
//
// One length per run, so that the peak memory is that length's (see
// bench/similar_bench.sh for the three lengths and the recall table).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/allocator.h"
#include "data/contents.h"
#include "data/format.h"
#include "data/index.h"
#include "data/searchedtext.h"
#include "stats/passagetext.h"
#include "stats/passagewindow.h"
#include "stats/similarpassages.h"
#include "text/codeconverter.h"

namespace {

using namespace nadr;
using Clock = std::chrono::steady_clock;

int Uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// CPU time of the process: on a machine shared with other work, wall time
// says more about the load than about the search.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A stretch of `length` counted characters from a random page on (running
// on into the next pages of its volume), or empty when the page has too few.
std::vector<WindowChar> Cut(PassageWindowReader& reader, std::uint32_t docs, std::size_t length, std::mt19937& rng) {
  std::vector<WindowChar> window;
  for (int tries = 0; tries < 1000; ++tries) {
    const auto doc = static_cast<std::uint32_t>(Uniform(rng, 0, static_cast<int>(docs) - 1));
    if (!reader.Read(doc, 0, static_cast<std::int64_t>(4 * length + 64), window) || window.size() < length) continue;
    const auto room = static_cast<int>(std::min<std::size_t>(window.size() - length, 40));
    const auto start = static_cast<std::size_t>(Uniform(rng, 0, room));
    return {window.begin() + static_cast<std::ptrdiff_t>(start),
            window.begin() + static_cast<std::ptrdiff_t>(start + length)};
  }
  return {};
}

// `edits` edits at random places: substitutions, added and dropped
// characters, variant forms (Typed strews the punctuation in).
std::vector<std::uint32_t> Edited(const std::vector<WindowChar>& source, std::size_t edits, const VariantTable& table,
                                  std::mt19937& rng) {
  std::vector<std::uint32_t> passage;
  for (const WindowChar& c : source) passage.push_back(c.c.codePoint);
  for (std::size_t k = 0; k < edits && passage.size() > kMinPassageLength; ++k) {
    const auto at = static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(passage.size()) - 1));
    const auto other = [&] {
      return source[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(source.size()) - 1))].c.codePoint + 1;
    };
    int kind = Uniform(rng, 0, 3);
    // A passage of the longest length searched takes no added character.
    if (kind == 1 && passage.size() >= kMaxPassageLength) kind = 0;
    switch (kind) {
      case 0:
        passage[at] = other();
        break;
      case 1:
        passage.insert(passage.begin() + static_cast<std::ptrdiff_t>(at), other());
        break;
      case 2:
        passage.erase(passage.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      default: {
        const int g = table.GroupOf(passage[at]);
        if (g < 0) {
          passage[at] = other();
          break;
        }
        for (std::uint32_t member : table.Groups()[static_cast<std::size_t>(g)])
          if (member != passage[at]) {
            passage[at] = member;
            break;
          }
      }
    }
  }
  return passage;
}

// The passage as a reader pastes it: punctuation, line breaks and spaces
// strewn in (about one mark in six characters), which the search must leave
// out as it leaves out the text's own.
std::string Typed(const std::vector<std::uint32_t>& passage, std::mt19937& rng) {
  static const char* const kMarks[] = {"，", "。", "、", "：", "「", "」", "\n", " ", "？"};
  std::string typed;
  for (std::uint32_t c : passage) {
    if (Uniform(rng, 0, 5) == 0) typed += kMarks[Uniform(rng, 0, 8)];
    AppendUtf8(c, typed);
  }
  return typed;
}

std::uint64_t Key(std::uint32_t doc, std::uint32_t position) { return std::uint64_t{doc} << 32 | position; }

// Whether the best score goes to a place at the source's span (exactly, or
// overlapping it). A passage printed twice has two places of the best
// score; either counts.
struct Found {
  bool exact = false;
  bool overlapping = false;
};
Found FoundAtRankOne(const SimilarResult& result, const std::vector<WindowChar>& source) {
  Found found;
  const std::uint64_t first = Key(source.front().doc, source.front().position);
  const std::uint64_t last = Key(source.back().doc, source.back().position);
  for (const SimilarPassage& p : result.passages) {
    if (p.alignmentScore != result.passages.front().alignmentScore) break;
    found.exact |= Key(p.doc, p.start) == first && Key(p.endDoc, p.end) == last;
    found.overlapping |= Key(p.doc, p.start) <= last && first <= Key(p.endDoc, p.end);
  }
  return found;
}

struct Options {
  std::string data;
  std::size_t length = 20;
  int queries = 10;
  std::vector<double> rates;
  unsigned seed = 23;
  bool scan = false;
};

bool Parse(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.data = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const bool value = i + 1 < argc;
    if (a == "--length" && value)
      o.length = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--queries" && value)
      o.queries = std::atoi(argv[++i]);
    else if (a == "--seed" && value)
      o.seed = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--scan")
      o.scan = true;
    else if (a == "--rates" && value) {
      std::stringstream list(argv[++i]);
      for (std::string r; std::getline(list, r, ',');) o.rates.push_back(std::atof(r.c_str()));
    } else
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  RetainFreedMemory();
  Options opt;
  if (!Parse(argc, argv, opt)) {
    std::fprintf(stderr, "usage: similar_bench DATA --length N [--queries N] [--rates R,R,...] [--seed N] [--scan]\n");
    return 2;
  }
  CIndex index;
  if (Status s = index.OpenFolder(opt.data, format::kBaseName, format::kWholeText); !s.ok()) {
    std::fprintf(stderr, "similar_bench: %s\n", s.message().c_str());
    return 1;
  }
  ContentsTable contents;
  if (Status s = LoadContentsFile(opt.data, contents); !s.ok()) {
    std::fprintf(stderr, "similar_bench: %s\n", s.message().c_str());
    return 1;
  }
  const VolumeRuns volumes = VolumeRuns::FromContents(*contents.m_pRootNode);
  const CharEquality equality(index.Variants());
  PassageWindowReader reader(index, Scope::kWhole, equality, volumes);
  std::mt19937 rng(opt.seed);
  const std::uint32_t docs = index.FileList().GetRecordCount();
  SimilarOptions options;
  options.volumes = &volumes;

  // Time: unedited passages.
  std::vector<double> ms, cpu;
  std::size_t exactRuns = 0;
  for (int q = 0; q < opt.queries; ++q) {
    const std::vector<WindowChar> source = Cut(reader, docs, opt.length, rng);
    if (source.empty()) break;
    const std::vector<std::uint32_t> passage = Edited(source, 0, index.Variants(), rng);
    SimilarResult result;
    const auto t0 = Clock::now();
    const double c0 = CpuMs();
    FindSimilarPassages(index, passage, options, result);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    cpu.push_back(CpuMs() - c0);
    exactRuns += FoundAtRankOne(result, source).exact;
  }
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  if (ms.empty()) {
    std::fprintf(stderr, "similar_bench: no page holds %zu characters\n", opt.length);
    return 1;
  }
  std::printf(
      "length %4zu: %2zu passages, wall median %7.1f ms, slowest %7.1f ms; cpu median %7.1f ms, most %7.1f ms; "
      "found at rank 1 %zu/%zu; peak %4.0f MiB\n",
      opt.length, ms.size(), ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2], cpu.back(), exactRuns, ms.size(),
      PeakMiB());

  // Recall per edit rate.
  for (double rate : opt.rates) {
    const auto edits = static_cast<std::size_t>(rate * static_cast<double>(opt.length) + 0.5);
    int exact = 0, overlapping = 0, total = 0;
    for (int q = 0; q < opt.queries; ++q) {
      const std::vector<WindowChar> source = Cut(reader, docs, opt.length, rng);
      if (source.empty()) break;
      const std::vector<std::uint32_t> passage =
          PassageCharacters(Typed(Edited(source, edits, index.Variants(), rng), rng));
      SimilarResult result;
      if (Status s = FindSimilarPassages(index, passage, options, result); !s.ok()) {
        std::fprintf(stderr, "similar_bench: %s\n", s.message().c_str());
        return 1;
      }
      ++total;
      const Found found = FoundAtRankOne(result, source);
      exact += found.exact;
      overlapping += found.overlapping;
    }
    std::printf("length %4zu, edit rate %4.0f%% (%3zu edits): rank 1 at the span %3d/%d, overlapping it %3d/%d\n",
                opt.length, rate * 100, edits, exact, total, overlapping, total);
  }

  if (opt.scan) {
    SearchedTextReader text;
    std::size_t chars = 0;
    const auto t0 = Clock::now();
    for (std::uint32_t doc = 0; doc < docs; ++doc)
      if (text.Read(index, doc)) chars += text.chars.size();
    const double scan = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("reading every page once (%zu characters): %.0f ms, %.0f times the median search\n", chars, scan,
                scan / ms[ms.size() / 2]);
  }
  return 0;
}
