#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli.h"
#include "data/atomicoutput.h"
#include "data/checker.h"
#include "data/datasetbuilder.h"
#include "data/format.h"

namespace nadr::cli {

namespace {

// Progress on stderr: a rewritten line on a terminal, a line now and then
// otherwise, and nothing for builds that end within a second.
class ProgressLine {
 public:
  void operator()(std::uint32_t done, std::uint32_t total) {
    auto elapsed = std::chrono::steady_clock::now() - m_start;
    if (!m_printed && elapsed < std::chrono::seconds(1)) return;
    if (done == total ? m_finished : !m_tty && elapsed - m_lastPrint < std::chrono::seconds(5)) return;
    m_finished = done == total;
    m_lastPrint = elapsed;
    std::fprintf(stderr, "%sbuild: %u of %u pages (%d%%)%s", m_tty ? "\r" : "", done, total,
                 total ? static_cast<int>(100.0 * done / total) : 100, m_tty ? "" : "\n");
    m_printed = true;
  }
  ~ProgressLine() {
    if (m_printed && m_tty) std::fputc('\n', stderr);
  }

 private:
  bool m_tty = ::isatty(2);
  bool m_printed = false;
  bool m_finished = false;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration m_lastPrint{};
};

// Ctrl+C or a termination signal during a build removes the staging folder
// before the process ends, so nothing half-written is left beside OUT (the
// previous set was never touched). The paths are made before the build,
// since a signal handler may only unlink and rmdir.
class StagingCleanup {
 public:
  explicit StagingCleanup(const std::string& outDir) {
    const std::string folder = AtomicOutput::StagingFolderFor(outDir, static_cast<long>(::getpid()));
    if (folder.size() + 32 >= kPathSize) return;
    std::snprintf(s_folder, kPathSize, "%s", folder.c_str());
    std::size_t i = 0;
    for (std::string_view name : format::kDataSetFiles)
      std::snprintf(s_files[i++], kPathSize, "%s/%.*s", folder.c_str(), static_cast<int>(name.size()), name.data());
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  }
  ~StagingCleanup() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
  }

 private:
  static constexpr std::size_t kPathSize = 4096;
  static constexpr std::size_t kFiles = std::size(format::kDataSetFiles);
  static void OnSignal(int sig) {
    // Twice: the build may create a file between the first pass and rmdir.
    for (int pass = 0; pass < 2 && s_folder[0]; ++pass) {
      for (auto& file : s_files) ::unlink(file);
      if (::rmdir(s_folder) == 0) break;
    }
    signal(sig, SIG_DFL);
    raise(sig);
  }
  static inline char s_folder[kPathSize] = {};
  static inline char s_files[kFiles][kPathSize] = {};
};

}  // namespace

Command RegisterBuild(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand("build", "make a data set from a corpus tree");
  auto options = std::make_shared<BuildOptions>();
  sub->add_option("CORPUS", options->corpusDir, "corpus tree")->required();
  sub->add_option("OUT", options->outDir, "data set folder to write")->required();
  sub->add_option("--variants", options->variantsFile, "variant table to copy as yitizi.txt");
  return {sub, [&ctx, options] {
            if (ctx.xorOverride >= 0) options->scramble = ctx.xorOverride;
            Status s;
            {
              StagingCleanup cleanup(options->outDir);
              ProgressLine progress;
              s = BuildDataSet(*options, [&progress](std::uint32_t d, std::uint32_t t) { progress(d, t); });
            }
            if (!s.ok()) {
              PrintError(s.message());
              return s.kind() == ErrorKind::kUsage ? kExitUsage : kExitData;
            }
            return kExitOk;
          }};
}

Command RegisterCheck(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand("check", "verify the structure of the data set");
  auto* quiet = sub->add_flag("-q,--quiet")->description("print only the problems");
  return {sub, [&ctx, quiet] {
            CheckReport report = CheckDataSet(ctx.dataDir, ctx.xorOverride);
            if (quiet->count() == 0)
              for (const std::string& n : report.notes) std::cout << "ok: " << n << '\n';
            for (const Status& p : report.problems) std::cout << "problem: " << p.message() << '\n';
            std::cout << (report.problems.empty() ? "no problems found\n"
                                                   : std::to_string(report.problems.size()) + " problems found\n");
            return report.problems.empty() ? kExitOk : kExitData;
          }};
}

}  // namespace nadr::cli
