/*
 * Registers the `build` and `check` subcommands and supplies BuildCorpus, the step behind `build`.
 * Registration only stores options and a callback; the work starts when the callback runs after
 * parsing, and its return value is the exit status. Data set or library is settled per call: a
 * build learns it from the member list in the builder's report, a check by asking about the folder
 * first.
 */
#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli.h"
#include "progressline.h"
#include "stagingcleanup.h"
#include "data/atomicoutput.h"
#include "data/checker.h"
#include "data/datasetbuilder.h"
#include "data/format.h"
#include "data/librarybuilder.h"
#include "data/librarycheck.h"

namespace nadr::cli {

int BuildCorpus(const BuildOptions& options, const std::string& corpusDir, bool* library) {
  LibraryBuildReport report;
  Status s;
  {
    // The enclosing block ends the progress line's life before an error or the summary below is
    // printed.
    ProgressLine progress("build", "pages");
    s = BuildLibrary(
        options, report, [&progress](std::uint32_t d, std::uint32_t t) { progress(d, t); },
        [&progress](std::size_t i, std::size_t count, const LibraryMember& member) {
          progress.Restart();
          std::cerr << "building member " << i + 1 << "/" << count << ", " << member.name << ", into " << member.folder
                    << '\n';
        });
  }
  if (!s.ok()) {
    PrintError(s.message());
    // A usage error from the builder gives 2, every other kind 1.
    return s.kind() == ErrorKind::kUsage ? kExitUsage : kExitData;
  }
  // Written only on success: after a failure the caller's variable keeps its old value. An empty
  // member list means one plain data set.
  if (library) *library = !report.members.empty();
  if (!report.members.empty())
    std::cout << corpusDir << " holds " << report.records << " contents records, more than the "
              << format::kMaxContentsRecords << " of one data set: built a library of " << report.members.size()
              << " data sets in " << options.outDir << '\n';
  return kExitOk;
}

Command RegisterBuild(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand("build",
                                 "make a data set from a corpus tree; a tree past the 9999 contents records of one "
                                 "data set makes a library of them (a member per top folder, cut by class and into "
                                 "runs of texts where one does not fit)");
  // Shared with the callback because CLI11 fills these fields while parsing, after this function
  // has returned.
  auto options = std::make_shared<BuildOptions>();
  sub->add_option("CORPUS", options->corpusDir, "corpus tree")->required();
  sub->add_option("OUT", options->outDir, "data set folder to write")->required();
  sub->add_option("--variants", options->variantsFile, "variant table to copy as yitizi.txt");
  return {sub, [&ctx, options] {
            // 0 is a real override; only a negative value, the default -1, leaves the builder's
            // own setting in place.
            if (ctx.xorOverride >= 0) options->scramble = ctx.xorOverride;
            StagingCleanup cleanup(options->outDir);
            return BuildCorpus(*options, options->corpusDir);
          }};
}

Command RegisterCheck(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand("check", "verify the structure of the data set, or of a library and every member");
  auto* quiet = sub->add_flag("-q,--quiet")->description("print only the problems");
  return {sub, [&ctx, quiet] {
            CheckReport report = CLibrary::IsLibrary(ctx.dataDir) ? CheckLibrary(ctx.dataDir, ctx.xorOverride)
                                                                  : CheckDataSet(ctx.dataDir, ctx.xorOverride);
            // Quiet drops the "ok" lines only; the problems and the closing summary are still
            // printed.
            if (quiet->count() == 0)
              for (const std::string& n : report.notes) std::cout << "ok: " << n << '\n';
            for (const Status& p : report.problems) std::cout << "problem: " << p.message() << '\n';
            std::cout << (report.problems.empty() ? "no problems found\n"
                                                  : std::to_string(report.problems.size()) + " problems found\n");
            return report.problems.empty() ? kExitOk : kExitData;
          }};
}

}  // namespace nadr::cli
