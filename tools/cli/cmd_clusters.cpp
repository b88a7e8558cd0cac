// nadr-cli clusters QUERY [--left K] [--right K] [--min N] [--top K] [--any]
//                         [--scope whole|main|notes] [--no-variants]
//                         [--range SLOT] [--json|--tsv]
// The strings that the hits of a search make with their neighbours.
#include <memory>
#include <string>

#include "statsrun.h"
#include "stats/clusters.h"

namespace nadr::cli {

namespace {

// Each initialiser is the value the command uses when its option is not given, since the parser
// writes only the options it meets. The numbers stay int here and are cast to unsigned in
// RunClusters; the checks in RegisterClusters keep negative values from getting that far.
struct ClustersOptions {
  QueryOptions query;
  int left = 1;
  int right = 1;
  int min = 1;
  int top = 0;
  bool json = false;
  bool tsv = false;
};

int RunClusters(const Context& ctx, const ClustersOptions& opt) {
  // Tested here because each option alone may be 0: the range checks look at one option at a time
  // and cannot refuse the pair. It also comes before the search, so a usage error costs no index
  // work.
  if (opt.left + opt.right == 0) {
    PrintError("--left 0 --right 0: a cluster needs a character on at least one side");
    return kExitUsage;
  }
  ClusterOptions options;
  options.left = static_cast<std::uint32_t>(opt.left);
  options.right = static_cast<std::uint32_t>(opt.right);
  options.min = static_cast<std::uint64_t>(opt.min);
  QueryStatsRun run;
  if (int status = RunQueryStats(ctx, opt.query, run); status != kExitOk) return status;
  std::vector<ClusterRow> rows;
  if (Status s =
          CountClusters(*run.stats.indexes, *run.stats.keys, run.stats.range, run.docs, run.hits, options, {}, rows);
      !s.ok()) {
    PrintError(s.message());
    return kExitData;
  }
  // The cut comes after counting and keeps the order CountClusters left; 0 means no limit. The
  // note below counts what remains, so 500 rows with --top 20 give "20 行".
  if (opt.top > 0 && rows.size() > static_cast<std::size_t>(opt.top)) rows.resize(static_cast<std::size_t>(opt.top));
  StatsTable table;
  table.columns = {"text", "freq", "pages"};
  table.numeric = {false, true, true};
  for (const ClusterRow& r : rows)
    table.rows.push_back({run.stats.keys->Utf8Of(r.keys), std::to_string(r.freq), std::to_string(r.pages)});
  table.note = std::to_string(rows.size()) + " 行";
  return PrintStatsTable(table, opt.json, opt.tsv);
}

}  // namespace

Command RegisterClusters(CLI::App& app, Context& ctx) {
  // Held by shared_ptr because the parser fills these fields after this function has returned; the
  // action's copy of the pointer keeps them alive until RunClusters reads them.
  auto opt = std::make_shared<ClustersOptions>();
  CLI::App* sub =
      app.add_subcommand("clusters", "list the strings that the hits of a search make with their neighbours");
  AddQueryOptions(sub, opt->query);
  sub->add_option("--left", opt->left, "up to K characters before the hit (0 to 10, default 1)")
      ->check(CLI::Range(0, 10));
  sub->add_option("--right", opt->right, "up to K characters after the hit (0 to 10, default 1)")
      ->check(CLI::Range(0, 10));
  sub->add_option("--min", opt->min, "leave out strings found fewer times (default 1)")->check(CLI::PositiveNumber);
  sub->add_option("--top", opt->top, "print only the first K rows")->check(CLI::NonNegativeNumber);
  AddFormatOptions(sub, opt->json, opt->tsv);
  return {sub, [&ctx, opt] { return RunClusters(ctx, *opt); }};
}

}  // namespace nadr::cli
