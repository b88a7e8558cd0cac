// Times a fixed query set on a data set three ways, side by side in one run:
// through the index, through a brute-force scan of the searched-cell texts
// held decoded in memory (the floor any scan can reach), and through SQLite
// FTS5 with the trigram tokenizer over the same texts (LIKE/GLOB where the
// trigrams cannot serve a query, which FTS5 then answers by scanning).
// Optionally also end to end: nadr-cli search --json against ripgrep over
// the same texts held one page a line.
//
//   search_bench DATA [--repeat N] [--cli PATH/nadr-cli] [--rg | --rg-pages FILE]
//
// Prints, per query and variant setting, the documents each way found, the
// times in milliseconds and the ratios, then the peak resident memory.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/allocator.h"
#include "text/codeconverter.h"
#include "data/format.h"
#include "data/index.h"
#include "data/search.h"
#include "page/indexedtext.h"

extern char** environ;

namespace {

using nadr::CIndex;
using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Median time of `runs` calls of `f`.
double Time(int runs, const std::function<void()>& f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    f();
    t.push_back(Millis(Clock::now() - start));
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// The median of `values`; -1 for none.
double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct BenchQuery {
  std::string text;  // UTF-8, keywords separated by spaces
  bool any = false;
  std::string what;
};

// ---------------------------------------------------------------------------
// The brute-force scan: the keyword rules applied at every position.

struct ScanKeyword {
  struct Char {
    std::vector<std::uint32_t> alternatives;
    std::uint32_t offset;
  };
  struct Part {
    std::vector<Char> chars;
    std::uint32_t questionsBefore = 0;
  };
  std::vector<Part> parts;
};

ScanKeyword CompileScanKeyword(const std::u16string& keyword, const nadr::VariantTable& variants, bool useVariants) {
  ScanKeyword k;
  std::vector<std::vector<std::uint32_t>> raw(1);
  for (std::size_t i = 0; i < keyword.size();) {
    nadr::CodePointRead r = nadr::NextCodePoint(keyword, i);
    i += static_cast<std::size_t>(r.units);
    if (r.codePoint == '*')
      raw.emplace_back();
    else if (r.codePoint == '?' || r.codePoint == 0xFF1F)
      raw.back().push_back('?');
    else if (nadr::SlotOfCodePoint(r.codePoint) >= 0)
      raw.back().push_back(r.codePoint);
  }
  std::uint32_t pending = 0;
  for (const auto& part : raw) {
    ScanKeyword::Part p;
    std::uint32_t place = 0, leading = 0;
    bool seen = false;
    for (std::uint32_t c : part) {
      if (c == '?') {
        if (seen)
          ++place;
        else
          ++leading;
        continue;
      }
      if (!seen) seen = true;
      ScanKeyword::Char ch{{c}, place++};
      int slot = 0;
      if (useVariants && variants.FindVariantSlot(c, slot))
        ch.alternatives = variants.Groups()[static_cast<std::size_t>(slot) - nadr::format::kVariantSlotBase];
      p.chars.push_back(std::move(ch));
    }
    if (!seen) {
      pending += leading;
      continue;
    }
    p.questionsBefore = pending + leading;
    pending = place - (p.chars.back().offset + 1);
    k.parts.push_back(std::move(p));
  }
  return k;
}

bool Is(const ScanKeyword::Char& ch, std::uint32_t c) {
  for (std::uint32_t a : ch.alternatives)
    if (a == c) return true;
  return false;
}

bool PartAt(const ScanKeyword::Part& part, const std::u32string& text, std::size_t s) {
  if (s + part.chars.back().offset >= text.size()) return false;
  for (const auto& ch : part.chars)
    if (!Is(ch, text[s + ch.offset])) return false;
  return true;
}

// Whether parts i, i + 1, ... can follow a part that ended at `lastEnd`.
bool Follows(const ScanKeyword& k, std::size_t i, std::size_t lastEnd, const std::u32string& text) {
  if (i == k.parts.size()) return true;
  const auto& p = k.parts[i];
  const std::size_t from = lastEnd + 1 + p.questionsBefore;
  for (std::size_t b = from; b <= from + 300 && b < text.size(); ++b)
    if (PartAt(p, text, b) && Follows(k, i + 1, b + p.chars.back().offset, text)) return true;
  return false;
}

// Hits of a keyword in one text: every place of the first part that the
// others can follow within their gaps (for one or two parts these are the
// index's hits; for more parts only presence is compared).
std::uint32_t ScanCount(const ScanKeyword& k, const std::u32string& text) {
  if (k.parts.empty()) return 0;
  const auto& p0 = k.parts[0];
  std::uint32_t hits = 0;
  for (std::size_t s = 0; s < text.size(); ++s)
    if (PartAt(p0, text, s) && Follows(k, 1, s + p0.chars.back().offset, text)) ++hits;
  return hits;
}

struct Outcome {
  std::size_t docs = 0;
  std::uint64_t hits = 0;
};

Outcome ScanSearch(const std::vector<std::u32string>& texts, const std::vector<ScanKeyword>& keywords, bool any) {
  Outcome o;
  for (const std::u32string& text : texts) {
    std::uint64_t sum = 0;
    bool all = true, some = false;
    for (const ScanKeyword& k : keywords) {
      std::uint32_t h = ScanCount(k, text);
      sum += h;
      all = all && h > 0;
      some = some || h > 0;
      if (!any && !all) break;
    }
    if (any ? some : all) {
      ++o.docs;
      o.hits += sum;
    }
  }
  return o;
}

// ---------------------------------------------------------------------------
// SQLite FTS5 trigram.

std::vector<std::string> SplitKeywords(const std::string& q) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < q.size()) {
    std::size_t j = q.find(' ', i);
    if (j == std::string::npos) j = q.size();
    if (j > i) out.push_back(q.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// One keyword as an SQL condition on t.body; `indexed` tells whether the
// trigram index can serve it (a run of at least three literal characters).
std::string FtsCondition(const std::string& keyword, const nadr::VariantTable& variants, bool useVariants,
                         bool& indexed) {
  std::u16string k = nadr::Utf8ToUtf16(keyword);
  std::string glob;
  int run = 0, longest = 0;
  bool classes = false, wild = false;
  for (std::size_t i = 0; i < k.size();) {
    nadr::CodePointRead r = nadr::NextCodePoint(k, i);
    i += static_cast<std::size_t>(r.units);
    if (r.codePoint == '*') {
      glob += '*';
      run = 0;
      wild = true;
      continue;
    }
    if (r.codePoint == '?' || r.codePoint == 0xFF1F) {
      glob += '?';
      run = 0;
      wild = true;
      continue;
    }
    int slot = 0;
    if (useVariants && variants.FindVariantSlot(r.codePoint, slot)) {
      glob += '[';
      for (std::uint32_t c : variants.Groups()[static_cast<std::size_t>(slot) - nadr::format::kVariantSlotBase])
        nadr::AppendUtf8(c, glob);
      glob += ']';
      classes = true;
      run = 0;
      continue;
    }
    nadr::AppendUtf8(r.codePoint, glob);
    longest = std::max(longest, ++run);
  }
  indexed = longest >= 3;
  if (indexed && !classes && !wild) return "t MATCH '\"" + glob + "\"'";
  // "+body" keeps FTS5 from answering a pattern it cannot index (it then
  // returns nothing in this SQLite); the scan is what it would do anyway.
  return std::string(indexed ? "body" : "+body") + " GLOB '*" + glob + "*'";
}

struct Fts {
  sqlite3* db = nullptr;
  ~Fts() {
    if (db) sqlite3_close(db);
  }
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s\n  in %s\n", err ? err : "?", sql.c_str());
      std::exit(1);
    }
  }
  std::size_t Count(const std::string& where) {
    sqlite3_stmt* st = nullptr;
    std::string sql = "SELECT count(*) FROM t WHERE " + where;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s\n  in %s\n", sqlite3_errmsg(db), sql.c_str());
      std::exit(1);
    }
    std::size_t n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = static_cast<std::size_t>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return n;
  }
};

