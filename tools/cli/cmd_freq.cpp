// nadr-cli freq [--n N] [--top K] [--scope whole|main|notes] [--no-variants]
//               [--range SLOT] [--json|--tsv]
// The frequency list of a range: characters or strings of N characters.
#include <memory>
#include <string>

#include "statsrun.h"
#include "stats/frequencylist.h"

namespace nadr::cli {

namespace {

struct FreqOptions {
  // Besides the values this carries the parser's --range option, which RunFreq asks whether it was
  // given.
  RangeOptions range;
  int n = 1;
  int top = 0;
  bool json = false;
  bool tsv = false;
};

int RunFreq(const Context& ctx, const FreqOptions& opt) {
  StatsRun run;
  // Whether a range was asked for is taken from the option's count and not from its value, so no
  // slot number has to serve as "not given". The variants argument is the reverse of
  // --no-variants.
  if (int status = OpenStatsRange(ctx, opt.range.scope, !opt.range.noVariants, opt.range.rangeOption->count() > 0,
                                  opt.range.range, "--range", run);
      status != kExitOk)
    return status;
  FrequencyList list;
  // The limit is passed into the count instead of cutting the rows afterwards; 0 is passed on when
  // --top is not given.
  if (Status s = CountFrequencies(*run.indexes, *run.keys, run.range, static_cast<std::uint32_t>(opt.n),
                                  static_cast<std::size_t>(opt.top), {}, list);
      !s.ok()) {
    PrintError(s.message());
    return kExitData;
  }
  StatsTable table;
  table.columns = {"text", "freq", "pages"};
  table.numeric = {false, true, true};
  for (const FrequencyRow& r : list.rows)
    table.rows.push_back({run.keys->Utf8Of(r.keys), std::to_string(r.freq), std::to_string(r.pages)});
  // Total and distinct are taken from the list's own fields, not from the number of rows, so they
  // need not match the lines printed.
  table.summary = "\"total\":" + std::to_string(list.total) + ",\"distinct\":" + std::to_string(list.distinct);
  table.note = "全部で " + std::to_string(list.total) + " 個、" + std::to_string(list.distinct) + " 種";
  return PrintStatsTable(table, opt.json, opt.tsv);
}

}  // namespace

Command RegisterFreq(CLI::App& app, Context& ctx) {
  auto opt = std::make_shared<FreqOptions>();
  CLI::App* sub = app.add_subcommand("freq", "list the characters or strings of a range by frequency");
  sub->add_option("--n", opt->n, "characters per string, 1 (default) to 4")->check(CLI::Range(1, 4));
  sub->add_option("--top", opt->top, "print only the first K rows")->check(CLI::NonNegativeNumber);
  // Has to run before the action, since RunFreq follows the rangeOption pointer without a test.
  AddRangeOptions(sub, opt->range);
  AddFormatOptions(sub, opt->json, opt->tsv);
  return {sub, [&ctx, opt] { return RunFreq(ctx, *opt); }};
}

}  // namespace nadr::cli
