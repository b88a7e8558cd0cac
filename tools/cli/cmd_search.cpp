// nadr-cli search QUERY [--any] [--scope whole|main|notes] [--no-variants]
//                       [--range SLOT] [--json]
#include <charconv>
#include <unordered_map>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli.h"
#include "data/codeconverter.h"
#include "data/contents.h"
#include "data/resultrows.h"
#include "data/search.h"
#include "query/query.h"

namespace nadr::cli {

namespace {

struct SearchOptions {
  std::string query;
  bool any = false;
  std::string scope = "whole";
  bool noVariants = false;
  int range = 0;
  CLI::Option* rangeOption = nullptr;  // not given: the whole work
  bool json = false;
};

// Writes the rows to stdout in chunks. The same few hundred category, book
// and volume names label every row, so each is converted once; a row is
// copied into the chunk with its room made once, not byte string by byte
// string.
class RowWriter {
 public:
  explicit RowWriter(bool json) : m_json(json), m_buffer(kChunk + 4096) {}

  void Row(const ResultRowRef& row) {
    const std::string& category = Name(row.category);
    const std::string& book = Name(row.book);
    const std::string& volume = Name(row.volume);
    Reserve(kRowFixed + category.size() + book.size() + volume.size());
    if (m_json) {
      if (m_rows) Put(",");
      Put("{\"doc\":");
      Number(row.doc);
      Put(",\"page\":");
      Number(row.page);
      Put(",\"hits\":");
      Number(row.hits);
      Put(",\"category\":");
      Put(category);
      Put(",\"book\":");
      Put(book);
      Put(",\"volume\":");
      Put(volume);
      Put("}");
    } else {
      Number(row.page);
      Put("\t");
      Number(row.hits);
      Put("\t");
      Put(category);
      Put("\t");
      Put(book);
      Put("\t");
      Put(volume);
      Put("\t");
      Number(row.doc);
      Put("\n");
    }
    ++m_rows;
    if (m_length >= kChunk) Flush();
  }

  void Text(std::string_view text) {
    Reserve(text.size());
    Put(text);
  }
  void Count(std::uint64_t value) {
    Reserve(24);
    Number(value);
  }

  // False when stdout could not be written.
  bool Flush() {
    m_ok = m_ok && std::fwrite(m_buffer.data(), 1, m_length, stdout) == m_length;
    m_length = 0;
    return m_ok;
  }
  bool Finish() { return Flush() && std::fflush(stdout) == 0; }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  // A row's bytes besides its names: the keys and three numbers.
  static constexpr std::size_t kRowFixed = 128;

  void Reserve(std::size_t n) {
    if (m_length + n <= m_buffer.size()) return;
    Flush();
    if (n > m_buffer.size()) m_buffer.resize(n);
  }
  void Put(std::string_view bytes) {
    std::memcpy(m_buffer.data() + m_length, bytes.data(), bytes.size());
    m_length += bytes.size();
  }
  void Number(std::uint64_t value) {
    char* begin = m_buffer.data() + m_length;
    m_length += static_cast<std::size_t>(std::to_chars(begin, begin + 24, value).ptr - begin);
  }

  const std::string& Name(const ContentsNodeTag* node) {
    // Rows sorted by page alternate between a few hundred volumes: a small
    // cache by address answers most of them before the map.
    Cached& cached = m_cache[(reinterpret_cast<std::uintptr_t>(node) >> 4) % kCacheSize];
    if (cached.node == node && cached.name) return *cached.name;
    auto it = m_names.find(node);
    if (it == m_names.end()) {
      std::string utf8 = node ? Utf16ToUtf8(node->name) : std::string();
      it = m_names.emplace(node, m_json ? JsonString(utf8) : utf8).first;
    }
    cached = {node, &it->second};
    return it->second;
  }

  struct Cached {
    const ContentsNodeTag* node = nullptr;
    const std::string* name = nullptr;
  };
  static constexpr std::size_t kCacheSize = 1024;

