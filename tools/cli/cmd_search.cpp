// nadr-cli search QUERY [--any] [--scope whole|main|notes] [--no-variants]
//                       [--range SLOT] [--json]
#include <cstdio>
#include <memory>
#include <string>

#include "cli.h"
#include "data/codeconverter.h"
#include "data/contents.h"
#include "data/resultrows.h"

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

void AppendRowText(const SearchNodeTag& row, std::string& out) {
  out += std::to_string(row.page);
  out += '\t';
  out += std::to_string(row.hits);
  out += '\t';
  out += Utf16ToUtf8(row.category);
  out += '\t';
  out += Utf16ToUtf8(row.bookName);
  out += '\t';
  out += Utf16ToUtf8(row.volume);
  out += '\t';
  out += std::to_string(row.doc);
  out += '\n';
}

void AppendRowJson(const SearchNodeTag& row, std::string& out) {
  out += "{\"doc\":";
  out += std::to_string(row.doc);
  out += ",\"page\":";
  out += std::to_string(row.page);
  out += ",\"hits\":";
  out += std::to_string(row.hits);
  out += ",\"category\":";
  out += JsonString(Utf16ToUtf8(row.category));
  out += ",\"book\":";
  out += JsonString(Utf16ToUtf8(row.bookName));
  out += ",\"volume\":";
  out += JsonString(Utf16ToUtf8(row.volume));
  out += '}';
}

int RunSearch(const Context& ctx, const SearchOptions& opt) {
  // The search panel turns full-width spaces into ordinary ones before
  // searching; so does this command.
  std::u16string query = Utf8ToUtf16(opt.query);
  for (char16_t& u : query)
    if (u == u'\u3000') u = u' ';
  if (query.empty()) {
    PrintError("何かキーワードを入力して検索をして下さい。 (the query is empty)");
    return kExitUsage;
  }
  if (CIndex::CountKeywords(query) == 0) {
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
  if (!OpenIndex(ctx, IndexTypeOfScope(ScopeValue(opt.scope)), *index)) return kExitData;

  const bool variants = !opt.noVariants;
  if (opt.any)
    index->SearchAny(query, variants);
  else
    index->SearchAll(query, variants);

  ResultRowsTag result;
  if (whole)
    result = BuildResultRowsWhole(*contents.m_pRootNode, index->m_ResultDocs, index->m_ResultHits);
  else if (rangeNode)
    result = BuildResultRows(*rangeNode, index->m_ResultDocs, index->m_ResultHits);
  // A record that is not in the tree covers nothing: no rows.

  std::string out;
  out.reserve(result.rows.size() * (opt.json ? 120 : 80) + 128);
  if (opt.json) {
    out += "{\"rows\":[";
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
      if (i) out += ',';
      AppendRowJson(result.rows[i], out);
    }
    out += "],\"pages\":";
    out += std::to_string(result.rows.size());
    out += ",\"hits\":";
    out += std::to_string(result.total);
    out += "}\n";
  } else {
    for (const SearchNodeTag& row : result.rows) AppendRowText(row, out);
    out += "全部で " + std::to_string(result.rows.size()) + " 頁で、" + std::to_string(result.total) +
           " 箇所でした。\n";
  }
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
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
