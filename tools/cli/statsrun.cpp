/*
 * Sets up what the statistics commands count in and prints their tables. OpenStatsRange opens the
 * library, builds the index set and the character keys, and settles the range; RunQueryStats runs
 * the search first, then moves its rows into the index set's document numbering and collects the
 * hits. The table printer takes finished strings and depends on none of this.
 */
#include "statsrun.h"

#include <algorithm>
#include <cstdio>

#include "text/codeconverter.h"
#include "data/search.h"

namespace nadr::cli {

void AddRangeOptions(CLI::App* sub, RangeOptions& opt) {
  sub->add_option("--scope", opt.scope, "whole (default), main (main text) or notes (annotations)")
      ->check(CLI::IsMember({"whole", "main", "notes"}));
  sub->add_flag("--no-variants", opt.noVariants, "count variant characters apart");
  opt.rangeOption =
      sub->add_option("--range", opt.range, "count only in the contents record in this slot (nadr-cli contents)");
}

int OpenStatsRange(const Context& ctx, const std::string& scope, bool variants, bool given, int slot,
                   const std::string& optionName, StatsRun& run) {
  if (int status = OpenLibrary(ctx, IndexTypeOf(*ScopeFromName(scope)), *run.library); status != kExitOk) return status;
  Status contentsError;
  // A library's table is made from the opened library, a data set's is read from its folder, so
  // the opening above has to come first.
  if (run.library->IsLibrary()) {
    contentsError = LibraryContentsTable(*run.library, run.contents);
    if (!contentsError.ok()) {
      PrintError("cannot read the contents: " + contentsError.message());
      return kExitData;
    }
  } else if (!ReadContentsFile(ctx.dataDir, run.contents, &contentsError)) {
    PrintError("cannot read the contents: " +
               (contentsError.ok() ? std::string(format::kContentsFileName) : contentsError.message()));
    return kExitData;
  }
  if (given && (slot < 1 || slot >= run.contents.m_nNodeCount())) {
    PrintError(optionName + " " + std::to_string(slot) + ": no contents record in that slot (the slots are 1 to " +
               std::to_string(run.contents.m_nNodeCount() - 1) + "; see nadr-cli contents)");
    return kExitUsage;
  }
  // The order matters: the index set is built on the open library, and the keys on the index set.
  run.indexes = std::make_unique<IndexSet>(*run.library);
  run.keys = std::make_unique<CharKeys>(*run.indexes, variants);
  run.node = run.contents.m_pRootNode.get();
  if (!given) {
    run.range = {0, run.indexes->DocCount()};
    return kExitOk;
  }
  run.node = FindNode(run.contents.m_pRootNode.get(), run.contents.m_NodeItem[static_cast<std::size_t>(slot)]);
  // A record that is not in the tree covers nothing: an empty range.
  run.range = run.node ? RangeOfNode(*run.node, run.indexes->DocCount()) : DocRange{};
  // The node falls back to the root so that callers do not get null, but the range stays empty.
  // The range, not the node, tells that nothing is covered.
  if (!run.node) run.node = run.contents.m_pRootNode.get();
  return kExitOk;
}

int RunQueryStats(const Context& ctx, const QueryOptions& opt, QueryStatsRun& run) {
  LibraryRun search;
  if (int status = RunLibraryQuery(ctx, opt, search); status != kExitOk) return status;
  run.query = search.query;
  run.variants = search.variants;
  const bool given = opt.rangeOption->count() > 0;
  if (int status = OpenStatsRange(ctx, opt.scope, run.variants, given, opt.range, "--range", run.stats);
      status != kExitOk)
    return status;
  const IndexSet& indexes = *run.stats.indexes;
  for (const LibraryRowRef& r : search.rows.rows) {
    // A row numbers its document within its member; adding the member's offset gives the number in
    // the whole set. Document 7 of a member at offset 100 becomes 107.
    const std::uint32_t doc = indexes.Members()[r.member].offset + r.row.doc;
    if (run.stats.range.Holds(doc)) run.docs.push_back(doc);
  }
  std::sort(run.docs.begin(), run.docs.end());
  // Several rows may name one document. unique drops just neighbouring duplicates, so it needs the
  // sort before it.
  run.docs.erase(std::unique(run.docs.begin(), run.docs.end()), run.docs.end());
  run.hits = FindHitsInDocuments(indexes, run.query, run.variants, run.docs);
  return kExitOk;
}

namespace {

// Columns of a terminal a text takes: CJK characters and kana take two.
std::size_t DisplayWidth(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Read r = NextUtf8(text, i);
    i += static_cast<std::size_t>(r.bytes);
    // One threshold decides: "A字" takes 1 + 2 = 3 columns, though it is four bytes long.
    width += r.codePoint >= 0x1100 ? 2 : 1;
  }
  return width;
}

}  // namespace

std::string Score(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.4f", value);
  return buf;
}

// Builds the whole output in one string and writes it once. The numeric flags and each row must
// have an entry for each column, as they are indexed without a check. JSON wins if both flags are
// set; summary appears only in JSON and note only in the padded form.
int PrintStatsTable(const StatsTable& table, bool json, bool tsv) {
  std::string out;
  const std::size_t columns = table.columns.size();
  if (json) {
    out = "{\"rows\":[";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      out += r ? ",{" : "{";
      for (std::size_t c = 0; c < columns; ++c) {
        out += (c ? ",\"" : "\"") + table.columns[c] + "\":";
        // A numeric cell goes in unquoted, so its text must already be a valid JSON number. Column
        // names are not escaped either.
        out += table.numeric[c] ? table.rows[r][c] : JsonString(table.rows[r][c]);
      }
      out += "}";
    }
    out += "]" + (table.summary.empty() ? std::string() : "," + table.summary) + "}\n";
  } else if (tsv) {
    for (std::size_t c = 0; c < columns; ++c) out += (c ? "\t" : "") + table.columns[c];
    out += "\n";
    for (const auto& row : table.rows) {
      for (std::size_t c = 0; c < columns; ++c) out += (c ? "\t" : "") + row[c];
      out += "\n";
    }
  } else {
    std::vector<std::size_t> width(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) width[c] = DisplayWidth(table.columns[c]);
    for (const auto& row : table.rows)
      for (std::size_t c = 0; c < columns; ++c) width[c] = std::max(width[c], DisplayWidth(row[c]));
    auto line = [&](const std::vector<std::string>& cells) {
      for (std::size_t c = 0; c < columns; ++c) {
        // The widths are maxima over the header and all rows, so this unsigned subtraction cannot
        // wrap. In a column of width 5, "12" gets three spaces.
        const std::string pad(width[c] - DisplayWidth(cells[c]), ' ');
        // Numbers are padded on the left, text on the right, except text in the last column, which
        // would end in trailing spaces.
        out += (c ? "  " : "") + (table.numeric[c] ? pad + cells[c] : cells[c] + (c + 1 < columns ? pad : ""));
      }
      out += "\n";
    };
    line(table.columns);
    for (const auto& row : table.rows) line(row);
    if (!table.note.empty()) out += table.note + "\n";
  }
  // The flush is part of the test because buffered output may fail only when it is written out, as
  // on a full disk.
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    PrintError("cannot write the result");
    return kExitData;
  }
  return kExitOk;
}

}  // namespace nadr::cli
