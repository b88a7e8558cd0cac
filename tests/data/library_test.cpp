// A library of small members made in code against one data set built from
// the same texts: the same rows, counts and concordance lines; the library
// file's lines, the plan that cuts a tree into members, and a member that
// is missing or damaged, each named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "data/contents.h"
#include "data/datafile.h"
#include "data/library.h"
#include "data/librarybuilder.h"
#include "data/librarycheck.h"
#include "data/libraryindex.h"
#include "data/libraryplan.h"
#include "data/librarysearch.h"
#include "data/search.h"
#include "support/corpusfixture.h"
#include "support/libraryshelf.h"
#include "text/codeconverter.h"

namespace nadr {
namespace {

namespace fs = std::filesystem;

// Each fixture test starts from one corpus built twice: as a single data set in f.data() and,
// through BuildLibrary with this limit, as five members in library(). The search and concordance
// tests run the same query on both and flatten each result to plain values, adding the document
// counts of the earlier members so that the numbers agree. The damage and rebuild tests change
// those folders on disk, which is possible because the fixture is set up anew for every test. The
// last two tests need no built library: one plans the shelf under several limits, the other parses
// library files held in strings.
constexpr std::size_t kSmallLimit = 6;

// One row with the document numbered through the whole shelf.
using FlatRow = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::string, std::string, std::string>;

// A row can lack a category, book or volume node; null turns into an empty name, so such rows
// still compare.
std::string Name(const ContentsNodeTag* node) { return node ? Utf16ToUtf8(node->name) : std::string(); }

// Copies names instead of keeping node pointers. The single data set and the members have separate
// contents trees, so pointers to the same book would differ, and the copies also outlive the index
// that owns the tree.
FlatRow Flat(const ResultRowRef& row, std::uint32_t offset) {
  return {row.page, offset + row.doc, row.hits, Name(row.category), Name(row.book), Name(row.volume)};
}

// Holds the corpus with both builds of it, and the helpers that bring their results into one
// comparable form.
class LibraryTest : public ::testing::Test {
 protected:
  // Builds the single data set first, then the library from the same corpus folder. A failed
  // ASSERT here keeps the test body from running, so the tests can take both builds as present.
  void SetUp() override {
    test::AddLibraryShelf(f);
    ASSERT_EQ(f.Build(), "");
    BuildOptions options;
    options.corpusDir = f.corpus();
    options.outDir = library();
    LibraryBuildReport report;
    Status s = BuildLibrary(options, report, {}, {}, kSmallLimit);
    ASSERT_TRUE(s.ok()) << s.message();
    // The later tests rely on this cut: they name the folders 02, 03 and 04 and the members'
    // titles. Changing the shelf or kSmallLimit means changing those expectations too.
    ASSERT_EQ(report.members.size(), 5u);
  }
  // Lies beside the single data set under the fixture's root, so neither build writes into the
  // other's folder.
  std::string library() const { return f.root() + "/lib"; }

  // The rows and total of one data set, and of the library with its
  // documents numbered on through the members.
  std::pair<std::vector<FlatRow>, std::uint64_t> SingleRows(const Query& q, Scope scope) {
    // A plain data set opens through CLibraryIndex too and appears as member 0, which gives access
    // to its index and contents. The search below still bypasses SearchLibrary, so the expected
    // rows don't come from the code under test.
    CLibraryIndex single;
    EXPECT_TRUE(single.Open(f.data(), IndexTypeOf(scope)).ok());
    const OpenedMember& m = single.Member(0);
    std::vector<std::uint32_t> units;
    // Page matching needs no units and leaves the vector empty. For the other units, each document
    // is mapped to its book when the flag is true and to its volume when it is false.
    if (q.unit != MatchUnit::kPage)
      units = UnitOfDocuments(*m.Contents().m_pRootNode, q.unit == MatchUnit::kBook, m.index->GetDocCount());
    const SearchResult found = Search(*m.index, q, true, units);
    const ResultRowRefs rows = BuildResultRowRefsWhole(*m.Contents().m_pRootNode, found.docs, found.hits);
    std::vector<FlatRow> out;
    // Offset 0, since a single data set already numbers its documents through the whole shelf.
    for (const ResultRowRef& row : rows.rows) out.push_back(Flat(row, 0));
    return {out, rows.total};
  }
  // Counterpart of SingleRows over the merged search; each row is shifted by the documents of the
  // members before its own.
  std::pair<std::vector<FlatRow>, std::uint64_t> LibraryRows(const CLibraryIndex& lib, const Query& q) {
    const LibraryRowRefs rows = SearchLibrary(lib, q, true);
    std::vector<FlatRow> out;
    for (const LibraryRowRef& r : rows.rows) out.push_back(Flat(r.row, Offset(lib, r.member)));
    return {out, rows.total};
  }
  // Adds up the document counts of the members before this one; member 0 gets 0. With counts of 3
  // and 4 in the first two, document 2 of member 2 becomes 3 + 4 + 2 = 9. This matches the single
  // data set only while members follow the order of the corpus.
  static std::uint32_t Offset(const CLibraryIndex& lib, std::size_t member) {
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < member; ++i) offset += lib.Member(i).index->GetDocCount();
    return offset;
  }

