// nadr-cli plot QUERY --out FILE.svg [--any] [--scope whole|main|notes]
//                     [--no-variants] [--range SLOT]
// The dispersion plot of a search as an SVG picture.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "statsrun.h"
#include "stats/dispersion.h"
#include "stats/dispersionsvg.h"

namespace nadr::cli {

namespace {

struct PlotOptions {
  QueryOptions query;
  std::string out;
};

// Writes beside the file and renames, so that a failed write never leaves
// half a picture in place of a good one.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) {
    error = temporary + ": cannot be created";
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

int RunPlot(const Context& ctx, const PlotOptions& opt) {
  if (opt.out.size() < 4 || opt.out.compare(opt.out.size() - 4, 4, ".svg") != 0) {
    PrintError("--out " + opt.out + ": the picture is written as SVG; give a file name ending in .svg");
    return kExitUsage;
  }
  QueryStatsRun run;
  if (int status = RunQueryStats(ctx, opt.query, run); status != kExitOk) return status;
  Dispersion plot;
  if (Status s = BuildDispersion(*run.stats.indexes, *run.stats.node, run.stats.range, run.query, run.docs, run.hits,
                                 {}, plot);
      !s.ok()) {
    PrintError(s.message());
    return kExitData;
  }
  std::string error;
  if (!WriteWhole(opt.out, DispersionSvg(plot), error)) {
    PrintError(error);
    return kExitData;
  }
  return kExitOk;
}

}  // namespace

Command RegisterPlot(CLI::App& app, Context& ctx) {
  auto opt = std::make_shared<PlotOptions>();
  CLI::App* sub = app.add_subcommand("plot", "draw where the hits of a search fall along the work (SVG)");
  AddQueryOptions(sub, opt->query);
  sub->add_option("--out", opt->out, "the SVG file to write")->required();
  return {sub, [&ctx, opt] { return RunPlot(ctx, *opt); }};
}

}  // namespace nadr::cli
