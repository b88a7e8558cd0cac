// What the statistics commands share: the range and scope they count in,
// the hits of their query, and one printer for their tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli.h"
#include "data/contents.h"
#include "data/indexset.h"
#include "data/libraryindex.h"
#include "query/documenthits.h"
#include "searchrun.h"
#include "stats/charkeys.h"
#include "stats/statsrange.h"

namespace nadr::cli {

// --scope, --no-variants and --range for the commands without a query.
struct RangeOptions {
  std::string scope = "whole";
  bool noVariants = false;
  int range = 0;
  CLI::Option* rangeOption = nullptr;
};
void AddRangeOptions(CLI::App* sub, RangeOptions& options);

// A data set, or a library read as one: its members' documents numbered
// on through it and its contents one table in that numbering (indexset.h),
// each member a record of level 1.
struct StatsRun {
  ContentsTable contents;
  std::unique_ptr<CLibraryIndex> library = std::make_unique<CLibraryIndex>();
  std::unique_ptr<IndexSet> indexes;
  const ContentsNodeTag* node = nullptr;  // the range's node (the root: the whole work)
  DocRange range;
  std::unique_ptr<CharKeys> keys;
};

// Opens the scope's index (every member's), reads the contents and finds
// the range: the record in slot `slot`, or the whole work when `given` is
// false. Returns kExitOk or the exit status after printing why not.
int OpenStatsRange(const Context& ctx, const std::string& scope, bool variants, bool given, int slot,
                   const std::string& optionName, StatsRun& run);

// The same for a command with a query: runs the search too, and gives the
// documents it found in the range (ascending, numbered as in StatsRun) with
// their hits.
struct QueryStatsRun {
  Query query;
  bool variants = true;
  StatsRun stats;
  std::vector<std::uint32_t> docs;
  std::vector<DocumentHits> hits;
};
int RunQueryStats(const Context& ctx, const QueryOptions& options, QueryStatsRun& run);

// A table printed as the format options ask: {"rows":[{...}],...} with
// `summary` (JSON members, without braces) after the rows; tab-separated
// columns under a header; or, by default, columns padded for a terminal
// with `note` below them.
struct StatsTable {
  std::vector<std::string> columns;
  std::vector<bool> numeric;  // printed as JSON numbers, padded on the left
  std::vector<std::vector<std::string>> rows;
  std::string summary;
  std::string note;
};
int PrintStatsTable(const StatsTable& table, bool json, bool tsv);

// A score with four decimals ("12.3456"), as the tables print it.
std::string Score(double value);

}  // namespace nadr::cli