  test::CorpusFixture f;
};

TEST_F(LibraryTest, RowsAndCountsEqualOneDataSetOfTheSameTexts) {
  struct Case {
    const char16_t* query;
    MatchMode mode;
    MatchUnit unit;
    Scope scope;
  };
  // Each row takes another way through the search: one word, several words within a page, volume
  // or book, a phrase, an exclusion, a distance, a wildcard, alternatives, and a word with no
  // match, where both sides must agree on nothing.
  const Case cases[] = {
      {u"天", MatchMode::kAll, MatchUnit::kPage, Scope::kWhole},
      {u"天 地", MatchMode::kAll, MatchUnit::kPage, Scope::kWhole},
      {u"天 地", MatchMode::kAll, MatchUnit::kVolume, Scope::kWhole},  // a unit reads each member's contents
      {u"天 人", MatchMode::kAll, MatchUnit::kBook, Scope::kMain},
      {u"天地", MatchMode::kAll, MatchUnit::kPage, Scope::kWhole},
      {u"天 -地", MatchMode::kAll, MatchUnit::kPage, Scope::kWhole},
      {u"天 NEAR/2 際", MatchMode::kAll, MatchUnit::kPage, Scope::kWhole},
      {u"之*際", MatchMode::kAll, MatchUnit::kPage, Scope::kWhole},
      {u"洪荒 獲罪", MatchMode::kAny, MatchUnit::kPage, Scope::kWhole},
      {u"龍", MatchMode::kAll, MatchUnit::kPage, Scope::kWhole},  // in no member
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.query));
    // Opened afresh for each case because the scope decides which index type the members load.
    CLibraryIndex lib;
    Status s = lib.Open(library(), IndexTypeOf(c.scope));
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_TRUE(lib.IsLibrary());
    const Query q = ParseQuery(c.query, c.mode, c.unit);
    auto [single, singleTotal] = SingleRows(q, c.scope);
    auto [merged, mergedTotal] = LibraryRows(lib, q);
    // The total is compared apart from the rows, since it is carried beside them in the result.
    EXPECT_EQ(mergedTotal, singleTotal);
    // Sorting whole tuples on both sides takes the order out of the comparison for this mode
    // alone. A row missing, doubled or with another hit count still shows.
    if (c.mode == MatchMode::kAny) {
      // "Or" orders equal pages by the keyword that found them first.
      std::sort(single.begin(), single.end());
      std::sort(merged.begin(), merged.end());
    }
    // Compares order as well as content for the other modes, so the merge must interleave the
    // members' rows as one data set would.
    EXPECT_EQ(merged, single);
  }
}

