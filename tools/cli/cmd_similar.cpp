// nadr-cli similar PASSAGE | --file F [--min-score S] [--top N]
//                  [--scope whole|main|notes] [--no-variants] [--range SLOT]
//                  [--json|--tsv]
// Where else a passage stands, allowing for edits and variant forms, each
// place with its alignment.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>

#include "chunkwriter.h"
#include "cli.h"
#include "text/codeconverter.h"
#include "data/contents.h"
#include "data/indexset.h"
#include "data/resultrows.h"
#include "searchrun.h"
#include "stats/passagetext.h"
#include "stats/similarpassages.h"

namespace nadr::cli {

namespace {

// Finds the places in a data set or library that resemble a given passage and prints each with its
// score, its labels and its character differences. RunSimilar checks the passage, opens the index
// and the contents, turns an optional contents slot into a range of documents and calls
// FindSimilarPassages. Its results number documents on through all members of a library, so
// LabelsOf must move each place into its member's numbering and find its row before PrintResult
// writes it. Found text, passage and edits are all rebuilt from the one list of alignment steps in
// each place.
struct SimilarCliOptions {
  std::string passage;
  std::string file;
  double minScore = 50;
  int top = 20;
  std::string scope = "whole";
  bool noVariants = false;
  int range = 0;
  // Tells an absent --range from a typed one: without it the whole contents are searched, while a
  // typed 0 must be refused, and `range` is 0 in both cases.
  CLI::Option* rangeOption = nullptr;
  bool json = false;
  bool tsv = false;
};

std::string Utf8Of(std::uint32_t codePoint) {
  std::string out;
  AppendUtf8(codePoint, out);
  return out;
}

// One decimal, so 87.46 prints as 87.5. JSON takes the result as a bare number; the buffer is
// ample for scores up to 100.
std::string ScoreText(double score) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", score);
  return buf;
}

// The found characters, in text order.
std::string FoundText(const SimilarPassage& p) {
  // A dropped step has no character in the text, so its `text` is not read.
  std::string out;
  for (const SimilarStep& s : p.steps)
    if (s.op != AlignOp::kDropped) out += Utf8Of(s.text.codePoint);
  return out;
}

// The other side of FoundText: added steps are left out, as they have no passage character. Same,
// variant and substituted steps show in both strings, so a passage 明月 found as 明之月 differs by one
// added step.
std::string PassageText(const SimilarPassage& p) {
  std::string out;
  for (const SimilarStep& s : p.steps)
    if (s.op != AlignOp::kAdded) out += Utf8Of(s.passageChar);
  return out;
}

// "3 明→看" substituted, "3 明≈朙" variant, "7 +之" added, "9 −霜" dropped:
// the passage index, then what the text has there.
std::string EditText(const SimilarStep& s) {
  // The index counts from 0 in the step and from 1 for the reader, so index 2 prints as 3.
  // StepJson keeps the count from 0.
  std::string out = std::to_string(s.passageIndex + 1) + " ";
  switch (s.op) {
    case AlignOp::kSame:
      return {};
    case AlignOp::kVariant:
      return out + Utf8Of(s.passageChar) + "≈" + Utf8Of(s.text.codePoint);
    case AlignOp::kSubstituted:
      return out + Utf8Of(s.passageChar) + "→" + Utf8Of(s.text.codePoint);
    case AlignOp::kAdded:
      return out + "+" + Utf8Of(s.text.codePoint);
    case AlignOp::kDropped:
      return out + "−" + Utf8Of(s.passageChar);
  }
  return {};
}

// Each edit contains a space itself, so the text format separates edits by two spaces, while TSV
// uses one. An exact copy gives an empty string, which PrintResult tests for.
std::string EditsText(const SimilarPassage& p, std::string_view separator) {
  std::string out;
  for (const SimilarStep& s : p.steps) {
    if (s.op == AlignOp::kSame) continue;
    if (!out.empty()) out += separator;
    out += EditText(s);
  }
  return out;
}

// The keys depend on the operation: an added step has no "passage", a dropped one no "text", "doc"
// or "position". The document stands in each step because a place may run on into a later one.
std::string StepJson(const SimilarStep& s) {
  std::string out = "{\"op\":\"" + std::string(AlignOpName(s.op)) + "\",\"index\":" + std::to_string(s.passageIndex);
  if (s.op != AlignOp::kAdded) out += ",\"passage\":" + JsonString(Utf8Of(s.passageChar));
  if (s.op != AlignOp::kDropped)
    out += ",\"text\":" + JsonString(Utf8Of(s.text.codePoint)) + ",\"doc\":" + std::to_string(s.text.doc) +
           ",\"position\":" + std::to_string(s.text.position);
  return out + "}";
}

bool ReadPassage(const SimilarCliOptions& opt, std::string& passage) {
  if (opt.file.empty()) {
    passage = opt.passage;
    return true;
  }
  // Binary mode keeps the bytes of the file as they are.
  std::ifstream in(opt.file, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  // An empty file sets the fail bit of `bytes`, not of `in`, so it passes here as an empty passage
  // and is left to the length check.
  if (!in || in.bad()) {
    PrintError("--file " + opt.file + ": cannot read the passage file");
    return false;
  }
  passage = bytes.str();
  return true;
}

// Where a place stands as `search` labels its rows: category, book, volume
// and page, and in a library its member (with the place numbered there).
struct PlaceLabel {
  // Filled in the second pass of LabelsOf, once the places of a member are known together.
  ResultRowRef row;
  std::size_t member = 0;
  SimilarPassage place;  // in the member's numbering
};

// The labels of the places of `result` (documents numbered in `indexes`),
// in order. A data set labels them in its range, a library in each
// member's own contents, as its search rows are labelled.
std::vector<PlaceLabel> LabelsOf(const SimilarResult& result, const CLibraryIndex& library, const IndexSet& indexes,
                                 const ContentsTable& contents, const ContentsNodeTag* range) {
  std::vector<PlaceLabel> labels;
  for (const SimilarPassage& p : result.passages) {
    PlaceLabel label;
    label.member = library.IsLibrary() ? indexes.MemberOf(p.doc) : 0;
    label.place = p;
    // The offset is made signed before it is negated, since an unsigned one would wrap. With an
    // offset of 1000, document 1012 becomes 12 of its member.
    label.place.MoveDocs(-std::int64_t(indexes.Members()[label.member].offset));
    labels.push_back(std::move(label));
  }
  // The rows are built member by member, because each member has its own contents tree and
  // numbering. Writing them back into `labels` keeps the order of the result.
  for (std::size_t m = 0; m < indexes.Members().size(); ++m) {
    std::vector<std::uint32_t> docs, hits;
    for (const PlaceLabel& l : labels)
      if (l.member == m) docs.push_back(l.place.doc);
    if (docs.empty()) continue;
    // Several places may begin in one document, so the list is sorted and stripped of repeats to
    // ask for one row each.
    std::sort(docs.begin(), docs.end());
    docs.erase(std::unique(docs.begin(), docs.end()), docs.end());
    // The rows serve only for their labels, so every document is given a dummy count of 1.
    hits.assign(docs.size(), 1);
    const ContentsNodeTag& root =
        library.IsLibrary() ? *library.Member(m).Contents().m_pRootNode : *contents.m_pRootNode;
    // The range applies to a data set only. In a library the range node belongs to the joined
    // table, whose document numbers are not those of the member.
    const ResultRowRefs rows = range && !library.IsLibrary() ? BuildResultRowRefs(*range, docs, hits)
                                                             : BuildResultRowRefsWhole(root, docs, hits);
    std::unordered_map<std::uint32_t, ResultRowRef> byDoc;
    for (const ResultRowRef& row : rows.rows) byDoc.emplace(row.doc, row);
    // The lookup throws for a document without a row, so the builders above must return one for
    // each document given.
    for (PlaceLabel& l : labels)
      if (l.member == m) l.row = byDoc.at(l.place.doc);
  }
  return labels;
}

// A library's places carry their member, as its search rows do: "set"
// before "doc" in JSON, a last column in TSV, before the category in text;
// their documents are the member's.
void PrintResult(const SimilarResult& result, const std::vector<PlaceLabel>& labels,
                 const std::vector<std::string>& setNames, const SimilarCliOptions& opt, ChunkWriter& out) {
  const bool library = !setNames.empty();
  if (opt.json) out.Text("{\"rows\":[");
  if (opt.tsv)
    out.Text(std::string("score\tcategory\tbook\tvolume\tpage\tdoc\tstart\tendDoc\tend\ttext\tedits") +
             (library ? "\tset\n" : "\n"));
  bool first = true;
  // Advanced and printed in the text format only; JSON and TSV show the rank by order alone.
  std::size_t rank = 0;
  for (const PlaceLabel& label : labels) {
    const SimilarPassage& p = label.place;
    const ResultRowRef& row = label.row;
    const std::string set = library ? setNames[label.member] : std::string();
    // A place that runs on lies in the same volume: its pages are consecutive.
    const std::uint32_t endPage = row.page == 0 ? 0 : row.page + (p.endDoc - p.doc);
    // As in `search`, the names and the set enter JSON without added quotes, so the writer and
    // SetNames must both have been told the format.
    const std::string category = out.Name(row.category, label.member), book = out.Name(row.book, label.member),
                      volume = out.Name(row.volume, label.member);
    std::string text;
    if (opt.json) {
      text = std::string(first ? "" : ",") + "{" + (library ? "\"set\":" + set + "," : std::string()) +
             "\"doc\":" + std::to_string(p.doc) + ",\"page\":" + std::to_string(row.page) +
             ",\"category\":" + category + ",\"book\":" + book + ",\"volume\":" + volume +
             ",\"score\":" + ScoreText(p.score) + ",\"start\":" + std::to_string(p.start) +
             ",\"end\":" + std::to_string(p.end) + ",\"endDoc\":" + std::to_string(p.endDoc) +
             ",\"endPage\":" + std::to_string(endPage) + ",\"passageStart\":" + std::to_string(p.passageBegin) +
             ",\"passageEnd\":" + std::to_string(p.passageEnd) + ",\"text\":" + JsonString(FoundText(p)) +
             ",\"differences\":" + std::to_string(p.Differences()) + ",\"alignment\":[";
      // The comma goes before each step but the first, so a place without steps gives an empty
      // array.
      for (std::size_t k = 0; k < p.steps.size(); ++k) text += (k ? "," : "") + StepJson(p.steps[k]);
      text += "]}";
    } else if (opt.tsv) {
      text = ScoreText(p.score) + "\t" + category + "\t" + book + "\t" + volume + "\t" + std::to_string(row.page) +
             "\t" + std::to_string(p.doc) + "\t" + std::to_string(p.start) + "\t" + std::to_string(p.endDoc) + "\t" +
             std::to_string(p.end) + "\t" + FoundText(p) + "\t" + EditsText(p, " ") +
             (library ? "\t" + set + "\n" : "\n");
    } else {
      std::string place = (library ? set + "／" : std::string()) + category + " " + book + " " + volume + " 第" +
                          std::to_string(row.page) + "頁";
      // Only a place that ends in another document shows a second page: starting on page 12 in
      // document 40 and ending in document 41 gives 第12頁–第13頁.
      if (p.endDoc != p.doc) place += "–第" + std::to_string(endPage) + "頁";
      text = std::to_string(++rank) + ". " + ScoreText(p.score) + "  " + place + "  (doc " + std::to_string(p.doc) +
             ", positions " + std::to_string(p.start) + ".." +
             (p.endDoc != p.doc ? "doc " + std::to_string(p.endDoc) + " " : std::string()) + std::to_string(p.end) +
             ")\n   passage: " + PassageText(p) + "\n   found:   " + FoundText(p) + "\n";
      const std::string edits = EditsText(p, "  ");
      text += edits.empty() ? "   no differences\n" : "   edits:   " + edits + "\n";
    }
    out.Text(text);
    out.EndLine();
    first = false;
  }
  if (opt.json) {
    out.Text("],\"count\":" + std::to_string(result.passages.size()) + "}\n");
  } else if (!opt.tsv) {
    // TSV has no closing line. An empty result names the score limit, so that the reader can see
    // what to lower.
    out.Text(result.passages.empty()
                 ? "類似の箇所は見つかりませんでした。 (no place scores " + ScoreText(opt.minScore) + " or more)\n"
                 : "全部で " + std::to_string(result.passages.size()) + " 箇所でした。\n");
  }
}

int RunSimilar(const Context& ctx, const SimilarCliOptions& opt) {
  std::string typed;
  if (!ReadPassage(opt, typed)) return kExitUsage;
  // The length is checked on what is left after this step, not on the typed text: seven characters
  // of which two are punctuation count as five, below the six that the help asks for.
  const std::vector<std::uint32_t> passage = PassageCharacters(typed);
  if (Status s = CheckPassageLength(passage.size()); !s.ok()) {
    PrintError(s.message());
    return kExitUsage;
  }

  // The result is dereferenced untested. That holds because the option accepts only three names,
  // so a name added there must be known to ScopeFromName too.
  const Scope scope = *ScopeFromName(opt.scope);
  CLibraryIndex library;
  if (int status = OpenLibrary(ctx, IndexTypeOf(scope), library); status != kExitOk) return status;
  // A library's contents are one table, its documents numbered on through
  // its members (indexset.h).
  ContentsTable contents;
  Status contentsError;
  if (library.IsLibrary()) {
    contentsError = LibraryContentsTable(library, contents);
    if (!contentsError.ok()) {
      PrintError("cannot read the contents: " + contentsError.message());
      return kExitData;
    }
  } else if (!ReadContentsFile(ctx.dataDir, contents, &contentsError)) {
    // A failed read may leave the status ok and so without a message; the name of the contents
    // file is then shown instead.
    PrintError("cannot read the contents: " +
               (contentsError.ok() ? std::string(format::kContentsFileName) : contentsError.message()));
    return kExitData;
  }
  SimilarOptions options;
  const ContentsNodeTag* rangeNode = nullptr;
  if (opt.rangeOption->count() > 0) {
    // Slot 0 is refused and the node count is itself out of range. The bounds are tested before
    // NodeAt is asked, and a slot within them may still hold no record.
    if (opt.range < 1 || opt.range >= contents.m_nNodeCount() || !contents.NodeAt(opt.range)) {
      PrintError("--range " + std::to_string(opt.range) + ": no contents record in that slot (the slots are 1 to " +
                 std::to_string(contents.m_nNodeCount() - 1) + "; see nadr-cli contents)");
      return kExitUsage;
    }
    rangeNode = contents.NodeAt(opt.range);
    // The contents number documents from 1, the search from 0, and the end is exclusive: docID 101
    // with docNo 20 gives 100 to 120. A docID of 0 or less starts at 0, and a negative docNo
    // counts as no documents.
    options.firstDoc = rangeNode->docID > 0 ? static_cast<std::uint32_t>(rangeNode->docID - 1) : 0;
    options.endDoc = options.firstDoc + static_cast<std::uint32_t>(std::max(rangeNode->docNo, 0));
  }

  const IndexSet indexes(library);
  const VolumeRuns volumes = VolumeRuns::FromContents(*contents.m_pRootNode);
  options.variants = !opt.noVariants;
  options.scope = scope;
  options.minScore = opt.minScore;
  options.top = static_cast<std::size_t>(opt.top);
  // Only a pointer is handed over, so `volumes` must live until the search has returned.
  options.volumes = &volumes;
  // Long passages take seconds: show how far the search is on a terminal.
  const bool showProgress = isatty(STDERR_FILENO) && passage.size() >= 200;
  // Without a terminal on stderr no callback is set, so redirected error output holds no progress
  // lines.
  if (showProgress)
    options.progress = [](double done) {
      // The carriage return rewrites the same line each time; a fraction of 0.42 shows as 42%.
      std::fprintf(stderr, "\r類似箇所を検索中 %3d%%", static_cast<int>(done * 100));
    };
  SimilarResult result;
  const Status status = FindSimilarPassages(indexes, passage, options, result);
  // Done before the status is looked at, so that an error message starts at the left edge and not
  // behind the percentage.
  if (showProgress) std::fprintf(stderr, "\r%20s\r", "");
  if (!status.ok()) {
    PrintError(status.message());
    // A request the search refuses ends with the usage status, any other failure with the data
    // status.
    return status.kind() == ErrorKind::kUsage ? kExitUsage : kExitData;
  }

  ChunkWriter out(opt.json);
  // For a data set SetNames must give an empty list, since PrintResult takes any name as the sign
  // of a library.
  PrintResult(result, LabelsOf(result, library, indexes, contents, rangeNode), SetNames(library, opt.json), opt, out);
  if (!out.Finish()) {
    PrintError("cannot write the result");
    return kExitData;
  }
  return kExitOk;
}

}  // namespace

Command RegisterSimilar(CLI::App& app, Context& ctx) {
  auto opt = std::make_shared<SimilarCliOptions>();
  CLI::App* sub = app.add_subcommand(
      "similar", "find where else a passage stands, with its substituted, added, dropped and variant characters");
  auto* passage = sub->add_option("PASSAGE", opt->passage,
                                  "the passage: 6 to 1000 characters (punctuation and spaces do not count)");
  auto* file = sub->add_option("--file", opt->file, "read the passage from this UTF-8 file")->excludes(passage);
  // The exclusion above only forbids giving both, and neither option can be marked required alone,
  // so the case of none is caught here. Thrown during parsing, it is handled like any other
  // command line error.
  sub->callback([passage, file] {
    if (passage->count() == 0 && file->count() == 0) throw CLI::RequiredError("PASSAGE or --file");
  });
  sub->add_option("--min-score", opt->minScore,
                  "leave out places scoring below this (0 to 100; 100 is an exact copy; default 50)")
      ->check(CLI::Range(0.0, 100.0));
  // The lower bound of 0 matters to RunSimilar, which casts the number to an unsigned size.
  sub->add_option("--top", opt->top, "at most this many places, best first (default 20; 0 for all)")
      ->check(CLI::Range(0, 1000000));
  sub->add_option("--scope", opt->scope, "whole (default), main (main text) or notes (annotations)")
      ->check(CLI::IsMember({"whole", "main", "notes"}));
  sub->add_flag("--no-variants", opt->noVariants, "do not treat variant characters as the same");
  // No range check can be attached here, because the highest slot is known only after the contents
  // are read; RunSimilar tests it.
  opt->rangeOption =
      sub->add_option("--range", opt->range, "search only the contents record in this slot (nadr-cli contents)");
  AddFormatOptions(sub, opt->json, opt->tsv);
  // The lambda shares ownership of the options, which outlive this function through it. Their
  // `rangeOption` points to an option owned by the subcommand, so the app must still exist when
  // the command runs.
  return {sub, [&ctx, opt] { return RunSimilar(ctx, *opt); }};
}

}  // namespace nadr::cli
