// The page of a similar passage found: the span, the differences and the
// variants marked on exactly their characters, found by the search itself
// on a small anthology, including a place that runs on into the next page
// and one with an annotation inside that a main-text search passes over.
// The marks are read back from the page as the reader gets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/contents.h"
#include "data/format.h"
#include "data/index.h"
#include "page/pagetemplate.h"
#include "render/markedpage.h"
#include "render/similarpage.h"
#include "stats/passagetext.h"
#include "stats/passagewindow.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

constexpr char kNote[] = "<font size=-1 color=\"#993366\">";

// The searched cell of a page as text, every mark shown inline by its
// kind: [similar] {variant} (differs); tags dropped, anchors counted. A
// mark that opens inside another, or is left open, is reported, since the
// writer must keep marks flat and closed around tags.
struct ReadMarks {
  std::string text;
  int anchors = 0;
  bool anchorBeforeFirstMark = false;
  std::string error;
};

ReadMarks Read(const std::vector<char>& bytes, int pageNumber) {
  const std::string html(bytes.begin(), bytes.end());
  // Even page numbers search the first cell, odd ones the second.
  const std::size_t cell1 = html.find(kTitleToCell) + kTitleToCell.size();
  const std::size_t between = html.find(kBetweenCells);
  const std::size_t cell2 = between + kBetweenCells.size();
  const std::size_t tail = html.rfind(kPageTail);
  const std::string cell = pageNumber % 2 == 0 ? html.substr(cell1, between - cell1) : html.substr(cell2, tail - cell2);
  ReadMarks r;
  char closing = 0;
  bool marked = false;
  for (std::size_t i = 0; i < cell.size();) {
    if (cell[i] != '<') {
      r.text += cell[i++];
      continue;
    }
    const std::size_t end = cell.find('>', i);
    const std::string tag = cell.substr(i, end + 1 - i);
    i = end + 1;
    const struct {
      const char* opening;
      char open, close;
    } kinds[] = {{"<span class='similar' ", '[', ']'},
                 {"<span class='similar-variant' ", '{', '}'},
                 {"<span class='similar-differs' ", '(', ')'}};
    bool isMark = false;
    for (const auto& k : kinds)
      if (tag.rfind(k.opening, 0) == 0) {
        if (closing) r.error = "a mark opens inside another at " + r.text;
        const std::size_t at = i - tag.size();
        if (!marked) r.anchorBeforeFirstMark = r.anchors == 1 && at >= 4 && cell.compare(at - 4, 4, "</a>") == 0;
        marked = true;
        // Two marks of one kind that meet across a tag read as one.
        if (!r.text.empty() && r.text.back() == k.close)
          r.text.pop_back();
        else
          r.text += k.open;
        closing = k.close;
        isMark = true;
      }
    if (isMark) continue;
    if (tag == "</span>" && closing) {
      r.text += closing;
      closing = 0;
    } else if (tag.rfind("<a name=", 0) == 0) {
      ++r.anchors;
    } else if (closing) {
      r.error = "a mark encloses the tag " + tag;
    }
  }
  if (closing) r.error = "a mark is left open";
  return r;
}

class SimilarPageTest : public ::testing::Test {
 protected:
  // doc 0-2: 甲書 卷一 pages 1-3; doc 3-4: 乙書 卷一 pages 1-2. 床 and 牀 are
  // variants.
  static void SetUpTestSuite() {
    s_fixture = new test::CorpusFixture;
    s_fixture->AddPage("01_唐詩", "01_甲書", "01_卷一", 1, "李白<br>床前明月光，疑是地上霜。舉頭望明月，低頭思故鄉。");
    // A poem that runs on from page 2 into page 3, with text after it.
    s_fixture->AddPage("01_唐詩", "01_甲書", "01_卷一", 2, "王之渙<br>白日依山盡，黃河入海流。");
    s_fixture->AddPage("01_唐詩", "01_甲書", "01_卷一", 3, "欲窮千里目，更上一層樓。<p>後記");
    // Another print: 牀 for 床 (variant), 看 for 明 (substituted), 之 added.
    s_fixture->AddPage("01_唐詩", "02_乙書", "01_卷一", 1, "牀前看月光，疑是地上霜。舉頭望明月，低頭思故之鄉。");
    // A note inside the poem: read by a search of the whole text, passed
    // over by one of the main text.
    s_fixture->AddPage("01_唐詩", "02_乙書", "01_卷一", 2,
                       std::string("白日依山盡，") + kNote + "一作落</font>黃河入海流。");
    s_fixture->SetVariants("5E8A,7240\n");
    ASSERT_EQ(s_fixture->Build(), "");
  }
  static void TearDownTestSuite() { delete s_fixture; }

  static test::CorpusFixture* s_fixture;
};
test::CorpusFixture* SimilarPageTest::s_fixture = nullptr;