// Both sides run BuildLibraryConcordance, once over five members and once over one, so a
// difference can come only from splitting the texts and merging the lines.
TEST_F(LibraryTest, ConcordanceLinesEqualOneDataSetOfTheSameTexts) {
  CLibraryIndex lib, single;
  ASSERT_TRUE(lib.Open(library(), format::kWholeText).ok());
  ASSERT_TRUE(single.Open(f.data(), format::kWholeText).ok());
  for (ConcordanceSort sort : {ConcordanceSort::kRight, ConcordanceSort::kLeft, ConcordanceSort::kPosition}) {
    for (const char16_t* text : {u"天", u"之", u"天 地"}) {
      SCOPED_TRACE(Utf16ToUtf8(text) + " sort " + std::to_string(static_cast<int>(sort)));
      const Query q = ParseQuery(text);
      ConcordanceOptions options;
      options.width = 3;
      options.sort = sort;
      using Line = std::tuple<std::uint32_t, std::uint32_t, std::u32string, std::u32string, std::u32string>;
      // Turns each line into its shelf-wide document number, position, left context, hit and right
      // context. The list keeps the order it was built in, so the sort across members is checked
      // along with the text.
      auto flat = [&](const CLibraryIndex& in) {
        std::vector<Line> out;
        for (const LibraryConcordanceLine& l :
             BuildLibraryConcordance(in, q, true, SearchLibrary(in, q, true), options))
          out.emplace_back(Offset(in, l.member) + l.line.doc, l.line.position, l.line.Left(), l.line.Hit(),
                           l.line.Right());
        return out;
      };
      const std::vector<Line> expected = flat(single);
      // Two empty lists would be equal and prove nothing, so each query must yield lines.
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(flat(lib), expected);
    }
  }
}

// While building in one sort, BuildLibraryConcordance can also fill in where every line would
// stand in the other sorts. Each pair of sorts is checked by really building the second list and
// looking the lines up in it.
TEST_F(LibraryTest, ConcordancePlacesKeptPutEachLineWhereABuildInThatSortPutsIt) {
  CLibraryIndex lib;
  ASSERT_TRUE(lib.Open(library(), format::kWholeText).ok());
  // With a single member there would be no lines to merge across members, and the ranks would be
  // tested only within one.
  ASSERT_GT(lib.size(), 1u);
  const ConcordanceSort sorts[] = {ConcordanceSort::kRight, ConcordanceSort::kLeft, ConcordanceSort::kPosition};
  for (const char16_t* text : {u"天", u"之", u"天 地"}) {
    const Query q = ParseQuery(text);
    const LibraryRowRefs rows = SearchLibrary(lib, q, true);
    // Passing null for orders asks for the lines alone; the lists used for comparison need no
    // ranks.
    auto build = [&](ConcordanceSort sort, ConcordanceOrders* orders) {
      ConcordanceOptions options;
      options.width = 3;
      options.sort = sort;
      return BuildLibraryConcordance(lib, q, true, rows, options, orders);
    };
    for (ConcordanceSort builtIn : sorts) {
      ConcordanceOrders orders;
      const std::vector<LibraryConcordanceLine> lines = build(builtIn, &orders);
      for (ConcordanceSort sort : sorts) {
        SCOPED_TRACE(Utf16ToUtf8(text) + " built " + std::to_string(static_cast<int>(builtIn)) + " sorted " +
                     std::to_string(static_cast<int>(sort)));
        const std::vector<LibraryConcordanceLine> other = build(sort, nullptr);
        // The sort's enum value is the index into rank. If rank[sort][0] is 4, the first line of
        // this list stands at index 4 of the list built in that sort. The case where both sorts
        // are the same is covered too.
        const std::vector<std::uint32_t>& rank = orders.rank[static_cast<std::size_t>(sort)];
        ASSERT_EQ(rank.size(), lines.size());
        ASSERT_EQ(other.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
          // Checked before rank[i] is used as an index, so a bad place fails the test instead of
          // reading past the end.
          ASSERT_LT(rank[i], other.size());
          const LibraryConcordanceLine& a = lines[i];
          const LibraryConcordanceLine& b = other[rank[i]];
          // Member, document, position and keyword identify a line. Comparing the context would
          // not be enough, as two lines can show the same text.
          ASSERT_EQ(std::make_tuple(a.member, a.line.doc, a.line.position, a.line.keyword),
                    std::make_tuple(b.member, b.line.doc, b.line.position, b.line.keyword))
              << "line " << i;
        }
      }
    }
  }
}

