// nadr-cli kwic QUERY [--width N] [--sort right|left|position] [--any]
//                     [--scope whole|main|notes] [--no-variants] [--range SLOT]
//                     [--json|--tsv]
// The concordance of a search: one line per hit with its context.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "chunkwriter.h"
#include "cli.h"
#include "text/codeconverter.h"
#include "data/concordance.h"
#include "searchrun.h"
#include "text/delimitedtext.h"

namespace nadr::cli {

namespace {

struct KwicOptions {
  QueryOptions query;
  int width = 10;
  std::string sort = "right";
  bool json = false;
  bool tsv = false;
};

std::string Utf8Of(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(static_cast<std::uint32_t>(c), out);
  return out;
}

// Appends `text` as a cell: tabs and line ends inside a context would
// break a column.
void AppendCell(std::u32string_view text, std::string& out) {
  out += text::DelimitedCell(text::Delimited::kTsv, Utf8Of(text));
}

constexpr std::string_view kUnreadable = "(the page of this line cannot be read)";

int RunKwic(const Context& ctx, const KwicOptions& opt) {
  LibraryRun run;
  if (int status = RunLibraryQuery(ctx, opt.query, run); status != kExitOk) return status;
  ConcordanceOptions options;
  options.width = static_cast<std::uint32_t>(opt.width);
  options.sort = opt.sort == "left"       ? ConcordanceSort::kLeft
                 : opt.sort == "position" ? ConcordanceSort::kPosition
                                          : ConcordanceSort::kRight;
  const std::vector<LibraryConcordanceLine> lines =
      BuildLibraryConcordance(run.library, run.query, run.variants, run.rows, options);
  const bool library = run.library.IsLibrary();
  // The row of a line, looked up by its member and document: a quarter of
  // a million lookups in a hash table waited on memory longer than the
  // lines took to print.
  std::vector<std::vector<const ResultRowRef*>> rowOf(run.library.size());
  for (const LibraryRowRef& found : run.rows.rows) {
    std::vector<const ResultRowRef*>& ofMember = rowOf[found.member];
    if (found.row.doc >= ofMember.size()) ofMember.resize(std::size_t{found.row.doc} + 1, nullptr);
    if (!ofMember[found.row.doc]) ofMember[found.row.doc] = &found.row;
  }
  auto key = [](std::size_t member, std::uint32_t doc) { return std::uint64_t{member} << 32 | doc; };
  // A damaged record is named once, where its page was read; its lines
  // stay, marked unreadable.
  std::unordered_set<std::uint64_t> named;
  for (const LibraryConcordanceLine& l : lines)
    if (!l.line.readable && named.insert(key(l.member, l.line.doc)).second)
      if (Status s = run.library.Member(l.member).index->FileList().CheckRecord(l.line.doc); !s.ok())
        PrintError((library ? "member " + run.library.Member(l.member).name + ": " : std::string()) + s.message());

  // In text, contexts are padded with U+3000 on the left so that the hits
  // stand in one column in a terminal that shows CJK text in cells of two.
  std::size_t leftWidth = 0;
  for (const LibraryConcordanceLine& l : lines) leftWidth = std::max(leftWidth, l.line.Left().size());

  ChunkWriter out(opt.json);
  if (opt.json) out.Text("{\"lines\":[");
  if (opt.tsv)
    out.Text(std::string("left\thit\tright\tcategory\tbook\tvolume\tpage\tdoc\tkeyword") +
             (library ? "\tset\n" : "\n"));
  std::vector<std::string> keywords;  // in UTF-8, once
  for (const Keyword& k : run.query.keywords) keywords.push_back(Utf16ToUtf8(k.text));
  bool first = true;
  std::string text;  // one line at a time, its room kept
  for (const LibraryConcordanceLine& l : lines) {
    const ConcordanceLine& line = l.line;
    const ResultRowRef& row = *rowOf[l.member].at(line.doc);
    const std::string& set = run.library.Member(l.member).name;
    const std::string& keyword = keywords[line.keyword];
    if (opt.json) {
      text = std::string(first ? "" : ",") + (library ? "{\"set\":" + JsonString(set) + "," : std::string("{")) +
             "\"doc\":" + std::to_string(line.doc) +
             ",\"page\":" + std::to_string(row.page) + ",\"category\":" + out.Name(row.category, l.member) +
             ",\"book\":" + out.Name(row.book, l.member) + ",\"volume\":" + out.Name(row.volume, l.member) +
             ",\"keyword\":" + JsonString(keyword) + ",\"position\":" + std::to_string(line.position);
      if (line.readable)
        text += ",\"left\":" + JsonString(Utf8Of(line.Left())) + ",\"hit\":" + JsonString(Utf8Of(line.Hit())) +
                ",\"right\":" + JsonString(Utf8Of(line.Right())) + "}";
      else
        text += ",\"unreadable\":true}";
    } else {
      text.clear();
      if (!line.readable) {
        text = opt.tsv ? "\t\t\t" : std::string(kUnreadable);
      } else if (opt.tsv) {
        AppendCell(line.Left(), text);
        text += '\t';
        AppendCell(line.Hit(), text);
        text += '\t';
        AppendCell(line.Right(), text);
      } else {
        for (std::size_t i = line.Left().size(); i < leftWidth; ++i) AppendUtf8(0x3000, text);
        AppendCell(line.Left(), text);
        text += " 【";
        AppendCell(line.Hit(), text);
        text += "】 ";
        AppendCell(line.Right(), text);
      }
      for (const ContentsNodeTag* node : {row.category, row.book, row.volume}) {
        text += '\t';
        text += out.Name(node, l.member);
      }
      text += '\t';
      text += std::to_string(row.page);
      text += '\t';
      text += std::to_string(line.doc);
      if (opt.tsv) {
        text += '\t';
        text += keyword;
      }
      if (library) {
        text += '\t';
        text += set;
      }
      text += '\n';
    }
    out.Text(text);
    out.EndLine();
    first = false;
  }
  if (opt.json)
    out.Text("],\"count\":" + std::to_string(lines.size()) + "}\n");
  else if (!opt.tsv)
    out.Text("全部で " + std::to_string(lines.size()) + " 箇所でした。\n");
  if (!out.Finish()) {
    PrintError("cannot write the result");
    return kExitData;
  }
  return kExitOk;
}

}  // namespace

Command RegisterKwic(CLI::App& app, Context& ctx) {
  auto opt = std::make_shared<KwicOptions>();
  CLI::App* sub = app.add_subcommand("kwic",
                                     "print every hit of a search in its context (a concordance); on a library every "
                                     "member, the lines naming it (\"set\" in JSON, the last column otherwise)");
  AddQueryOptions(sub, opt->query);
  sub->add_option("--width", opt->width, "indexed characters of context on each side (1 to 100, default 10)")
      ->check(CLI::Range(1, 100));
  sub->add_option("--sort", opt->sort, "right (default: by what follows), left (by what precedes) or position")
      ->check(CLI::IsMember({"right", "left", "position"}));
  AddFormatOptions(sub, opt->json, opt->tsv);
  return {sub, [&ctx, opt] { return RunKwic(ctx, *opt); }};
}

}  // namespace nadr::cli
