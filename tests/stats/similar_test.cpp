// Similar passages on a small hand-made anthology: a poem printed in two
// books with differences, in an annotation, across a page break, twice on
// one page; scope, range, variants, limits and cancelling; and nadr-cli
// similar as a user runs it.
#include <gtest/gtest.h>

#include <fstream>

#include "text/codeconverter.h"
#include "data/contents.h"
#include "data/index.h"
#include "stats/passagetext.h"
#include "stats/similarpassages.h"
#include "support/corpusfixture.h"

namespace nadr::test {
namespace {

// Opens an annotation: text up to the closing font tag is found with the notes scope and not with
// the main one.
constexpr char kNote[] = "<font size=-1 color=\"#993366\">";
// Twenty counted characters, since the four punctuation marks do not count. 明 stands twice, at
// indices 2 and 13.
constexpr char kPoem[] = "床前明月光，疑是地上霜。舉頭望明月，低頭思故鄉。";

// The corpus is built once and shared by all the tests, which only read it; each search opens its
// own index.
class SimilarTest : public ::testing::Test {
 protected:
  // doc 0-2: 唐詩/全唐詩/卷一 pages 1-3; doc 3-4: 唐詩/唐詩選/卷一 pages 1-2.
  // Slots: 唐詩 1, 全唐詩 2, 卷一 3, 唐詩選 4, 卷一 5. 床 and 牀 are variants.
  static void SetUpTestSuite() {
    // The pages and the variant table must be in the fixture before Build, and the contents are
    // loaded from the built data. The volume runs come last because they are made from the
    // contents.
    s_fixture = new CorpusFixture;
    s_fixture->AddPage("01_唐詩", "01_全唐詩", "01_卷一", 1, std::string("李白<br>") + kPoem);
    // The same quatrain twice on one page, and a poem that runs on into page 3.
    s_fixture->AddPage("01_唐詩", "01_全唐詩", "01_卷一", 2,
                       "春眠不覺曉，處處聞啼鳥。<p>又<p>春眠不覺曉，處處聞啼鳥。<p>王之渙<br>白日依山盡，黃河入海流。");
    s_fixture->AddPage("01_唐詩", "01_全唐詩", "01_卷一", 3, "欲窮千里目，更上一層樓。");
    // Another anthology's text: 牀 for 床 (a variant), 看 for 明, 山 for 明.
    s_fixture->AddPage("01_唐詩", "02_唐詩選", "01_卷一", 1, "牀前看月光，疑是地上霜。舉頭望山月，低頭思故鄉。");
    // The title stands outside the annotation and the poem inside it, so a main text search finds
    // no copy of the poem on this page.
    s_fixture->AddPage("01_唐詩", "02_唐詩選", "01_卷一", 2, std::string("靜夜思") + kNote + kPoem + "</font>");
    s_fixture->SetVariants("5E8A,7240\n");
    ASSERT_EQ(s_fixture->Build(), "");
    s_contents = new ContentsTable;
    ASSERT_TRUE(LoadContentsFile(s_fixture->data(), *s_contents).ok());
    s_volumes = new VolumeRuns(VolumeRuns::FromContents(*s_contents->m_pRootNode));
  }
  // If the setup stopped early, the pointers not yet set are still null and deleting them does
  // nothing.
  static void TearDownTestSuite() {
    delete s_volumes;
    delete s_contents;
    delete s_fixture;
  }

  // The index type follows the scope in the options, so the two cannot disagree. The options are
  // taken by value: setting the volumes here leaves the caller's copy as it was.
  static SimilarResult Find(const std::string& passage, SimilarOptions options = {}) {
    CIndex index;
    EXPECT_TRUE(index.OpenFolder(s_fixture->data(), format::kBaseName, IndexTypeOf(options.scope)).ok());
    options.volumes = s_volumes;
    SimilarResult result;
    EXPECT_TRUE(FindSimilarPassages(index, PassageCharacters(passage), options, result).ok());
    return result;
  }
  // Keeps the order of the result, so the tests check the ranking as well as the documents found.
  static std::vector<std::uint32_t> Docs(const SimilarResult& result) {
    std::vector<std::uint32_t> docs;
    for (const SimilarPassage& p : result.passages) docs.push_back(p.doc);
    return docs;
  }
  static CommandResult Cli(std::vector<std::string> args) {
    std::vector<std::string> argv = {NADR_CLI_PATH, "--data", s_fixture->data(), "similar"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv);
  }