TEST_F(LibraryTest, ContentsShowEachMemberAsATopNodeAndARangeSearchesInsideIt) {
  CLibraryIndex lib;
  ASSERT_TRUE(lib.Open(library(), format::kWholeText).ok());
  std::vector<std::string> members;
  const LibraryContentsEntry* book = nullptr;
  // Entries with slot 0 are the members' own top nodes, so collecting them gives the members in
  // display order. The address kept in book is used by the search further down, so lib has to stay
  // open until then.
  for (const LibraryContentsEntry& e : lib.Contents()) {
    if (e.slot == 0) members.push_back(lib.Member(e.member).name);
    if (e.node && Name(e.node) == "漢書") book = &e;
  }
  EXPECT_EQ(members, (std::vector<std::string>{"經部 易類", "經部 書類", "史部 正史類 1", "史部 正史類 2", "子部"}));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->level, 4);  // 史部 > 正史類 > 漢書 under the member's own node
  // The entry passed last narrows the search to its part of the contents: the one row left must
  // lie in 漢書 and come from the member that holds it.
  const LibraryRowRefs rows = SearchLibrary(lib, ParseQuery(u"天"), true, book);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(Name(rows.rows[0].row.book), "漢書");
  EXPECT_EQ(lib.Member(rows.rows[0].member).name, "史部 正史類 1");
}

TEST_F(LibraryTest, MissingAndDamagedMembersAreNamedByCheckAndRefusedByTheReader) {
  // Member 02 gone, member 03's whole-text index cut short, member 04 with
  // a variant table of its own.
  fs::remove_all(library() + "/02");
  const std::string header = library() + "/03/Index-idx.h";
  // 1000 bytes is far below the size of the slot tables at the head of this file, so the length
  // alone gives the damage away when it is opened.
  fs::resize_file(header, 1000);
  std::ofstream(library() + "/04/" + std::string(format::kVariantFileName), std::ios::trunc) << "4E00,5F0C\n";

  // The check carries on after a bad member and gathers all problems, whereas Open further down
  // stops at the first.
  const CheckReport report = CheckLibrary(library());
  auto names = [&](const std::string& text) {
    return std::any_of(report.problems.begin(), report.problems.end(),
                       [&](const Status& p) { return p.message().starts_with(text); });
  };
  EXPECT_TRUE(names("member 經部 書類 (folder 02): ")) << report.problems.front().message();
  EXPECT_TRUE(names("member 史部 正史類 1 (folder 03): "));
  EXPECT_TRUE(names("member 史部 正史類 2 (folder 04): " + library() + "/04/yitizi.txt: its variant table differs"));
  // The reverse of the expectations above: no problem may name folder 01 or 05, which were left
  // untouched.
  for (const Status& p : report.problems)
    EXPECT_TRUE(p.message().find("(folder 02)") != std::string::npos ||
                p.message().find("(folder 03)") != std::string::npos ||
                p.message().find("(folder 04)") != std::string::npos)
        << p.message();

  // The reader refuses the whole library over one bad member. Members 02, 03 and 04 are all
  // damaged, and the error names 02, the first in order.
  CLibraryIndex lib;
  Status s = lib.Open(library(), format::kWholeText);
  EXPECT_FALSE(s.ok());
  EXPECT_TRUE(s.message().starts_with("member 經部 書類 (folder 02): ")) << s.message();
  // An empty folder is refused under the same name as a missing one. The same lib object is opened
  // again after each failure.
  fs::create_directory(library() + "/02");
  s = lib.Open(library(), format::kWholeText);
  EXPECT_TRUE(s.message().starts_with("member 經部 書類 (folder 02): ")) << s.message();
  fs::remove(library() + "/02");
  // A sound data set in place of 02 lets Open get past that member, so the next refusal has to
  // name 03.
  fs::copy(f.data(), library() + "/02");
  s = lib.Open(library(), format::kWholeText);
  EXPECT_TRUE(s.message().starts_with("member 史部 正史類 1 (folder 03): ")) << s.message();
}

