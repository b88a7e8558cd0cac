// nadr-cli page DOC [--keywords QUERY] [--scope whole|main|notes] [--no-variants] [--set NAME]
// The highlighted result page of document DOC on stdout, "anchors: N" on
// stderr.
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli.h"
#include "text/codeconverter.h"
#include "render/resultpage.h"

namespace nadr::cli {

namespace {

struct PageOptions {
  std::int64_t doc = 0;
  std::string keywords;
  std::string scope = "whole";
  bool noVariants = false;
  std::string set;
  CLI::Option* setOption = nullptr;
};

int RunPage(const Context& libraryContext, const PageOptions& options) {
  Context ctx;
  if (int status = SelectMember(libraryContext, options.set, options.setOption->count() > 0, ctx); status != kExitOk)
    return status;
  const Scope scope = *ScopeFromName(options.scope);
  CIndex index;
  if (!OpenIndex(ctx, IndexTypeOf(scope), index)) return kExitData;
  const std::uint32_t records = index.FileList().GetRecordCount();
  if (options.doc < 0 || options.doc >= std::int64_t{records}) {
    PrintError("document " + std::to_string(options.doc) + " is not in the data set (documents 0 to " +
               std::to_string(std::int64_t{records} - 1) + ")");
    return kExitData;
  }

  // The marks are the hits that `search` with the same options counts in
  // this document. A query that cannot be understood is a usage error.
  const Query query = ParseQuery(Utf8ToUtf16(options.keywords));
  if (query.check == QueryCheck::kRefused || query.check == QueryCheck::kSyntax) {
    PrintError("--keywords \"" + options.keywords + "\" cannot be searched: " + query.message);
    return kExitUsage;
  }
  // A damaged record is refused here, where its page is read.
  if (Status s = index.FileList().CheckRecord(static_cast<std::uint32_t>(options.doc)); !s.ok()) {
    PrintError(s.message());
    return kExitData;
  }
  std::vector<char> out;
  const int anchors =
      OpenResultPage(index, query, !options.noVariants, scope, static_cast<std::uint32_t>(options.doc), out);
  if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::cerr << "anchors: " << anchors << '\n';
  return std::ferror(stdout) ? kExitData : kExitOk;
}

}  // namespace

Command RegisterPage(CLI::App& app, Context& ctx) {
  auto options = std::make_shared<PageOptions>();
  CLI::App* sub = app.add_subcommand("page",
                                     "the highlighted result page of a document (of a library: of member --set NAME, "
                                     "DOC as its rows give it)");
  sub->add_option("DOC", options->doc, "document number (0-based)")->required();
  sub->add_option("--keywords", options->keywords, "keywords to highlight, separated by spaces");
  sub->add_option("--scope", options->scope, "whole text, main text or annotations")
      ->check(CLI::IsMember({"whole", "main", "notes"}));
  sub->add_flag("--no-variants", options->noVariants, "highlight only the forms typed");
  options->setOption = AddSetOption(sub, options->set);
  return {sub, [&ctx, options] { return RunPage(ctx, *options); }};
}

}  // namespace nadr::cli
