// nadr-cli collocates QUERY [--window L,R] [--n 1|2] [--min N]
//                           [--sort ll|mi|window|freq] [--top K] [--any]
//                           [--scope whole|main|notes] [--no-variants]
//                           [--range SLOT] [--json|--tsv]
// The characters (or two-character strings) near the hits of a search.
#include <memory>
#include <string>

#include "statsrun.h"
#include "stats/collocates.h"

namespace nadr::cli {

namespace {

struct CollocatesOptions {
  QueryOptions query;
  // Kept as typed and split later by ParseWindow, so a bad value gets this command's own message
  // and can be quoted in it.
  std::string window = "5,5";
  int n = 1;
  int min = 1;
  std::string sort = "ll";
  int top = 0;
  bool json = false;
  bool tsv = false;
};

// "L,R" or one number for both sides; each 0 to 100.
bool ParseWindow(const std::string& text, std::uint32_t& left, std::uint32_t& right) {
  // The digit and length tests come before std::stoul, so it cannot throw on letters, a sign, an
  // empty string or a huge number. "1000" is refused by its length, "101" by the last comparison,
  // and "007" passes as 7. In the "101" case `out` has already been written, so callers must not
  // use it after false.
  auto number = [](const std::string& s, std::uint32_t& out) {
    if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = static_cast<std::uint32_t>(std::stoul(s));
    return out <= 100;
  };
  const std::size_t comma = text.find(',');
  // Without a comma the same text is read twice: "5" gives 5 and 5.
  if (comma == std::string::npos) return number(text, left) && number(text, right);
  // Only the first comma splits. "1,2,3" leaves "2,3" for the right side, which fails on its
  // comma, and "5," fails on the empty right side.
  return number(text.substr(0, comma), left) && number(text.substr(comma + 1), right);
}

int RunCollocates(const Context& ctx, const CollocatesOptions& opt) {
  CollocateOptions options;
  // ParseWindow accepts "0" and "0,0", so the empty window is refused here, before the search is
  // run. The sum is read only if parsing succeeded, which the order of the || ensures.
  if (!ParseWindow(opt.window, options.left, options.right) || options.left + options.right == 0) {
    PrintError("--window " + opt.window +
               ": give L,R (characters on the left and on the right, each 0 to 100, not both 0) or one number");
    return kExitUsage;
  }
  options.n = static_cast<std::uint32_t>(opt.n);
  options.min = static_cast<std::uint64_t>(opt.min);
  QueryStatsRun run;
  if (int status = RunQueryStats(ctx, opt.query, run); status != kExitOk) return status;
  Collocates found;
  if (Status s =
          CountCollocates(*run.stats.indexes, *run.stats.keys, run.stats.range, run.docs, run.hits, options, {}, found);
      !s.ok()) {
    PrintError(s.message());
    return kExitData;
  }
  // Sorting has to come before the --top cut, or the cut would keep the first rows of some other
  // order. The last branch stands for "ll" alone, because the IsMember check in RegisterCollocates
  // lets no other word through.
  SortCollocates(found.rows, opt.sort == "mi"       ? CollocateSort::kMutualInformation
                             : opt.sort == "window" ? CollocateSort::kWindow
                             : opt.sort == "freq"   ? CollocateSort::kFreq
                                                    : CollocateSort::kLogLikelihood);
  if (opt.top > 0 && found.rows.size() > static_cast<std::size_t>(opt.top))
    found.rows.resize(static_cast<std::size_t>(opt.top));
  StatsTable table;
  table.columns = {"text", "window", "left", "right", "freq", "ll", "mi"};
  table.numeric = {false, true, true, true, true, true, true};
  for (const CollocateRow& r : found.rows)
    table.rows.push_back({run.stats.keys->Utf8Of(r.keys), std::to_string(r.window), std::to_string(r.left),
                          std::to_string(r.right), std::to_string(r.freq), Score(r.ll), Score(r.mi)});
  // These three totals come from the count itself and do not change with --top. They are written
  // as JSON members without braces around them.
  table.summary = "\"hits\":" + std::to_string(found.hits) + ",\"windowTotal\":" + std::to_string(found.windowTotal) +
                  ",\"rangeTotal\":" + std::to_string(found.rangeTotal);
  // The row count here is taken after the cut, unlike the hits before it. The window is printed as
  // parsed, so --window 5 shows as "5,5".
  table.note = std::to_string(found.hits) + " 件の前後 " + std::to_string(options.left) + "," +
               std::to_string(options.right) + " 字: " + std::to_string(found.rows.size()) + " 行";
  return PrintStatsTable(table, opt.json, opt.tsv);
}

}  // namespace

Command RegisterCollocates(CLI::App& app, Context& ctx) {
  // On the heap, since the parser holds references to these fields and fills them once this
  // function is over; the action shares ownership.
  auto opt = std::make_shared<CollocatesOptions>();
  CLI::App* sub = app.add_subcommand("collocates", "list the characters that stand near the hits of a search");
  AddQueryOptions(sub, opt->query);
  sub->add_option("--window", opt->window, "characters counted on the left and right, L,R (default 5,5)");
  sub->add_option("--n", opt->n, "1 (default): characters; 2: two-character strings")->check(CLI::Range(1, 2));
  sub->add_option("--min", opt->min, "leave out rows with fewer hits in the windows (default 1)")
      ->check(CLI::PositiveNumber);
  sub->add_option("--sort", opt->sort, "ll (default: log-likelihood), mi, window (hits in the windows) or freq")
      ->check(CLI::IsMember({"ll", "mi", "window", "freq"}));
  sub->add_option("--top", opt->top, "print only the first K rows")->check(CLI::NonNegativeNumber);
  AddFormatOptions(sub, opt->json, opt->tsv);
  return {sub, [&ctx, opt] { return RunCollocates(ctx, *opt); }};
}

}  // namespace nadr::cli