// ---------------------------------------------------------------------------
// End to end: a child process with its output thrown away.

int Run(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The ripgrep pattern of one keyword: "?" any one character, "*" up to 300.
std::string RgPattern(const std::string& keyword, const nadr::VariantTable& variants, bool useVariants) {
  std::u16string k = nadr::Utf8ToUtf16(keyword);
  std::string re;
  for (std::size_t i = 0; i < k.size();) {
    nadr::CodePointRead r = nadr::NextCodePoint(k, i);
    i += static_cast<std::size_t>(r.units);
    int slot = 0;
    if (r.codePoint == '*') {
      re += ".{0,300}";
    } else if (r.codePoint == '?' || r.codePoint == 0xFF1F) {
      re += '.';
    } else if (useVariants && variants.FindVariantSlot(r.codePoint, slot)) {
      re += '[';
      for (std::uint32_t c : variants.Groups()[static_cast<std::size_t>(slot) - nadr::format::kVariantSlotBase])
        nadr::AppendUtf8(c, re);
      re += ']';
    } else {
      nadr::AppendUtf8(r.codePoint, re);
    }
  }
  return re;
}

// A character of the CJK block that stands in 2 to 5 documents.
std::string FindRareCharacter(const CIndex& index) {
  for (std::uint32_t c = 0x4E00; c <= 0x9FFF; ++c) {
    const int slot = nadr::SlotOfCodePoint(c);
    if (!index.HasPostings(slot)) continue;
    nadr::PostingCursor cur = index.StartCursor(static_cast<std::uint32_t>(slot));
    int docs = 0;
    for (;;) {
      index.ReadDocEntry(cur);
      ++docs;
      if (CIndex::AtLastDoc(cur) || docs > 5) break;
      index.SkipPositions(cur);
    }
    if (docs >= 2 && docs <= 5) {
      std::string s;
      nadr::AppendUtf8(c, s);
      return s;
    }
  }
  return "鶴";
}

}  // namespace

