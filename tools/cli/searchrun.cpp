/*
 * Turns the options of a searching command into result rows, over a library or over a single data
 * set. Both ways check the query before they open anything, open the index of the chosen scope,
 * resolve --range to a contents record and then search. The library way hands the range to the
 * search; the single one searches the whole index and narrows the rows afterwards. Failures are
 * printed where they are found, and callers just pass the status on.
 */
#include "searchrun.h"

#include <algorithm>

#include "text/codeconverter.h"

namespace nadr::cli {

void AddQueryOptions(CLI::App* sub, QueryOptions& opt) {
  sub->add_option("QUERY", opt.query,
                  "keywords separated by spaces; \"*\" a gap, \"?\" one character; \"-B\" leaves out pages "
                  "holding B; \"A-B\" hits of A not inside B; \"A NEAR/n B\" A and B within n characters")
      ->required();
  sub->add_flag("--any", opt.any, "find pages holding any keyword (default: all of them)");
  sub->add_option("--unit", opt.unit, "where all keywords must meet: page (default), volume or book")
      ->check(CLI::IsMember({"page", "volume", "book"}));
  sub->add_option("--scope", opt.scope, "whole (default), main (main text) or notes (annotations)")
      ->check(CLI::IsMember({"whole", "main", "notes"}));
  sub->add_flag("--no-variants", opt.noVariants, "do not treat variant characters as the same");
  // The option itself is kept because its count tells an absent --range from one given as 0, which
  // is refused as a bad slot.
  opt.rangeOption =
      sub->add_option("--range", opt.range, "search only the contents record in this slot (nadr-cli contents)");
}

void AddFormatOptions(CLI::App* sub, bool& json, bool& tsv) {
  auto* jsonFlag = sub->add_flag("--json", json, "print one JSON object");
  sub->add_flag("--tsv", tsv, "print tab-separated columns under a header line")->excludes(jsonFlag);
}

namespace {

// Parses and checks the query; kExitOk, or the usage status after saying why.
int ParseQueryOptions(const QueryOptions& opt, Query& query, bool& variants) {
  query = ParseQuery(Utf8ToUtf16(opt.query), opt.any ? MatchMode::kAny : MatchMode::kAll,
                     MatchUnitFromName(opt.unit).value_or(MatchUnit::kPage));
  variants = !opt.noVariants;
  if (query.check == QueryCheck::kEmpty) {
    PrintError("何かキーワードを入力して検索をして下さい。 (the query is empty)");
    return kExitUsage;
  }
  if (query.check == QueryCheck::kRefused || query.check == QueryCheck::kSyntax) {
    PrintError("the query \"" + opt.query + "\" cannot be searched: " + query.message);
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace

int OpenLibrary(const Context& ctx, int type, CLibraryIndex& library) {
  if (Status s = library.Open(ctx.dataDir, type, ctx.xorOverride); !s.ok()) {
    PrintError(std::string(kOpenFailedMessage) + " " + s.message());
    return kExitData;
  }
  for (const std::string& note : library.Notes()) PrintError("note: " + note);
  return kExitOk;
}

int RunLibraryQuery(const Context& ctx, const QueryOptions& opt, LibraryRun& run) {
  if (int status = ParseQueryOptions(opt, run.query, run.variants); status != kExitOk) return status;
  // ScopeFromName's result is used untested, which relies on the --scope check admitting just
  // three names; a name added there must be known to ScopeFromName too.
  if (int status = OpenLibrary(ctx, IndexTypeOf(*ScopeFromName(opt.scope)), run.library); status != kExitOk)
    return status;
  // Null stands for the whole work. Slots count from 1 and the entries from 0: with four entries,
  // slot 4 reads contents[3], while 0 and 5 are refused before the conversion to an index.
  const LibraryContentsEntry* range = nullptr;
  if (opt.rangeOption->count() > 0) {
    const auto& contents = run.library.Contents();
    if (opt.range < 1 || static_cast<std::size_t>(opt.range) > contents.size()) {
      PrintError("--range " + std::to_string(opt.range) + ": no contents record in that slot (the slots are 1 to " +
                 std::to_string(contents.size()) + "; see nadr-cli contents)");
      return kExitUsage;
    }
    range = &contents[static_cast<std::size_t>(opt.range) - 1];
  }
  run.rows = SearchLibrary(run.library, run.query, run.variants, range);
  return kExitOk;
}

int RunQuery(const Context& ctx, const QueryOptions& opt, SearchRun& run) {
  if (int status = ParseQueryOptions(opt, run.query, run.variants); status != kExitOk) return status;

  if (RefuseLibrary(ctx)) return kExitData;
  // The index first: a folder that holds no data set is named by the
  // message that says it cannot be opened.
  if (!OpenIndex(ctx, IndexTypeOf(*ScopeFromName(opt.scope)), *run.index)) return kExitData;
  Status contentsError;
  // When a failed read leaves contentsError ok, the message names the contents file instead of
  // ending in nothing.
  if (!ReadContentsFile(ctx.dataDir, run.contents, &contentsError)) {
    PrintError("cannot read the contents: " +
               (contentsError.ok() ? std::string(format::kContentsFileName) : contentsError.message()));
    return kExitData;
  }
  const ContentsNodeTag* rangeNode = nullptr;
  const bool whole = opt.rangeOption->count() == 0;
  if (!whole) {
    // Here the slot is the index itself, not shifted by one as in RunLibraryQuery, and 0 is
    // refused: a node count of 5 admits slots 1 to 4.
    if (opt.range < 1 || opt.range >= run.contents.m_nNodeCount()) {
      PrintError("--range " + std::to_string(opt.range) + ": no contents record in that slot (the slots are 1 to " +
                 std::to_string(run.contents.m_nNodeCount() - 1) + "; see nadr-cli contents)");
      return kExitUsage;
    }
    rangeNode = FindNode(run.contents.m_pRootNode.get(), run.contents.m_NodeItem[static_cast<std::size_t>(opt.range)]);
  }

  // Stays empty for the page unit; otherwise it comes from the contents tree, the flag choosing
  // book over volume.
  std::vector<std::uint32_t> units;
  if (run.query.unit != MatchUnit::kPage)
    units = UnitOfDocuments(*run.contents.m_pRootNode, run.query.unit == MatchUnit::kBook, run.index->GetDocCount());
  // Search is not told of the range, so with a volume or book unit the keywords may meet partly on
  // pages outside it. The range applies to the rows built below.
  const SearchResult found = Search(*run.index, run.query, run.variants, units);
  if (whole)
    run.rows = BuildResultRowRefsWhole(*run.contents.m_pRootNode, found.docs, found.hits);
  else if (rangeNode)
    run.rows = BuildResultRowRefs(*rangeNode, found.docs, found.hits);
  // A record that is not in the tree covers nothing: no rows.
  return kExitOk;
}

std::vector<std::string> SetNames(const CLibraryIndex& library, bool json) {
  std::vector<std::string> names;
  if (!library.IsLibrary()) return names;
  // Names are added in member order, so a member's number is also its index in this list.
  for (std::size_t m = 0; m < library.size(); ++m) {
    const std::string& name = library.Member(m).name;
    names.push_back(json ? JsonString(name) : name);
  }
  return names;
}

std::vector<std::uint32_t> SortedDocs(const ResultRowRefs& rows) {
  std::vector<std::uint32_t> docs;
  docs.reserve(rows.rows.size());
  for (const ResultRowRef& row : rows.rows) docs.push_back(row.doc);
  // The sort works on a copy, so the rows keep their own order. A document named by two rows stays
  // in the list twice.
  std::sort(docs.begin(), docs.end());
  return docs;
}

}  // namespace nadr::cli
