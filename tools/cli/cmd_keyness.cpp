// nadr-cli keyness --range SLOT [--against SLOT] [--n N] [--top K]
//                  [--scope whole|main|notes] [--no-variants] [--json|--tsv]
// The characters or strings that set one range apart from another (by
// default the rest of the work).
#include <memory>
#include <string>

#include "statsrun.h"
#include "stats/keyness.h"

namespace nadr::cli {

namespace {

struct KeynessOptions {
  RangeOptions range;
  int against = 0;
  // Null until RegisterKeyness adds the option; RunKeyness uses it without a test.
  CLI::Option* againstOption = nullptr;
  int n = 1;
  int top = 0;
  bool json = false;
  bool tsv = false;
};

int RunKeyness(const Context& ctx, const KeynessOptions& opt) {
  const bool variants = !opt.range.noVariants;
  // Both ranges are opened with the same scope and variants setting, so that their counts can be
  // compared.
  StatsRun studied, reference;
  // The "given" argument is simply true, because RegisterKeyness makes --range required.
  if (int status = OpenStatsRange(ctx, opt.range.scope, variants, true, opt.range.range, "--range", studied);
      status != kExitOk)
    return status;
  // Without --against this passes false, which opens the whole work as the reference.
  if (int status = OpenStatsRange(ctx, opt.range.scope, variants, opt.againstOption->count() > 0, opt.against,
                                  "--against", reference);
      status != kExitOk)
    return status;
  Keyness found;
  // Only the range is taken from the reference run; indexes and keys come from the studied one.
  // This holds because both runs were opened from the same context.
  if (Status s = CountKeyness(*studied.indexes, *studied.keys, studied.range, reference.range,
                              static_cast<std::uint32_t>(opt.n), {}, found);
      !s.ok()) {
    PrintError(s.message());
    // The count itself can refuse the request as wrong usage, so that kind gets the usage exit
    // code and not the data one.
    return s.kind() == ErrorKind::kUsage ? kExitUsage : kExitData;
  }
  // Cuts the rows only; the two totals in the summary and the note stay those of the full ranges.
  if (opt.top > 0 && found.rows.size() > static_cast<std::size_t>(opt.top))
    found.rows.resize(static_cast<std::size_t>(opt.top));
  StatsTable table;
  table.columns = {"text", "freq", "reference", "ll"};
  table.numeric = {false, true, true, true};
  for (const KeynessRow& r : found.rows)
    table.rows.push_back(
        {studied.keys->Utf8Of(r.keys), std::to_string(r.freq), std::to_string(r.reference), Score(r.ll)});
  table.summary =
      "\"total\":" + std::to_string(found.total) + ",\"referenceTotal\":" + std::to_string(found.referenceTotal);
  table.note = "対象 " + std::to_string(found.total) + " 個、参照 " + std::to_string(found.referenceTotal) + " 個";
  return PrintStatsTable(table, opt.json, opt.tsv);
}

}  // namespace

Command RegisterKeyness(CLI::App& app, Context& ctx) {
  auto opt = std::make_shared<KeynessOptions>();
  CLI::App* sub =
      app.add_subcommand("keyness", "list what sets one range apart from another, by signed log-likelihood");
  sub->add_option("--n", opt->n, "characters per string, 1 (default) to 4")->check(CLI::Range(1, 4));
  sub->add_option("--top", opt->top, "print only the first K rows")->check(CLI::NonNegativeNumber);
  AddRangeOptions(sub, opt->range);
  // The shared range options leave --range optional, as freq needs it. This must follow
  // AddRangeOptions, which sets the pointer.
  opt->range.rangeOption->required();
  // The returned option is stored so that RunKeyness can tell "--against 0" from no --against, as
  // both leave 0 in the value.
  opt->againstOption = sub->add_option("--against", opt->against,
                                       "the reference: the contents record in this slot (default: the whole work); "
                                       "the studied range's pages are left out of it");
  AddFormatOptions(sub, opt->json, opt->tsv);
  return {sub, [&ctx, opt] { return RunKeyness(ctx, *opt); }};
}

}  // namespace nadr::cli
