#include <iostream>

#include "cli.h"
#include "text/codeconverter.h"
#include "data/contents.h"

namespace nadr::cli {

namespace {

int RunContents(const Context& ctx, bool json) {
  ContentsTable table;
  if (Status s = LoadContentsFile(ctx.dataDir, table); !s.ok()) {
    PrintError(s.message());
    return kExitData;
  }
  for (const ContentsProblem& p : table.problems) PrintError(p.text);
  std::string out;
  if (json) out += "{\"records\":[";
  for (int slot = 1; slot < table.m_nNodeCount(); ++slot) {
    const ContentsRecord& r = table.m_NodeItem[static_cast<std::size_t>(slot)];
    const std::string name = Utf16ToUtf8(r.name);
    if (json) {
      if (slot > 1) out += ',';
      out += "{\"slot\":" + std::to_string(slot) + ",\"name\":" + JsonString(name) +
             ",\"level\":" + std::to_string(r.level) + ",\"docID\":" + std::to_string(r.docID) +
             ",\"docNo\":" + std::to_string(r.docNo) + ",\"curFileName\":" + std::to_string(r.curFileName) + "}";
    } else {
      // slot, level, docID, docNo, curFileName, then the name indented by level
      out += std::to_string(slot) + '\t' + std::to_string(r.level) + '\t' + std::to_string(r.docID) + '\t' +
             std::to_string(r.docNo) + '\t' + std::to_string(r.curFileName) + '\t' +
             std::string(static_cast<std::size_t>(2 * (r.level - 1)), ' ') + name + '\n';
    }
  }
  if (json) out += "]}\n";
  std::cout << out;
  return kExitOk;
}

int RunText(const Context& ctx, std::int64_t doc) {
  CFileList files;
  files.SetScrambleOverride(ctx.xorOverride);
  if (Status s = files.OpenFolder(ctx.dataDir); !s.ok()) {
    PrintError(std::string(kOpenFailedMessage) + " " + s.message());
    return kExitData;
  }
  std::string text;
  if (doc < 0 || doc >= std::int64_t{files.GetRecordCount()}) {
    PrintError("document " + std::to_string(doc) + " is not a document of the data set (it holds " +
               std::to_string(files.GetRecordCount()) + ", numbered from 0)");
    return kExitData;
  }
  if (!files.ReadText(static_cast<std::uint32_t>(doc), text)) {
    PrintError(files.CheckRecord(static_cast<std::uint32_t>(doc)).message());
    return kExitData;
  }
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  return std::cout.good() ? kExitOk : kExitData;
}

}  // namespace

Command RegisterContents(CLI::App& app, Context& ctx) {
  auto* sub =
      app.add_subcommand("contents", "list the contents records (slot, level, docID, docNo, curFileName, name)");
  auto* json = sub->add_flag("--json")->description("print one JSON object");
  return {sub, [&ctx, json] { return RunContents(ctx, json->count() > 0); }};
}

Command RegisterText(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand("text", "print the stored page of a document, unscrambled");
  auto doc = std::make_shared<std::int64_t>(0);
  sub->add_option("DOC", *doc, "document number, from 0")->required();
  return {sub, [&ctx, doc] { return RunText(ctx, *doc); }};
}

}  // namespace nadr::cli