TEST_F(SimilarPageTest, MarksCoverExactlyTheSpanAndItsDifferences) {
  struct Case {
    const char* what;
    const char* passage;
    Scope scope;
    std::uint32_t doc;                                               // the place looked at, by its first page
    std::vector<std::pair<int /*page number*/, std::string>> pages;  // doc, doc + 1, ...
  };
  const Case cases[] = {
      {"an exact copy after an author's name",
       "床前明月光疑是地上霜舉頭望明月低頭思故鄉",
       Scope::kWhole,
       0,
       {{1, "李白[床前明月光，疑是地上霜。舉頭望明月，低頭思故鄉]。"}}},
      {"a variant, a substitution and an added character",
       "床前明月光疑是地上霜舉頭望明月低頭思故鄉",
       Scope::kWhole,
       3,
       {{1, "{牀}[前](看)[月光，疑是地上霜。舉頭望明月，低頭思故](之)[鄉]。"}}},
      {"a substitution in the first character",
       "明前明月光疑是地上霜舉頭望明月",
       Scope::kWhole,
       0,
       {{1, "李白(床)[前明月光，疑是地上霜。舉頭望明月]，低頭思故鄉。"}}},
      {"a span that runs on into the next page",
       "白日依山盡黃河入海流欲窮千里目更上一層樓",
       Scope::kWhole,
       1,
       {{2, "王之渙[白日依山盡，黃河入海流]。"}, {3, "[欲窮千里目，更上一層樓]。後記"}}},
      {"a note read by a search of the whole text",
       "白日依山盡黃河入海流",
       Scope::kWhole,
       4,
       {{2, "[白日依山盡，](一作落)[黃河入海流]。"}}},
      {"a note passed over by a search of the main text",
       "白日依山盡黃河入海流",
       Scope::kMain,
       4,
       {{2, "[白日依山盡]，一作落[黃河入海流]。"}}},
  };
  ContentsTable contents;
  ASSERT_TRUE(LoadContentsFile(s_fixture->data(), contents).ok());
  const VolumeRuns volumes = VolumeRuns::FromContents(*contents.m_pRootNode);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CIndex index;
    ASSERT_TRUE(index.OpenFolder(s_fixture->data(), format::kBaseName, IndexTypeOf(c.scope)).ok());
    SimilarOptions options;
    options.scope = c.scope;
    options.volumes = &volumes;
    options.minScore = 0;
    SimilarResult result;
    ASSERT_TRUE(FindSimilarPassages(index, PassageCharacters(c.passage), options, result).ok());
    const SimilarPassage* place = nullptr;
    for (const SimilarPassage& p : result.passages)
      if (p.doc == c.doc && !place) place = &p;
    ASSERT_NE(place, nullptr);
    ASSERT_EQ(place->endDoc - place->doc + 1, c.pages.size());
    for (std::size_t k = 0; k < c.pages.size(); ++k) {
      SCOPED_TRACE("page " + std::to_string(c.pages[k].first));
      std::vector<char> page;
      ASSERT_EQ(OpenSimilarPage(index, *place, c.doc + static_cast<std::uint32_t>(k), page), 1);
      const ReadMarks marks = Read(page, c.pages[k].first);
      EXPECT_EQ(marks.error, "");
      EXPECT_EQ(marks.text, c.pages[k].second);
      EXPECT_EQ(marks.anchors, 1);
      EXPECT_TRUE(marks.anchorBeforeFirstMark);
    }
    // The pages around the place are not its pages.
    std::vector<char> untouched = {'x'};
    if (c.doc > 0) {
      EXPECT_EQ(OpenSimilarPage(index, *place, c.doc - 1, untouched), 0);
      EXPECT_EQ(Read(untouched, 0).anchors, 0);
    }
  }
}

TEST_F(SimilarPageTest, RangesThatDoNotFitThePageAreRefused) {
  CIndex index;
  ASSERT_TRUE(index.OpenFolder(s_fixture->data(), format::kBaseName, format::kWholeText).ok());
  std::string page;
  int parity = 0;
  ASSERT_TRUE(index.FileList().ReadPage(2, page, parity));  // 欲窮千里目，更上一層樓。後記: 13 positions
  struct Case {
    std::vector<MarkedRange> ranges;
    int anchors;
  } cases[] = {
      {{}, 0},
      {{{0, 12, MarkKind::kSimilar}}, 1},
      {{{0, 13, MarkKind::kSimilar}}, -1},
      {{{3, 2, MarkKind::kSimilar}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchors);
    std::vector<char> out = {'x'};
    EXPECT_EQ(MakeMarkedPage(page, parity, c.ranges, out), c.anchors);
    if (c.anchors < 0) {
      EXPECT_EQ(out, std::vector<char>{'x'});
    }
  }
}

}  // namespace
}  // namespace nadr
