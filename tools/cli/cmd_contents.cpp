/*
 * Lists the contents records of a data set or a library, and prints the stored text of one
 * document. For the listing, RunContents first tests whether the folder is a library and hands it
 * to RunLibraryContents if so; otherwise it loads a single contents table. Both collect the whole
 * listing in one string and print it last, so a failed load leaves standard output empty. RunText
 * first settles which member is meant, then opens that member's file list and checks the document
 * number before reading. Problems go through PrintError, and the exit code tells the caller about
 * failure.
 */
#include <algorithm>
#include <iostream>

#include "cli.h"
#include "text/codeconverter.h"
#include "data/contents.h"
#include "data/libraryindex.h"

namespace nadr::cli {

namespace {

// The documents a member holds: the end of its last top-level record.
std::int64_t MemberDocuments(const ContentsTable& table) {
  // Taking the maximum makes the order of the children irrelevant. With records of docID 1, docNo
  // 40 and docID 41, docNo 10 the ends are 40 and 50, so the result is 50; without children it
  // stays 0. The sum is made in 64 bits so that two large 32-bit values cannot overflow.
  std::int64_t end = 0;
  for (const auto& child : table.m_pRootNode->children)
    end = std::max<std::int64_t>(end, std::int64_t{child->docID} + child->docNo - 1);
  return end;
}

// A library's contents: each member as a level-1 line (docID 1, docNo its
// documents, curFileName 0), its records one level below it, numbered on
// through the library; these are the slots that --range takes. JSON names
// every line's member ("set") and a record's slot in it ("setSlot").
int RunLibraryContents(const Context& ctx, bool json) {
  CLibraryIndex library;
  if (Status s = library.Open(ctx.dataDir, format::kWholeText, ctx.xorOverride); !s.ok()) {
    PrintError(std::string(kOpenFailedMessage) + " " + s.message());
    return kExitData;
  }
  const std::vector<LibraryContentsEntry>& entries = library.Contents();
  // Every member is checked before a line is built, because the loop below reads each member's
  // contents table. A member whose contents failed to load ends the command; problems inside a
  // loaded table are only reported, and the listing goes on.
  for (std::size_t m = 0; m < library.size(); ++m) {
    const OpenedMember& member = library.Member(m);
    if (!member.ContentsStatus().ok()) {
      PrintError("member " + member.name + ": " + member.ContentsStatus().message());
      return kExitData;
    }
    for (const ContentsProblem& p : member.Contents().problems) PrintError("member " + member.name + ": " + p.text);
  }
  std::string out;
  if (json) out += "{\"records\":[";
  // Counts lines over the whole library, while e.slot counts within one member. If member A has 3
  // records and B follows, A's own line is slot 1, its records are 2 to 4, and B's line is slot 5
  // with setSlot 0.
  std::size_t slot = 0;
  for (const LibraryContentsEntry& e : entries) {
    ++slot;
    const OpenedMember& member = library.Member(e.member);
    ContentsRecord r;
    // Slot 0 stands for the member itself, which has no record to print, so one is made up here.
    // The level is not set in it: both output forms below take the level from the entry, not from
    // r.
    if (e.slot == 0) {
      r.name = Utf8ToUtf16(member.name);
      r.docID = 1;
      r.docNo = static_cast<std::int32_t>(MemberDocuments(member.Contents()));
    } else {
      r = member.Contents().m_NodeItem[static_cast<std::size_t>(e.slot)];
    }
    // The member's name is already UTF-8, so it is used directly and not converted back from the
    // copy in r.
    const std::string name = e.slot == 0 ? member.name : Utf16ToUtf8(r.name);
    if (json) {
      if (slot > 1) out += ',';
      out += "{\"slot\":" + std::to_string(slot) + ",\"name\":" + JsonString(name) +
             ",\"level\":" + std::to_string(e.level) + ",\"set\":" + JsonString(member.name) +
             ",\"setSlot\":" + std::to_string(e.slot) + ",\"docID\":" + std::to_string(r.docID) +
             ",\"docNo\":" + std::to_string(r.docNo) + ",\"curFileName\":" + std::to_string(r.curFileName) + "}";
    } else {
      // Two spaces per level below the first: level 1 gets none, level 3 gets 4. The max stops a
      // level under 1 from turning into an enormous length in the cast to size_t.
      out += std::to_string(slot) + '\t' + std::to_string(e.level) + '\t' + std::to_string(r.docID) + '\t' +
             std::to_string(r.docNo) + '\t' + std::to_string(r.curFileName) + '\t' +
             std::string(static_cast<std::size_t>(2 * std::max(e.level - 1, 0)), ' ') + name + '\n';
    }
  }
  if (json) out += "]}\n";
  std::cout << out;
  return kExitOk;
}

int RunContents(const Context& ctx, bool json) {
  if (CLibrary::IsLibrary(ctx.dataDir)) return RunLibraryContents(ctx, json);
  ContentsTable table;
  if (Status s = LoadContentsFile(ctx.dataDir, table); !s.ok()) {
    PrintError(s.message());
    return kExitData;
  }
  // Reported but not fatal: the records that did load are still listed.
  for (const ContentsProblem& p : table.problems) PrintError(p.text);
  std::string out;
  if (json) out += "{\"records\":[";
  // Slot 0 is left out but is included in the node count, so a count of 4 prints slots 1, 2 and 3.
  // That is also why the comma test below asks for slot > 1.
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

// From here on only the member's own context `ctx` is used; libraryContext serves just to select
// it.
int RunText(const Context& libraryContext, std::int64_t doc, const std::string& set, bool setGiven) {
  Context ctx;
  if (int status = SelectMember(libraryContext, set, setGiven, ctx); status != kExitOk) return status;
  CFileList files;
  files.SetScrambleOverride(ctx.xorOverride);
  if (Status s = files.OpenFolder(ctx.dataDir); !s.ok()) {
    PrintError(std::string(kOpenFailedMessage) + " " + s.message());
    return kExitData;
  }
  std::string text;
  // The number is compared as signed 64-bit before it is narrowed. Otherwise -1 would become a
  // huge number and 4294967296 would wrap to document 0. With 10 documents, 9 is the last one
  // accepted.
  if (doc < 0 || doc >= std::int64_t{files.GetRecordCount()}) {
    PrintError("document " + std::to_string(doc) + " is not a document of the data set (it holds " +
               std::to_string(files.GetRecordCount()) + ", numbered from 0)");
    return kExitData;
  }
  if (!files.ReadText(static_cast<std::uint32_t>(doc), text)) {
    // ReadText tells only that it failed; CheckRecord is asked afterwards for the reason.
    PrintError(files.CheckRecord(static_cast<std::uint32_t>(doc)).message());
    return kExitData;
  }
  // Written by length, so the bytes go out as they are, even a zero byte, and no line end is
  // added.
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  return std::cout.good() ? kExitOk : kExitData;
}

}  // namespace

Command RegisterContents(CLI::App& app, Context& ctx) {
  auto* sub =
      app.add_subcommand("contents", "list the contents records (slot, level, docID, docNo, curFileName, name)");
  // No variable is bound to the flag; the action asks for its count, which is known only after
  // parsing.
  auto* json = sub->add_flag("--json")->description("print one JSON object");
  return {sub, [&ctx, json] { return RunContents(ctx, json->count() > 0); }};
}

Command RegisterText(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand("text", "print the stored page of a document, unscrambled");
  auto doc = std::make_shared<std::int64_t>(0);
  sub->add_option("DOC", *doc, "document number, from 0")->required();
  auto set = std::make_shared<std::string>();
  // The option itself is kept besides its value, so that RunText can tell an empty --set from none
  // at all.
  CLI::Option* setOption = AddSetOption(sub, *set);
  return {sub, [&ctx, doc, set, setOption] { return RunText(ctx, *doc, *set, setOption->count() > 0); }};
}

}  // namespace nadr::cli
