// Corpus trees deeper than category, book and volume: a catalog's section
// and class above the books, beside a branch of the usual three levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/checker.h"
#include "data/contents.h"
#include "data/resultrows.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

namespace fs = std::filesystem;

// Takes the whole folder path, so a test can choose any depth; missing parent folders are created
// on the way. The four-digit file name carries the page number.
void AddPageAt(test::CorpusFixture& corpus, const std::string& folder, int page, const std::string& text) {
  char name[32];
  std::snprintf(name, sizeof name, "/%04d.htm", page);
  fs::create_directories(corpus.corpus() + "/" + folder);
  std::ofstream(corpus.corpus() + "/" + folder + name, std::ios::binary) << test::CorpusFixture::MakePage(page, text);
}

// Documents: 0, 1 卷一 of 周易; 2 卷二 of 周易 (pages from 5); 3 毛詩;
// 4 楚辭 in a three-level branch.
void MakeDeepCorpus(test::CorpusFixture& corpus) {
  AddPageAt(corpus, "01_經部/01_易類/01_周易/01_卷一", 1, "一");
  AddPageAt(corpus, "01_經部/01_易類/01_周易/01_卷一", 2, "二");
  AddPageAt(corpus, "01_經部/01_易類/01_周易/02_卷二", 5, "一");
  AddPageAt(corpus, "01_經部/02_詩類/01_毛詩/01_卷一", 1, "一");
  AddPageAt(corpus, "02_集部/01_楚辭/01_卷一", 1, "一");
}

// Checks the numbers of each record at each depth. A folder's docID is its first document plus
// one, docNo counts the documents below it, and the page is that of its first document.
TEST(DeepTreeTest, ContentsRecordsFollowEveryLevel) {
  test::CorpusFixture corpus;
  MakeDeepCorpus(corpus);
  ASSERT_EQ(corpus.Build(), "");
  ContentsTable t;
  ASSERT_TRUE(ReadContentsFile(corpus.data(), t));
  struct Row {
    std::u16string name;
    int level, docID, docNo, page;
  };
  // 經部 holds documents 0 to 3, hence docID 1 and docNo 4. 卷二 holds only document 2, hence docID 3,
  // docNo 1 and its first page, 5.
  const Row expected[] = {
      {u"經部", 1, 1, 4, 1}, {u"易類", 2, 1, 3, 1}, {u"周易", 3, 1, 3, 1}, {u"卷一", 4, 1, 2, 1},
      {u"卷二", 4, 3, 1, 5}, {u"詩類", 2, 4, 1, 1}, {u"毛詩", 3, 4, 1, 1}, {u"卷一", 4, 4, 1, 1},
      {u"集部", 1, 5, 1, 1}, {u"楚辭", 2, 5, 1, 1}, {u"卷一", 3, 5, 1, 1},
  };
  // Eleven records and the root.
  ASSERT_EQ(t.m_nNodeCount(), 12);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ContentsRecord& r = t.m_NodeItem[i + 1];
    EXPECT_TRUE(r.name == expected[i].name);
    EXPECT_EQ(r.level, expected[i].level);
    EXPECT_EQ(r.docID, expected[i].docID);
    EXPECT_EQ(r.docNo, expected[i].docNo);
    EXPECT_EQ(r.curFileName, expected[i].page);
  }
  // The checker finds the volumes at level 4 as well as at level 3.
  CheckReport report = CheckDataSet(corpus.data());
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(report.problems.empty()) << report.problems.front().message();
}

TEST(DeepTreeTest, ResultRowsNameTheBookAndVolumeOfTheLeaf) {
  test::CorpusFixture corpus;
  MakeDeepCorpus(corpus);
  ASSERT_EQ(corpus.Build(), "");
  ContentsTable t;
  ASSERT_TRUE(ReadContentsFile(corpus.data(), t));
  // Parallel lists: hits[i] is the hit count of docs[i].
  const std::vector<std::uint32_t> docs{0, 1, 2, 3, 4}, hits{1, 1, 1, 1, 1};
  struct Row {
    std::u16string category, book, volume;
    std::uint32_t page;
  };
  // Sorted by page: 0, 3, 4 on page 1, then 1 (page 2), then 2 (page 5).
  const Row whole[] = {{u"經部", u"周易", u"卷一", 1},
                       {u"經部", u"毛詩", u"卷一", 1},
                       {u"集部", u"楚辭", u"卷一", 1},
                       {u"經部", u"周易", u"卷一", 2},
                       {u"經部", u"周易", u"卷二", 5}};
  // The volume is the leaf, the book its parent and the category the top level. The class 易類
  // between category and book shows up in no column.
  ResultRowSet rows = BuildResultRowsWhole(*t.m_pRootNode, docs, hits);
  ASSERT_EQ(rows.rows.size(), std::size(whole));
  for (std::size_t i = 0; i < std::size(whole); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(rows.rows[i].category == whole[i].category);
    EXPECT_TRUE(rows.rows[i].bookName == whole[i].book);
    EXPECT_TRUE(rows.rows[i].volume == whole[i].volume);
    EXPECT_EQ(rows.rows[i].page, whole[i].page);
  }
  // A search over the class 易類 and over the book 周易 labels the same way.
  for (int slot : {2, 3}) {
    SCOPED_TRACE(slot);
    // Slot 2 is 易類 and slot 3 is 周易. Both cover documents 0 to 2, so the same expectations hold
    // for either.
    ContentsNodeTag* range = FindNode(t.m_pRootNode.get(), t.m_NodeItem[static_cast<std::size_t>(slot)]);
    ASSERT_NE(range, nullptr);
    ResultRowSet ranged = BuildResultRows(*range, docs, hits);
    // Documents 3 and 4 lie outside the range and give no row. The remaining pages are 1, 2 and 5,
    // which puts 卷二 last.
    ASSERT_EQ(ranged.rows.size(), 3u);
    EXPECT_TRUE(ranged.rows[2].bookName == u"周易");
    EXPECT_TRUE(ranged.rows[2].volume == u"卷二");
    EXPECT_EQ(ranged.rows[2].page, 5u);
  }
}

// The root is level 0 and each folder adds one, so 19 nested folders reach the deepest level a
// record may have and 20 pass it.
TEST(DeepTreeTest, RefusesMoreLevelsThanContentsRecordsHold) {
  struct Case {
    int levels;
    bool ok;
  };
  for (const Case& c : {Case{19, true}, Case{20, false}}) {
    SCOPED_TRACE(c.levels);
    // A new corpus for each case, so that the folders of one do not end up in the build of the
    // next.
    test::CorpusFixture corpus;
    std::string folder = "l1";
    for (int level = 2; level <= c.levels; ++level) folder += "/l" + std::to_string(level);
    AddPageAt(corpus, folder, 1, "一");
    std::string message = corpus.Build();
    if (c.ok) {
      EXPECT_EQ(message, "");
    } else {
      // The refusal must name both the level reached and the limit.
      EXPECT_NE(message.find("level 20"), std::string::npos) << message;
      EXPECT_NE(message.find("19"), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace nadr