  bool m_json;
  bool m_ok = true;
  std::size_t m_rows = 0;
  std::vector<char> m_buffer;
  std::size_t m_length = 0;
  std::unordered_map<const ContentsNodeTag*, std::string> m_names;  // node-based: addresses stay
  std::vector<Cached> m_cache = std::vector<Cached>(kCacheSize);
};

int RunSearch(const Context& ctx, const SearchOptions& opt) {
  const Query query = ParseQuery(Utf8ToUtf16(opt.query), opt.any ? MatchMode::kAny : MatchMode::kAll);
  if (query.check == QueryCheck::kEmpty) {
    PrintError("何かキーワードを入力して検索をして下さい。 (the query is empty)");
    return kExitUsage;
  }
  if (query.check == QueryCheck::kRefused) {
    PrintError("the query \"" + opt.query +
               "\" holds no keyword that can be searched: a keyword may hold CJK characters, kana, "
               "\"*\" (a gap of up to 300 characters) and \"?\" (one character); keywords are "
               "separated by spaces. Letters, digits and other ASCII characters are refused.");
    return kExitUsage;
  }

  ContentsTable contents;
  Status contentsError;
  if (!ReadContentsFile(ctx.dataDir, contents, &contentsError)) {
    PrintError("cannot read the contents: " +
               (contentsError.ok() ? std::string(format::kContentsFileName) : contentsError.message()));
    return kExitData;
  }
  const ContentsNodeTag* rangeNode = nullptr;
  const bool whole = opt.rangeOption->count() == 0;
  if (!whole) {
    if (opt.range < 1 || opt.range >= contents.m_nNodeCount()) {
      PrintError("--range " + std::to_string(opt.range) + ": no contents record in that slot (the slots are 1 to " +
                 std::to_string(contents.m_nNodeCount() - 1) + "; see nadr-cli contents)");
      return kExitUsage;
    }
    rangeNode = FindNode(contents.m_pRootNode.get(), contents.m_NodeItem[static_cast<std::size_t>(opt.range)]);
  }

  auto index = std::make_unique<CIndex>();
  if (!OpenIndex(ctx, IndexTypeOf(*ScopeFromName(opt.scope)), *index)) return kExitData;

  const SearchResult found = Search(*index, query, !opt.noVariants);
  ResultRowRefsTag result;
  if (whole)
    result = BuildResultRowRefsWhole(*contents.m_pRootNode, found.docs, found.hits);
  else if (rangeNode)
    result = BuildResultRowRefs(*rangeNode, found.docs, found.hits);
  // A record that is not in the tree covers nothing: no rows.

  RowWriter out(opt.json);
  if (opt.json) out.Text("{\"rows\":[");
  for (const ResultRowRef& row : result.rows) out.Row(row);
  if (opt.json) {
    out.Text("],\"pages\":");
    out.Count(result.rows.size());
    out.Text(",\"hits\":");
    out.Count(result.total);
    out.Text("}\n");
  } else {
    out.Text("全部で " + std::to_string(result.rows.size()) + " 頁で、" + std::to_string(result.total) +
             " 箇所でした。\n");
  }
  if (!out.Finish()) {
    PrintError("cannot write the result");
    return kExitData;
  }
  return kExitOk;
}

}  // namespace

Command RegisterSearch(CLI::App& app, Context& ctx) {
  auto opt = std::make_shared<SearchOptions>();
  CLI::App* sub = app.add_subcommand("search", "search the data set and print the result rows");
  sub->add_option("QUERY", opt->query, "keywords separated by spaces; \"*\" a gap, \"?\" one character")
      ->required();
  sub->add_flag("--any", opt->any, "find pages holding any keyword (default: all of them)");
  sub->add_option("--scope", opt->scope, "whole (default), main (main text) or notes (annotations)")
      ->check(CLI::IsMember({"whole", "main", "notes"}));
  sub->add_flag("--no-variants", opt->noVariants, "do not treat variant characters as the same");
  opt->rangeOption = sub->add_option("--range", opt->range, "search only the contents record in this slot (nadr-cli contents)");
  sub->add_flag("--json", opt->json, "print one JSON object");
  return {sub, [&ctx, opt] { return RunSearch(ctx, *opt); }};
}

}  // namespace nadr::cli