  static CorpusFixture* s_fixture;
  static ContentsTable* s_contents;
  static VolumeRuns* s_volumes;
};
CorpusFixture* SimilarTest::s_fixture = nullptr;
ContentsTable* SimilarTest::s_contents = nullptr;
VolumeRuns* SimilarTest::s_volumes = nullptr;

std::string Utf8(std::uint32_t c) {
  std::string out;
  AppendUtf8(c, out);
  return out;
}

TEST_F(SimilarTest, PoemInTwoAnthologies) {
  const SimilarResult result = Find(kPoem);
  // The exact copies first (in place order), then the other anthology's.
  ASSERT_EQ(Docs(result), (std::vector<std::uint32_t>{0, 4, 3}));
  EXPECT_EQ(result.passages[0].score, 100.0);
  EXPECT_EQ(result.passages[0].Differences(), 0u);
  EXPECT_EQ(result.passages[0].start, 2u);  // after 李白
  const SimilarPassage& other = result.passages[2];
  EXPECT_EQ(other.score, 85.0);  // 17 same, 1 variant, 2 substituted of 20
  // Indices count from 0 here, while the command line prints the same edits counted from 1: 明 at
  // index 13 appears there as 14.
  std::vector<std::string> edits;
  for (const SimilarStep& s : other.steps)
    if (s.op != AlignOp::kSame)
      edits.push_back(std::string(AlignOpName(s.op)) + " " + std::to_string(s.passageIndex) + " " +
                      Utf8(s.passageChar) + Utf8(s.text.codePoint));
  EXPECT_EQ(edits, (std::vector<std::string>{"variant 0 床牀", "substituted 2 明看", "substituted 13 明山"}));
}

TEST_F(SimilarTest, ScopeRangeAndVariants) {
  struct Case {
    const char* what;
    SimilarOptions options;
    std::vector<std::uint32_t> docs;
  };
  // endDoc is exclusive: 3 and 5 take in documents 3 and 4. Document 4 comes first in that case
  // because its copy is exact and 3's is not.
  SimilarOptions main, notes, range, noVariants;
  main.scope = Scope::kMain;
  notes.scope = Scope::kNotes;
  range.firstDoc = 3;  // 唐詩選
  range.endDoc = 5;
  noVariants.variants = false;
  const Case cases[] = {
      {"main text", main, {0, 3}},
      {"annotations", notes, {4}},
      {"one book", range, {4, 3}},
      {"variants off: 牀 is a substitution, the copy scores lower", noVariants, {0, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SimilarResult result = Find(kPoem, c.options);
    EXPECT_EQ(Docs(result), c.docs);
  }
  // The figures fit a same or variant character worth 1 and a substitution worth -0.5. With
  // variants on that is (18 - 1) / 20 = 85%; with them off 牀 is a third substitution, giving (17 -
  // 1.5) / 20 = 77.5%. The first step is still there, so a differing first character is not cut
  // off.
  const SimilarResult result = Find(kPoem, noVariants);
  ASSERT_EQ(result.passages.size(), 3u);
  EXPECT_EQ(result.passages[2].steps[0].op, AlignOp::kSubstituted);
  EXPECT_EQ(result.passages[2].score, 77.5);
}

TEST_F(SimilarTest, PlacesOnOnePageAndAcrossPages) {
  // Twice on one page: two places, in page order.
  SimilarResult twice = Find("春眠不覺曉處處聞啼鳥");
  // The comma takes a position, the full stop and the tags take none: the first copy fills 0 to 10
  // and 又 is 11.
  ASSERT_EQ(twice.passages.size(), 2u);
  EXPECT_EQ(twice.passages[0].doc, 1u);
  EXPECT_EQ(twice.passages[1].doc, 1u);
  EXPECT_EQ(twice.passages[0].start, 0u);
  EXPECT_EQ(twice.passages[1].start, 12u);  // past the first copy, its comma and 又

  // Runs on from page 2 into page 3 of the same volume.
  const SimilarResult across = Find("白日依山盡，黃河入海流。欲窮千里目，更上一層樓。");
  ASSERT_FALSE(across.passages.empty());
  const SimilarPassage& p = across.passages[0];
  EXPECT_EQ(p.score, 100.0);
  // end is the position of the last matched character itself: five characters, a comma at 5, then
  // five more at 6 to 10.
  EXPECT_EQ(std::make_tuple(p.doc, p.endDoc, p.end), std::make_tuple(1u, 2u, 10u));

  // The last page of one volume does not run on into the next volume.
  for (const SimilarPassage& q : Find("更上一層樓牀前看月光").passages) EXPECT_EQ(q.doc, q.endDoc);
}

TEST_F(SimilarTest, NothingFoundLimitsAndCancel) {
  // Finding nothing is a success with an empty list, not an error, and must not look like a
  // cancelled search.
  const SimilarResult nowhere = Find("甲乙丙丁戊己庚辛壬癸");
  EXPECT_TRUE(nowhere.passages.empty());
  EXPECT_FALSE(nowhere.cancelled);

  CIndex index;
  ASSERT_TRUE(index.OpenFolder(s_fixture->data(), format::kBaseName, format::kWholeText).ok());
  SimilarResult result;
  // Six characters typed, but the comma does not count, which leaves five, one below the minimum.
  // The next passage is one above the maximum of 1000.
  const std::vector<std::uint32_t> tooShort = PassageCharacters("床前明月，光");
  const std::vector<std::uint32_t> tooLong(1001, 0x5E8A);
  EXPECT_EQ(FindSimilarPassages(index, tooShort, {}, result).kind(), ErrorKind::kUsage);
  EXPECT_EQ(FindSimilarPassages(index, tooLong, {}, result).kind(), ErrorKind::kUsage);

  // The flag is set before the search starts. Cancelling is reported in the result while the
  // status stays ok, so a caller has to look at both.
  std::atomic<bool> cancel{true};
  SimilarOptions options;
  options.cancel = &cancel;
  ASSERT_TRUE(FindSimilarPassages(index, PassageCharacters(kPoem), options, result).ok());
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(result.passages.empty());
}

TEST_F(SimilarTest, CommandLine) {
  const std::string passageFile = s_fixture->root() + "/passage.txt";
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the command runs. The line end does not count as a character.
  std::ofstream(passageFile) << kPoem << "\n";
  // Output is matched by substring, so an empty string in out or err accepts whatever was printed.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // stdout holds this
    std::string err;  // stderr holds this
  };
  // Only the beginning of the row, up to the first edit. end is the position of the last character
  // (21, two commas included), while passageEnd is one past the last index (20).
  const std::string row3 =
      R"({"doc":3,"page":1,"category":"唐詩","book":"唐詩選","volume":"卷一","score":85.0,"start":0,"end":21,)"
      R"("endDoc":3,"endPage":1,"passageStart":0,"passageEnd":20,"text":"牀前看月光疑是地上霜舉頭望山月低頭思故鄉",)"
      R"("differences":3,"alignment":[{"op":"variant","index":0,"passage":"床","text":"牀","doc":3,"position":0},)";
  // Range 4 is the contents slot of 唐詩選, documents 3 and 4. The main scope then leaves out the
  // annotated copy, so document 3 is the first row. Wrong usage exits with 2, a search without
  // results with 0.
  const Case cases[] = {
      {{kPoem, "--json", "--range", "4", "--scope", "main"}, 0, "{\"rows\":[" + row3, ""},
      {{"--file", passageFile, "--json", "--range", "4", "--scope", "main"}, 0, "{\"rows\":[" + row3, ""},
      {{kPoem, "--json", "--top", "1"}, 0, "],\"count\":1}\n", ""},
      {{kPoem, "--tsv", "--scope", "notes"},
       0,
       "score\tcategory\tbook\tvolume\tpage\tdoc\tstart\tendDoc\tend\ttext\tedits\n100.0\t唐詩\t唐詩選\t卷一\t2\t4\t",
       ""},
      {{kPoem, "--range", "4", "--scope", "main"}, 0, "edits:   1 床≈牀  3 明→看  14 明→山\n全部で 1 箇所でした。", ""},
      {{"甲乙丙丁戊己庚辛壬癸"}, 0, "類似の箇所は見つかりませんでした。", ""},
      {{"甲乙丙丁戊己庚辛壬癸", "--json"}, 0, "{\"rows\":[],\"count\":0}\n", ""},
      {{"床前明月，光"}, 2, "", "the passage holds 5 characters"},
      {{}, 2, "", "PASSAGE or --file"},
      {{kPoem, "--file", passageFile}, 2, "", "excludes"},
      {{"--file", s_fixture->root() + "/absent.txt"}, 2, "", "cannot read the passage file"},
      {{kPoem, "--range", "99"}, 2, "", "--range 99: no contents record"},
  };
  for (const Case& c : cases) {
    // One case has no arguments, so args[0] is read only after the check for empty.
    SCOPED_TRACE(c.args.empty() ? std::string("(no passage)") : c.args[0] + " " + std::to_string(c.args.size()));
    const CommandResult r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace nadr::test
