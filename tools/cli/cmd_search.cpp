// nadr-cli search QUERY [--any] [--scope whole|main|notes] [--no-variants]
//                       [--range SLOT] [--by category|book|volume] [--forms]
//                       [--json|--tsv]
#include <algorithm>
#include <memory>
#include <string>

#include "chunkwriter.h"
#include "cli.h"
#include "data/hitdistribution.h"
#include "data/indexset.h"
#include "data/library.h"
#include "data/writtenforms.h"
#include "searchrun.h"

namespace nadr::cli {

namespace {

// Runs one search and prints its result as rows, as counts per contents node or as counts per
// written form, each in text, JSON or TSV. RunSearch branches first on whether the data directory
// is a library: a library's rows come from RunLibraryQuery with a member index, a data set's from
// RunQuery without one. Both branches end in the same printers, where PrintRows and
// PrintDistribution take a non-empty `setNames` as the sign of a library. All output goes through
// one ChunkWriter, and the printers report no failure themselves: the result of its Finish decides
// the exit status.
enum class Format { kText, kJson, kTsv };

struct SearchOptions {
  QueryOptions query;
  bool json = false;
  bool tsv = false;
  std::string by;  // empty: the rows
  bool forms = false;
  // JSON is tested first and would win if both flags were set; with neither the output is text.
  Format format() const { return json ? Format::kJson : tsv ? Format::kTsv : Format::kText; }
};

// Closes the text format only. The JSON endings carry the same two numbers, and TSV ends without
// totals.
std::string Summary(std::size_t pages, std::uint64_t hits) {
  return "全部で " + std::to_string(pages) + " 頁で、" + std::to_string(hits) + " 箇所でした。\n";
}

// A row as printed, and the member it names: a data set's rows go
// straight from its search, a library's carry their member.
const ResultRowRef& RowOf(const ResultRowRef& row) { return row; }
const ResultRowRef& RowOf(const LibraryRowRef& found) { return found.row; }
// The member 0 of a data set row is only a filler: PrintRows uses it as an index for a library
// alone.
std::size_t MemberOf(const ResultRowRef&) { return 0; }
std::size_t MemberOf(const LibraryRowRef& found) { return found.member; }

// Rows of a library carry their member (`setNames` not empty): "set"
// before "doc" in JSON, a last column in text and TSV; those of a data set
// print as they always have.
template <class Row>
void PrintRows(const std::vector<Row>& rows, std::uint64_t total, const std::vector<std::string>& setNames,
               Format format, ChunkWriter& out) {
  const bool library = !setNames.empty();
  // A named empty string lets `set` below be a reference in both cases; a temporary in the
  // conditional would make it copy the set name for each row.
  static const std::string kNoSet;
  if (format == Format::kJson) out.Text("{\"rows\":[");
  if (format == Format::kTsv)
    out.Text(library ? "page\thits\tcategory\tbook\tvolume\tdoc\tset\n" : "page\thits\tcategory\tbook\tvolume\tdoc\n");
  bool first = true;
  for (const Row& found : rows) {
    const ResultRowRef& row = RowOf(found);
    const std::size_t member = MemberOf(found);
    // The names and the set go into JSON below with no quotes or escaping added here, so they must
    // arrive as finished JSON strings. For that the writer is constructed with the JSON flag and
    // SetNames is given the same choice.
    const std::string& category = library ? out.Name(row.category, member) : out.Name(row.category);
    const std::string& book = library ? out.Name(row.book, member) : out.Name(row.book);
    const std::string& volume = library ? out.Name(row.volume, member) : out.Name(row.volume);
    const std::string& set = library ? setNames[member] : kNoSet;
    // The fixed text of a library's JSON row is 62 characters; with three numbers of up to ten
    // digits that makes 92, within the 128. A new key must fit in this as well.
    out.Reserve(128 + category.size() + book.size() + volume.size() + set.size());
    if (format == Format::kJson) {
      // The comma goes before each row but the first, so a result without rows still gives a
      // well-formed empty array.
      if (!first) out.Put(",");
      if (library) {
        out.Put("{\"set\":");
        out.Put(set);
        out.Put(",\"doc\":");
      } else {
        out.Put("{\"doc\":");
      }
      out.Number(row.doc);
      out.Put(",\"page\":");
      out.Number(row.page);
      out.Put(",\"hits\":");
      out.Number(row.hits);
      out.Put(",\"category\":");
      out.Put(category);
      out.Put(",\"book\":");
      out.Put(book);
      out.Put(",\"volume\":");
      out.Put(volume);
      out.Put("}");
    } else {
      // Text and TSV share this layout; they differ only in the header line of TSV and the closing
      // sentence of text.
      out.Number(row.page);
      out.Put("\t");
      out.Number(row.hits);
      out.Put("\t");
      out.Put(category);
      out.Put("\t");
      out.Put(book);
      out.Put("\t");
      out.Put(volume);
      out.Put("\t");
      out.Number(row.doc);
      if (library) {
        out.Put("\t");
        out.Put(set);
      }
      out.Put("\n");
    }
    first = false;
    out.EndLine();
  }
  if (format == Format::kJson) {
    out.Text("],\"pages\":" + std::to_string(rows.size()) + ",\"hits\":" + std::to_string(total) + "}\n");
  } else if (format == Format::kText) {
    out.Text(Summary(rows.size(), total));
  }
}

// The nodes that `by` names, in contents order: categories (level 1),
// books (level 2) or volumes (the nodes that hold pages).
void CollectNodes(const ContentsNodeTag& node, const std::string& by, std::vector<const ContentsNodeTag*>& out) {
  for (const auto& child : node.children) {
    const bool leaf = child->children.empty();
    // A volume is a node without children at level 3 or deeper, so a childless node at level 1 or
    // 2 is not listed as one.
    if ((by == "category" && child->level == 1) || (by == "book" && child->level == 2) ||
        (by == "volume" && leaf && child->level >= 3)) {
      out.push_back(child.get());
      // Nothing below a matched category or book can match again, so its subtree is skipped. By
      // book, a level 1 node fails the test and is descended into, its level 2 children are taken
      // and their volumes are never visited.
      if (by != "volume") continue;
    }
    CollectNodes(*child, by, out);
  }
}

// Climbs through the parents and returns the node itself if it already stands at `level`. From
// level 4, asking for 2 passes level 3 and stops at 2; asking a level 1 node for 2 gives null, as
// does a branch that skips the level.
const ContentsNodeTag* AncestorAt(const ContentsNodeTag* node, int level) {
  while (node && node->level > level) node = node->parent;
  return node && node->level == level ? node : nullptr;
}

// The rows of one data set (a library's member), for --by and --forms.
struct FoundPart {
  // Not owned: it points into the contents held by the run, which must outlive the part.
  const ContentsNodeTag* root = nullptr;
  std::size_t member = 0;
  // Parallel arrays: hits[i] belongs to docs[i], so both must be filled together and in the same
  // order.
  std::vector<std::uint32_t> docs, hits;  // in the member's numbering
};

// A library's counts carry their member as its rows do: "set" first in
// JSON, a last column in TSV.
void PrintDistribution(const std::vector<FoundPart>& parts, const std::vector<std::string>& setNames, std::size_t pages,
                       std::uint64_t total, const std::string& by, Format format, ChunkWriter& out) {
  const bool library = !setNames.empty();
  // The number of name columns, from the category down to the node counted: by book prints
  // category and book, by volume all three.
  const int labels = by == "category" ? 1 : by == "book" ? 2 : 3;
  static const char* const kKeys[] = {"category", "book", "volume"};
  if (format == Format::kJson) out.Text("{\"by\":\"" + by + "\",\"counts\":[");
  if (format == Format::kTsv) {
    out.Text("pages\thits");
    for (int l = 0; l < labels; ++l) out.Text(std::string("\t") + kKeys[l]);
    out.Text(library ? "\tset\n" : "\n");
  }
  bool first = true;
  for (const FoundPart& part : parts) {
    // Built for each part separately, because document numbers start again in each member and
    // would collide in a common count.
    const HitDistribution distribution(part.docs, part.hits);
    std::vector<const ContentsNodeTag*> nodes;
    CollectNodes(*part.root, by, nodes);
    const std::string set = library ? setNames[part.member] : std::string();
    for (const ContentsNodeTag* node : nodes) {
      const HitCount count = distribution.Of(*node);
      // Nodes without hits are left out, so a member where nothing was found prints no line.
      if (count.pages == 0) continue;
      // A volume at level 4 is labelled with its ancestors at levels 1 and 2 and then itself.
      // Where a level is absent the label is null and is passed to Name as such.
      const ContentsNodeTag* label[3] = {AncestorAt(node, 1), AncestorAt(node, 2), node};
      if (labels < 3) label[labels - 1] = node;
      // The 16 per label covers its quoted key, colon and comma, 12 characters for the longest,
      // category. The 96 is for the braces, the other keys and the two numbers.
      std::size_t room = 96 + set.size();
      for (int l = 0; l < labels; ++l) room += out.Name(label[l], part.member).size() + 16;
      out.Reserve(room);
      if (format == Format::kJson) {
        out.Put(first ? "{" : ",{");
        if (library) {
          out.Put("\"set\":");
          out.Put(set);
          out.Put(",");
        }
        for (int l = 0; l < labels; ++l) {
          out.Put("\"");
          out.Put(kKeys[l]);
          out.Put("\":");
          out.Put(out.Name(label[l], part.member));
          out.Put(",");
        }
        out.Put("\"pages\":");
        out.Number(count.pages);
        out.Put(",\"hits\":");
        out.Number(count.hits);
        out.Put("}");
      } else {
        out.Number(count.pages);
        out.Put("\t");
        out.Number(count.hits);
        for (int l = 0; l < labels; ++l) {
          out.Put("\t");
          out.Put(out.Name(label[l], part.member));
        }
        if (library) {
          out.Put("\t");
          out.Put(set);
        }
        out.Put("\n");
      }
      first = false;
      out.EndLine();
    }
  }
  // The totals are those of the whole search as the caller gives them, not a sum over the lines
  // printed.
  if (format == Format::kJson)
    out.Text("],\"pages\":" + std::to_string(pages) + ",\"hits\":" + std::to_string(total) + "}\n");
  else if (format == Format::kText)
    out.Text(Summary(pages, total));
}

void PrintForms(const std::vector<FormTally>& forms, const Query& query, std::size_t pages, std::uint64_t total,
                Format format, ChunkWriter& out) {
  if (format == Format::kJson) out.Text("{\"forms\":[");
  if (format == Format::kTsv) out.Text("keyword\tform\thits\tpages\n");
  bool first = true;
  for (const FormTally& f : forms) {
    // A tally names its keyword by index, so `query` must be the one the forms were counted with.
    const std::string keyword = Utf16ToUtf8(query.keywords[f.keyword].text);
    const std::string form = Utf16ToUtf8(f.form);
    if (format == Format::kJson) {
      out.Text(std::string(first ? "" : ",") + "{\"keyword\":" + JsonString(keyword) + ",\"form\":" + JsonString(form) +
               ",\"hits\":" + std::to_string(f.hits) + ",\"pages\":" + std::to_string(f.pages) +
               ",\"typed\":" + (f.typed ? "true" : "false") + "}");
    } else {
      // Hits come before pages here, the reverse of PrintDistribution. Whether a form was typed is
      // told in JSON only.
      out.Text(keyword + "\t" + form + "\t" + std::to_string(f.hits) + "\t" + std::to_string(f.pages) + "\n");
    }
    first = false;
  }
  if (format == Format::kJson)
    out.Text("],\"pages\":" + std::to_string(pages) + ",\"hits\":" + std::to_string(total) + "}\n");
  else if (format == Format::kText)
    out.Text(Summary(pages, total));
}

// --by and --forms over a library: each member's rows counted in its own
// contents, the forms over all members as one.
void PrintLibraryCounts(const LibraryRun& run, const SearchOptions& opt, ChunkWriter& out) {
  const IndexSet indexes(run.library);
  if (opt.forms) {
    std::vector<std::uint32_t> docs;
    // The forms are counted over all members at once, so each document is moved into the common
    // numbering: document 12 of a member with offset 1000 becomes 1012.
    for (const LibraryRowRef& r : run.rows.rows) docs.push_back(indexes.Members()[r.member].offset + r.row.doc);
    // The rows follow the order of the result, while the count is given ascending documents, as in
    // the data set branch of RunSearch.
    std::sort(docs.begin(), docs.end());
    PrintForms(CountWrittenForms(indexes, run.query, run.variants, docs), run.query, run.rows.rows.size(),
               run.rows.total, opt.format(), out);
    return;
  }
  // One part for each member, even one without rows, so that a row's member number can index the
  // parts directly.
  std::vector<FoundPart> parts(run.library.size());
  for (std::size_t m = 0; m < parts.size(); ++m) {
    parts[m].member = m;
    parts[m].root = run.library.Member(m).Contents().m_pRootNode.get();
  }
  for (const LibraryRowRef& r : run.rows.rows) {
    parts[r.member].docs.push_back(r.row.doc);
    parts[r.member].hits.push_back(r.row.hits);
  }
  PrintDistribution(parts, SetNames(run.library, opt.format() == Format::kJson), run.rows.rows.size(), run.rows.total,
                    opt.by, opt.format(), out);
}

int RunSearch(const Context& ctx, const SearchOptions& opt) {
  ChunkWriter out(opt.json);
  const bool rows = opt.by.empty() && !opt.forms;
  if (CLibrary::IsLibrary(ctx.dataDir)) {
    LibraryRun run;
    if (int status = RunLibraryQuery(ctx, opt.query, run); status != kExitOk) return status;
    if (rows)
      PrintRows(run.rows.rows, run.rows.total, SetNames(run.library, opt.format() == Format::kJson), opt.format(), out);
    else
      PrintLibraryCounts(run, opt, out);
  } else {
    // A data set is searched as one, without a library's merge.
    SearchRun run;
    if (int status = RunQuery(ctx, opt.query, run); status != kExitOk) return status;
    if (rows) {
      PrintRows(run.rows.rows, run.rows.total, {}, opt.format(), out);
    } else if (!opt.by.empty()) {
      // One part with member 0 stands for the whole data set; the empty set names passed below
      // keep the set column out.
      FoundPart all{run.contents.m_pRootNode.get(), 0, {}, {}};
      for (const ResultRowRef& row : run.rows.rows) {
        all.docs.push_back(row.doc);
        all.hits.push_back(row.hits);
      }
      PrintDistribution({all}, {}, run.rows.rows.size(), run.rows.total, opt.by, opt.format(), out);
    } else {
      PrintForms(CountWrittenForms(*run.index, run.query, run.variants, SortedDocs(run.rows)), run.query,
                 run.rows.rows.size(), run.rows.total, opt.format(), out);
    }
  }
  // The single place where a failed write is noticed, so it must come after the last printer call.
  if (!out.Finish()) {
    PrintError("cannot write the result");
    return kExitData;
  }
  return kExitOk;
}

}  // namespace

Command RegisterSearch(CLI::App& app, Context& ctx) {
  // The options are filled at parsing, after this function has returned, so the returned lambda
  // shares their ownership. `ctx` is held by reference and must outlive the command.
  auto opt = std::make_shared<SearchOptions>();
  CLI::App* sub = app.add_subcommand("search",
                                     "search the data set and print the result rows; on a library every member, the "
                                     "rows naming it (\"set\" in JSON, the last column otherwise)");
  AddQueryOptions(sub, opt->query);
  auto* by = sub->add_option("--by", opt->by, "print pages and hits per category, book or volume instead of rows")
                 ->check(CLI::IsMember({"category", "book", "volume"}));
  auto* forms = sub->add_flag("--forms", opt->forms, "print the written forms found of each keyword, with counts");
  // RunSearch relies on this: with both given, a library would print the forms and a data set the
  // counts.
  forms->excludes(by);
  AddFormatOptions(sub, opt->json, opt->tsv);
  return {sub, [&ctx, opt] { return RunSearch(ctx, *opt); }};
}

}  // namespace nadr::cli
