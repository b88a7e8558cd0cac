/*
 * Turns source texts into a corpus tree and, on request, builds a data set from that tree straight
 * away. RegisterImport sets up two subcommands, one for Kanseki Repository texts and one for
 * plain-text folders, each with its own importer options and BuildAfter. The chosen importer fills
 * an ImportSummary and returns a Status, and both paths then meet in Finish. Finish reports
 * warnings and refusals, stops if the import failed, prints the summary, and runs the build only
 * if --build named a folder.
 */
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli.h"
#include "stagingcleanup.h"
#include "progressline.h"
#include "data/datasetbuilder.h"
#include "import/kanripoimporter.h"
#include "import/textimporter.h"

namespace nadr::cli {

namespace {

constexpr std::size_t kWarningsShown = 50;
constexpr std::size_t kCodesShown = 20;

// Caps the list so that a large import does not flood the terminal: 60 warnings give 50 lines and
// then "10 more warnings". PrintSummary still gives the full number.
void PrintWarnings(const import::ImportSummary& summary) {
  for (std::size_t i = 0; i < summary.warnings.size() && i < kWarningsShown; ++i)
    PrintError("warning: " + summary.warnings[i]);
  if (summary.warnings.size() > kWarningsShown)
    PrintError("warning: " + std::to_string(summary.warnings.size() - kWarningsShown) + " more warnings");
}

// Not capped, unlike the warnings: every refusal names something that is absent from the corpus,
// and the summary refers back to this list.
void PrintRefused(const import::ImportSummary& summary) {
  for (const std::string& refusal : summary.refused) PrintError("refused: " + refusal);
}

void PrintSummary(const import::ImportSummary& summary, const std::string& out) {
  std::cout << "imported " << summary.texts << " texts: " << summary.volumes << " volumes, " << summary.pages
            << " pages, " << summary.characters << " characters into " << out << '\n';
  if (!summary.refused.empty())
    std::cout << summary.refused.size() << " sources or files refused and left out (listed above)\n";
  if (summary.missingCharacters > 0) {
    const std::size_t standIns = summary.missingCharacters - summary.missingAsUnicode;
    std::cout << summary.missingCharacters << " codes for characters that Unicode lacks ("
              << summary.missingCharacterCodes.size() << " distinct): " << summary.missingAsUnicode
              << " written as the code table's Unicode character, " << standIns << " as a missing character ("
              << summary.missingAsImage << " shown by the table's image, " << standIns - summary.missingAsImage
              << " as 〓):";
    std::size_t shown = 0;
    for (const std::string& code : summary.missingCharacterCodes) {
      // The test uses the count before the increment, so 20 codes are printed and a 21st becomes "
      // ...". Exactly 20 codes end without dots.
      if (shown++ == kCodesShown) {
        std::cout << " ...";
        break;
      }
      std::cout << ' ' << code;
    }
    std::cout << '\n';
  }
  if (summary.glyphDescriptions > 0)
    std::cout << summary.glyphDescriptions << " glyph descriptions such as [口*(隹/乃)], each one missing character\n";
  if (!summary.warnings.empty()) std::cout << summary.warnings.size() << " warnings\n";
}

// Shared by both importers: the optional build that follows the import.
struct BuildAfter {
  std::string dataDir;
  std::string variantsFile;
};

void AddBuildOptions(CLI::App* sub, BuildAfter& build) {
  sub->add_option("--build", build.dataDir, "then build the data set into DATA (as nadr-cli build CORPUS DATA)");
  // needs looks --build up by name among the options already added, so --build must be added
  // before this line.
  sub->add_option("--variants", build.variantsFile, "variant table for --build")->needs("--build");
}

// Common end of both importers; it returns the exit code of the whole command. Warnings and
// refusals are printed before the status is looked at, because they can help to explain a failure.
int Finish(const Status& status, const import::ImportSummary& summary, const std::string& corpus,
           const BuildAfter& build, const Context& ctx) {
  PrintWarnings(summary);
  PrintRefused(summary);
  if (!status.ok()) {
    PrintError(status.message());
    PrintError("nothing was written to " + corpus);
    // A wrong option value found only by the importer still ends with the usage code, just like
    // one the parser catches.
    return status.kind() == ErrorKind::kUsage ? kExitUsage : kExitData;
  }
  PrintSummary(summary, corpus);
  if (build.dataDir.empty()) return kExitOk;
  BuildOptions options;
  options.corpusDir = corpus;
  options.outDir = build.dataDir;
  options.variantsFile = build.variantsFile;
  // A negative override means that none was given, and the build then keeps its own default.
  if (ctx.xorOverride >= 0) options.scramble = ctx.xorOverride;
  bool library = false;
  // Made before the build and alive until the function ends, so its destructor runs after a failed
  // build as well as after a good one.
  StagingCleanup cleanup(options.outDir);
  // BuildCorpus returns an exit code, passed on unchanged, and sets `library`; the closing message
  // is printed only when that stays false.
  if (int built = BuildCorpus(options, corpus, &library); built != kExitOk) return built;
  if (!library) std::cout << "built the data set in " << build.dataDir << '\n';
  return kExitOk;
}

}  // namespace

Command RegisterImport(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand("import", "make a corpus tree from Kanseki Repository texts or plain-text files");
  // Exactly one subcommand must be given. The action relies on this: if kanripo was not parsed, it
  // takes text to be the one.
  sub->require_subcommand(1);

  // The options of both subcommands outlive this function through the action's copies of the
  // pointers, since parsing and running come later.
  auto kanripoOptions = std::make_shared<import::KanripoOptions>();
  auto kanripoBuild = std::make_shared<BuildAfter>();
  auto* kanripo = sub->add_subcommand("kanripo", "import cloned Kanseki Repository texts (KR1a0002_001.txt, ...)");
  kanripo
      ->add_option("DIR", kanripoOptions->sources,
                   "a cloned text repository, a folder of its juan files, or a folder of clones")
      ->required();
  kanripo->add_option("--out", kanripoOptions->outDir, "corpus tree to write")->required();
  kanripo->add_option("--catalog", kanripoOptions->catalogDir, "a clone of KR-Catalog, for section and class names");
  kanripo->add_option("--gaiji", kanripoOptions->gaijiDir,
                      "a clone of KR-Gaiji: codes such as &KR0001; become the table's character or image");
  kanripo
      ->add_option("--page-chars", kanripoOptions->pageChars,
                   "cut a stretch of more than N characters without a page break at the next line end "
                   "(default 2000)")
      ->check(CLI::Range(std::size_t{1}, import::kMaxPageCharacters));
  kanripo->add_flag("--keep-going", kanripoOptions->keepGoing,
                    "leave out sources and files that cannot be imported, list them, and import the rest");
  AddBuildOptions(kanripo, *kanripoBuild);

  auto textOptions = std::make_shared<import::TextImportOptions>();
  auto textBuild = std::make_shared<BuildAfter>();
  auto* text = sub->add_subcommand("text", "import a folder tree of UTF-8 .txt files");
  text->add_option("DIR", textOptions->sourceDir, "folder of .txt files (sub-folders become categories and books)")
      ->required();
  text->add_option("--out", textOptions->outDir, "corpus tree to write")->required();
  text->add_option("--page-chars", textOptions->pageChars,
                   "without form feeds, end a page at the first line end after N characters (default 400)")
      ->check(CLI::Range(std::size_t{1}, import::kMaxPageCharacters));
  text->add_option("--note-open", textOptions->noteOpen, "marker that opens a note (default 〔)");
  text->add_option("--note-close", textOptions->noteClose, "marker that closes a note (default 〕)");
  AddBuildOptions(text, *textBuild);

  return {sub, [&ctx, kanripo, kanripoOptions, kanripoBuild, textOptions, textBuild] {
            import::ImportSummary summary;
            Status s;
            if (kanripo->parsed()) {
              {
                // The inner block destroys the progress line before Finish prints, so its output
                // cannot mix with the warnings and the summary.
                ProgressLine progress("import", "volumes");
                // std::ref makes the importer call this very object; a plain argument could be
                // copied, and the copy would keep a state of its own.
                s = import::ImportKanripo(*kanripoOptions, summary, std::ref(progress));
              }
              return Finish(s, summary, kanripoOptions->outDir, *kanripoBuild, ctx);
            }
            {
              ProgressLine progress("import", "volumes");
              s = import::ImportTextTree(*textOptions, summary, std::ref(progress));
            }
            return Finish(s, summary, textOptions->outDir, *textBuild, ctx);
          }};
}

}  // namespace nadr::cli