int main(int argc, char** argv) {
  nadr::RetainFreedMemory();  // as the reader and nadr-cli do
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: search_bench DATA [--repeat N] [--cli PATH] [--rg | --rg-pages FILE] [--index-only]\n");
    return 2;
  }
  const std::string data = argv[1];
  int repeat = 5;
  std::string cli;
  bool rg = false;
  std::string rgPages;     // where to keep ripgrep's input, to time it again alone
  bool indexOnly = false;  // the index column alone, without the scan and FTS5
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--repeat" && i + 1 < argc)
      repeat = std::max(1, std::atoi(argv[++i]));
    else if (a == "--cli" && i + 1 < argc)
      cli = argv[++i];
    else if (a == "--rg")
      rg = true;
    else if (a == "--rg-pages" && i + 1 < argc)
      rg = true, rgPages = argv[++i];
    else if (a == "--index-only")
      indexOnly = true;
  }

  CIndex index;
  auto openStart = Clock::now();
  if (!index.Open(data, nadr::format::kBaseName, nadr::format::kWholeText)) {
    std::fprintf(stderr, "search_bench: %s\n", index.LastError().message().c_str());
    return 1;
  }
  const double openMs = Millis(Clock::now() - openStart);
  const nadr::VariantTable& variants = index.Variants();
  const std::string rare = FindRareCharacter(index);

  const std::vector<BenchQuery> queries = {
      {"不", false, "common"},        {"之", false, "common"},        {"鶴", false, "rarer"},
      {rare, false, "2-5 docs"},      {"明月", false, "phrase"},      {"春風", false, "phrase"},
      {"白日依山", false, "4 chars"}, {"明?光", false, "?"},          {"春*秋", false, "*"},
      {"明月 春風", false, "and"},    {"明月 春風", true, "or"},      {"春*花*秋", false, "3 parts"},
      {"山*水*雲", false, "3 parts"}, {"不*之*人", false, "3 parts"}, {"風*花*雪*月", false, "4 parts"},
  };

  struct Row {
    BenchQuery q;
    bool variants;
    Outcome idx, scan;
    std::size_t ftsDocs = 0;
    bool ftsIndexed = false;
    double tIdx = 0, tScan = 0, tFts = 0, tCli = -1, tRg = -1, rgRatio = -1;
  };
  std::vector<Row> rows;
  for (bool v : {true, false})
    for (const BenchQuery& q : queries) rows.push_back({q, v, {}, {}, 0, false, 0, 0, 0, -1, -1, -1});

  // 1. The index.
  double setIdx[2] = {0, 0};
  for (Row& r : rows) {
    const nadr::Query query =
        nadr::ParseQuery(nadr::Utf8ToUtf16(r.q.text), r.q.any ? nadr::MatchMode::kAny : nadr::MatchMode::kAll);
    nadr::SearchResult found;
    r.tIdx = Time(repeat, [&] { found = nadr::Search(index, query, r.variants); });
    r.idx.docs = found.size();
    r.idx.hits = found.TotalHits();
    setIdx[r.variants ? 1 : 0] += r.tIdx;
  }
  const long peakIndex = PeakKilobytes();
  if (indexOnly) {
    for (const Row& r : rows)
      std::printf("%-12s %-4s %8zu %10llu %9.3f ms\n", r.q.text.c_str(), r.variants ? "on" : "off", r.idx.docs,
                  static_cast<unsigned long long>(r.idx.hits), r.tIdx);
    std::printf("whole set through the index: %.2f ms with variants, %.2f ms without\n", setIdx[1], setIdx[0]);
    return 0;
  }

  // 2. The decoded texts and the brute-force scan.
  auto loadStart = Clock::now();
  std::vector<std::u32string> texts;
  std::vector<std::string> utf8;
  {
    const nadr::CFileList& files = index.FileList();
    std::string page, name;
    std::vector<nadr::IndexedChar> chars;
    for (std::uint32_t d = 0; d < files.GetRecordCount(); ++d) {
      std::uint32_t end = 0, length = 0;
      if (!files.ReadRecord(d, name, end, length) || !files.ReadText(d, page)) return 1;
      chars.clear();
      nadr::ExtractIndexedText(page, nadr::CFileList::PageNumber(name).value, chars);
      std::u32string t;
      std::string u;
      for (const nadr::IndexedChar& c : chars) {
        t += static_cast<char32_t>(c.codePoint);
        nadr::AppendUtf8(c.codePoint, u);
      }
      texts.push_back(std::move(t));
      utf8.push_back(std::move(u));
    }
  }
  const double loadMs = Millis(Clock::now() - loadStart);
  std::uint64_t characters = 0;
  for (const auto& t : texts) characters += t.size();

  for (Row& r : rows) {
    std::vector<ScanKeyword> ks;
    for (const std::string& k : SplitKeywords(r.q.text))
      ks.push_back(CompileScanKeyword(nadr::Utf8ToUtf16(k), variants, r.variants));
    r.tScan = Time(std::min(repeat, 3), [&] { r.scan = ScanSearch(texts, ks, r.q.any); });
  }

  // 3. FTS5 trigram over the same texts.
  Fts fts;
  sqlite3_open(":memory:", &fts.db);
  auto ftsStart = Clock::now();
  fts.Exec("CREATE VIRTUAL TABLE t USING fts5(body, tokenize='trigram')");
  fts.Exec("BEGIN");
  {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(fts.db, "INSERT INTO t(rowid, body) VALUES(?, ?)", -1, &st, nullptr);
    for (std::size_t d = 0; d < utf8.size(); ++d) {
      sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(d));
      sqlite3_bind_text(st, 2, utf8[d].c_str(), static_cast<int>(utf8[d].size()), SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  fts.Exec("COMMIT");
  const double ftsBuildMs = Millis(Clock::now() - ftsStart);
  for (Row& r : rows) {
    std::string where;
    bool allIndexed = true;
    for (const std::string& k : SplitKeywords(r.q.text)) {
      bool indexed = false;
      std::string c = FtsCondition(k, variants, r.variants, indexed);
      allIndexed = allIndexed && indexed;
      if (!where.empty()) where += r.q.any ? " OR " : " AND ";
      where += "rowid IN (SELECT rowid FROM t WHERE " + c + ")";
    }
    r.ftsIndexed = allIndexed;
    r.tFts = Time(std::min(repeat, 3), [&] { r.ftsDocs = fts.Count(where); });
  }

  // 4. End to end, when asked.
  std::string rgFile;
  if (rg) {
    rgFile =
        !rgPages.empty()
            ? rgPages
            : (std::filesystem::temp_directory_path() / ("search_bench_pages_" + std::to_string(getpid()) + ".txt"))
                  .string();
    std::ofstream out(rgFile, std::ios::binary);
    for (const std::string& u : utf8) out << u << '\n';
  }
  // The two commands run in turn, so that both see the machine in the same
  // state; the ratio is the median of the pairs' ratios.
  for (Row& r : rows) {
    std::vector<std::string> cliArgs, rgArgs;
    if (!cli.empty()) {
      cliArgs = {cli, "--data", data, "search", r.q.text, "--json"};
      if (r.q.any) cliArgs.push_back("--any");
      if (!r.variants) cliArgs.push_back("--no-variants");
    }
    std::vector<std::string> ks = SplitKeywords(r.q.text);
    if (rg && (ks.size() == 1 || r.q.any)) {
      rgArgs = {"rg", "--no-filename", "--no-line-number"};
      for (const std::string& k : ks) {
        rgArgs.push_back("-e");
        rgArgs.push_back(RgPattern(k, variants, r.variants));
      }
      rgArgs.push_back(rgFile);
    }
    std::vector<double> tCli, tRg, ratios;
    for (int i = 0; i < repeat; ++i) {
      double a = -1, b = -1;
      if (!cliArgs.empty()) tCli.push_back(a = Time(1, [&] { Run(cliArgs); }));
      if (!rgArgs.empty()) tRg.push_back(b = Time(1, [&] { Run(rgArgs); }));
      if (a > 0 && b > 0) ratios.push_back(b / a);
    }
    r.tCli = Median(tCli);
    r.tRg = Median(tRg);
    r.rgRatio = Median(ratios);
  }
  if (!rgFile.empty() && rgPages.empty()) std::filesystem::remove(rgFile);

  std::printf("data set %s: %zu documents, %llu indexed characters, %zu variant groups\n", data.c_str(), texts.size(),
              static_cast<unsigned long long>(characters), variants.Groups().size());
  std::printf("open index %.1f ms; decode texts %.1f ms; build FTS5 %.1f ms; rare character %s\n", openMs, loadMs,
              ftsBuildMs, rare.c_str());
  std::printf("times: median of %d (index), of %d (scan, FTS5)\n\n", repeat, std::min(repeat, 3));
  std::printf("%-12s %-9s %-4s %7s %7s %7s %9s %-5s %9s %9s %9s %8s %8s %-5s", "query", "what", "var", "docs", "scan",
              "fts", "hits", "same", "idx ms", "scan ms", "fts ms", "scan/idx", "fts/idx", "fts");
  if (!cli.empty() || rg) std::printf(" %9s %9s %7s", "cli ms", "rg ms", "rg/cli");
  std::printf("\n");
  for (const Row& r : rows) {
    std::string q = r.q.text;
    // Pad by display columns: a CJK character takes two.
    int width = 0;
    for (std::size_t i = 0; i < q.size();) {
      nadr::Utf8Read u = nadr::NextUtf8(q, i);
      i += static_cast<std::size_t>(u.bytes);
      width += u.codePoint >= 0x1100 ? 2 : 1;
    }
    // "same": the index and the scan found the same documents and hits.
    const bool same = r.idx.docs == r.scan.docs && r.idx.hits == r.scan.hits;
    std::printf("%s%*s %-9s %-4s %7zu %7zu %7zu %9llu %-5s %9.3f %9.2f %9.2f %8.1f %8.1f %-5s", q.c_str(),
                std::max(0, 12 - width), "", r.q.what.c_str(), r.variants ? "on" : "off", r.idx.docs, r.scan.docs,
                r.ftsDocs, static_cast<unsigned long long>(r.idx.hits), same ? "yes" : "NO", r.tIdx, r.tScan, r.tFts,
                r.tScan / std::max(r.tIdx, 1e-6), r.tFts / std::max(r.tIdx, 1e-6), r.ftsIndexed ? "index" : "scan");
    if (!cli.empty() || rg) {
      std::printf(" %9.2f %9.2f", r.tCli, r.tRg);
      if (r.rgRatio > 0) std::printf(" %7.2f", r.rgRatio);
    }
    std::printf("\n");
  }
  std::printf("\nwhole set through the index: %.2f ms with variants, %.2f ms without\n", setIdx[1], setIdx[0]);
  std::printf("peak resident memory: %ld KB after the index queries, %ld KB at the end (texts and FTS5 added)\n",
              peakIndex, PeakKilobytes());
  std::printf(
      "FTS5 finds documents only (no hits); its '*' has no 300-character bound. ripgrep cannot\n"
      "\"and\" two keywords in one run (-1 there). cli: nadr-cli search --json as a whole process;\n"
      "cli and rg run in turn, rg/cli the median of the pairs.\n");
  return 0;
}