TEST_F(LibraryTest, RebuildReplacesALibraryWholeAndAFailedOneLeavesItAsItWas) {
  // Lists the paths below the library, sorted because directory iteration has no fixed order.
  // Equal snapshots mean that no file was added or removed.
  auto snapshot = [&] {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(library())) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
  };
  const std::vector<std::string> before = snapshot();
  std::string text;
  ASSERT_TRUE(ReadWholeFile(library() + "/" + std::string(format::kLibraryFileName), text));

  // A text that fits no member: refused, the library as it was.
  for (int v = 1; v <= 6; ++v) f.AddPage("04_集部", "01_楚辭", "0" + std::to_string(v) + "_卷", 1, "天");
  BuildOptions options;
  options.corpusDir = f.corpus();
  options.outDir = library();
  LibraryBuildReport report;
  // The new text needs 8 contents records: its section, its book and six volumes. No member can
  // hold that under a limit of 6, and a text is not split, so the build ends with kLimit and names
  // the text.
  Status s = BuildLibrary(options, report, {}, {}, kSmallLimit);
  EXPECT_EQ(s.kind(), ErrorKind::kLimit);
  EXPECT_NE(s.message().find("04_集部/01_楚辭"), std::string::npos) << s.message();
  EXPECT_EQ(snapshot(), before);

  // A tree that fits now: the library gives way to one data set.
  s = BuildLibrary(options, report, {}, {}, 100);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_TRUE(report.members.empty());
  EXPECT_FALSE(CLibrary::IsLibrary(library()));
  EXPECT_TRUE(fs::exists(library() + "/Index-fl.h"));
  // Nothing whose name starts with a dot may be left beside the output once a build is over.
  for (const auto& e : fs::directory_iterator(f.root()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();

  // And a data set gives way to a library.
  options.outDir = f.data();
  s = BuildLibrary(options, report, {}, {}, 12);
  ASSERT_TRUE(s.ok()) << s.message();
  // Under 12 each section fits whole, with 8, 8, 3 and 8 records, so the four sections become four
  // members.
  EXPECT_EQ(report.members.size(), 4u);
  EXPECT_TRUE(CLibrary::IsLibrary(f.data()));
  EXPECT_FALSE(fs::exists(f.data() + "/Index-fl.h"));
  EXPECT_TRUE(CheckLibrary(f.data()).problems.empty());

  // A folder holding something else is not replaced.
  fs::create_directory(f.root() + "/mine");
  // One file that belongs to neither a data set nor a library is enough to refuse the folder, and
  // the error has to name it so that the user can see what is in the way.
  std::ofstream(f.root() + "/mine/notes.txt") << "keep";
  options.outDir = f.root() + "/mine";
  s = BuildLibrary(options, report, {}, {}, 12);  // a library: 集部 now fits a member
  EXPECT_EQ(s.kind(), ErrorKind::kUsage);
  EXPECT_NE(s.message().find("holds \"notes.txt\""), std::string::npos) << s.message();
  EXPECT_TRUE(fs::exists(f.root() + "/mine/notes.txt"));
}

TEST(LibraryPlanTest, CutsSectionsByClassAndClassesIntoRunsOfTexts) {
  test::CorpusFixture f;
  test::AddLibraryShelf(f);
  struct Case {
    std::size_t limit;
    std::vector<std::pair<std::string, std::size_t>> members;  // name, records
    std::string refusal;
  };
  // A member's records include the folders above its texts, so a cut repeats them. Under 6, 經部
  // with 8 records splits into classes of 5 and 4, counting the section twice. In 正史類 each text
  // takes 2 records beside 2 folders: two texts make 6 and the third makes 4. Under 5 each text
  // stands alone with 4. 周易 needs 5 by itself, so a limit of 4 is refused.
  const Case cases[] = {
      {19, {}, ""},  // fits one data set
      {8, {{"經部", 8}, {"史部", 8}, {"子部", 3}}, ""},
      {6, {{"經部 易類", 5}, {"經部 書類", 4}, {"史部 正史類 1", 6}, {"史部 正史類 2", 4}, {"子部", 3}}, ""},
      {5,
       {{"經部 易類", 5},
        {"經部 書類", 4},
        {"史部 正史類 1", 4},
        {"史部 正史類 2", 4},
        {"史部 正史類 3", 4},
        {"子部", 3}},
       ""},
      {4, {}, "01_經部/01_易類/01_周易: the text needs 5 contents records with its volumes and the 2 folders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    LibraryPlan plan;
    Status s = PlanLibrary(f.corpus(), plan, c.limit);
    // Checked before the refusal branch: the record count of the tree is filled in even when no
    // plan can be made.
    EXPECT_EQ(plan.records, 19u);
    if (!c.refusal.empty()) {
      EXPECT_TRUE(s.message().starts_with(c.refusal)) << s.message();
      continue;
    }
    ASSERT_TRUE(s.ok()) << s.message();
    // An empty member list stands for a tree that needs no cutting, and fits must say the same.
    EXPECT_EQ(plan.fits, c.members.empty());
    std::vector<std::pair<std::string, std::size_t>> got;
    for (const PlannedMember& m : plan.members) got.emplace_back(m.name, m.records);
    EXPECT_EQ(got, c.members);
  }
}

TEST(LibraryFileTest, ReadsMembersAndRefusesABadLineNamingIt) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty: reads
  };
  const std::string head = "nadr-library 1\n";
  const Case cases[] = {
      {"two members", head + "經部\t01\n史部 正史類 1\t02\n", ""},
      {"CRLF, a byte-order mark, blank lines", "\xEF\xBB\xBFnadr-library 1\r\n\r\n經部\t01\r\n", ""},
      {"empty file", "", "nadr-library.txt: the file is empty"},
      {"no member", head, "nadr-library.txt: the library lists no member"},
      {"other version", "nadr-library 2\n經部\t01\n", "nadr-library.txt: line 1: the file does not start with"},
      {"no tab", head + "經部 01\n", "nadr-library.txt: line 2: no tab"},
      {"two tabs", head + "經部\t01\t02\n", "nadr-library.txt: line 2: more than one tab"},
      {"no name", head + "\t01\n", "nadr-library.txt: line 2: the member has no name"},
      {"no folder", head + "經部\t\n", "nadr-library.txt: line 2: the member has no folder"},
      {"parent folder", head + "經部\t01\n史部\t..\n", "nadr-library.txt: line 3: the folder \"..\" leaves"},
      {"path up and out", head + "經部\t../data\n",
       "nadr-library.txt: line 2: the folder \"../data\" holds a separator"},
      {"absolute path", head + "經部\t/etc\n", "nadr-library.txt: line 2: the folder \"/etc\" holds a separator"},
      {"backslash", head + "經部\ta\\b\n", "nadr-library.txt: line 2: the folder \"a\\b\" holds a separator"},
      {"hidden folder", head + "經部\t.nadr-new-1\n", "nadr-library.txt: line 2: the folder \".nadr-new-1\" starts"},
      {"same name", head + "經部\t01\n經部\t02\n", "nadr-library.txt: line 3: the name \"經部\" is taken by line 2"},
      {"same folder", head + "經部\t01\n史部\t01\n", "nadr-library.txt: line 3: the folder \"01\" is taken by line 2"},
      {"not UTF-8", head + "\xB8\xD0\t01\n", "nadr-library.txt: line 2: the name is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLibrary library;
    Status s = library.Parse(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(s.ok()) << s.message();
      EXPECT_FALSE(library.Members().empty());
      EXPECT_EQ(library.Members().front().name, "經部");
      EXPECT_EQ(library.Members().front().folder, "01");
      continue;
    }
    // Only the start of the message is compared, so the rest of the wording can change without
    // breaking the test.
    EXPECT_TRUE(s.message().starts_with(c.error)) << s.message();
    // A refused file leaves no members behind, not even those from good lines ahead of the bad
    // one.
    EXPECT_TRUE(library.Members().empty());
  }
  // What Encode writes reads back.
  std::vector<LibraryMember> members{{"經部", "01", 0}, {"史部 正史類 1", "02", 0}};
  CLibrary library;
  ASSERT_TRUE(library.Parse(CLibrary::Encode(members)).ok());
  ASSERT_EQ(library.Members().size(), 2u);
  EXPECT_EQ(library.Members()[1].name, "史部 正史類 1");
  EXPECT_EQ(library.Members()[1].line, 3);
}

}  // namespace
}  // namespace nadr
