// Result rows on contents trees made in code, including trees the builder
// would not make (overlapping volumes, a book without volumes).
#include <gtest/gtest.h>

#include "text/codeconverter.h"
#include "data/contents.h"
#include "data/resultrows.h"

namespace nadr {
namespace {

ContentsNodeTag* Add(ContentsNodeTag& parent, const char16_t* name, int level, int docID, int docNo, int curFileName) {
  auto node = ContentsNodeTag::FromRecord({name, level, docID, docNo, static_cast<std::uint16_t>(curFileName)});
  node->parent = &parent;
  parent.children.push_back(std::move(node));
  return parent.children.back().get();
}

// root
//   經部 (docs 0-19)
//     周易 (0-9):  卷一 0-4 from page 1, 卷二 5-9 from page 1
//     尚書 (10-19): 卷一 10-19 from page 5
//   史部 (docs 20-24)
//     史記 (20-24), no volumes
struct Tree {
  ContentsNodeTag root;
  ContentsNodeTag *jing, *zhouyi, *zy1, *zy2, *shangshu, *ss1, *shi, *shiji;
  Tree() {
    root.name = u"root";
    jing = Add(root, u"經部", 1, 1, 20, 1);
    zhouyi = Add(*jing, u"周易", 2, 1, 10, 1);
    zy1 = Add(*zhouyi, u"卷一", 3, 1, 5, 1);
    zy2 = Add(*zhouyi, u"卷二", 3, 6, 5, 1);
    shangshu = Add(*jing, u"尚書", 2, 11, 10, 5);
    ss1 = Add(*shangshu, u"卷一", 3, 11, 10, 5);
    shi = Add(root, u"史部", 1, 21, 5, 1);
    shiji = Add(*shi, u"史記", 2, 21, 5, 1);
  }
};

struct Row {
  std::string category, book, volume;
  std::uint32_t doc, page, hits;
  bool operator==(const Row&) const = default;
};
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.doc << " p" << r.page << " x" << r.hits << " " << r.category << "/" << r.book << "/" << r.volume;
}
std::vector<Row> Rows(const ResultRowSet& t) {
  std::vector<Row> out;
  for (const SearchNodeTag& r : t.rows)
    out.push_back({Utf16ToUtf8(r.category), Utf16ToUtf8(r.bookName), Utf16ToUtf8(r.volume), r.doc, r.page, r.hits});
  return out;
}

const std::vector<std::uint32_t> kDocs = {12, 7, 0, 4, 22, 5, 19};
const std::vector<std::uint32_t> kHits = {1, 2, 3, 4, 5, 6, 7};

TEST(ResultRows, EachRangeLevelLabelsAndFilters) {
  Tree t;
  struct Case {
    const char* what;
    const ContentsNodeTag* range;
    std::vector<Row> rows;
    std::uint64_t total;
  };
  const std::vector<Case> cases = {
      // Equal pages keep the result order: doc 7 and doc 5 (page 3 and 1)...
      {"category",
       t.jing,
       {{"經部", "周易", "卷一", 0, 1, 3},
        {"經部", "周易", "卷二", 5, 1, 6},
        {"經部", "周易", "卷二", 7, 3, 2},
        {"經部", "周易", "卷一", 4, 5, 4},
        {"經部", "尚書", "卷一", 12, 7, 1},
        {"經部", "尚書", "卷一", 19, 14, 7}},
       23},
      {"book",
       t.zhouyi,
       {{"經部", "周易", "卷一", 0, 1, 3},
        {"經部", "周易", "卷二", 5, 1, 6},
        {"經部", "周易", "卷二", 7, 3, 2},
        {"經部", "周易", "卷一", 4, 5, 4}},
       15},
      {"volume", t.zy2, {{"經部", "周易", "卷二", 5, 1, 6}, {"經部", "周易", "卷二", 7, 3, 2}}, 8},
      // A book without volumes: no volume name, page 0.
      {"category without volumes", t.shi, {{"史部", "史記", "", 22, 0, 5}}, 5},
      {"book without volumes", t.shiji, {{"史部", "史記", "", 22, 0, 5}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResultRowSet result = BuildResultRows(*c.range, kDocs, kHits);
    EXPECT_EQ(Rows(result), c.rows);
    EXPECT_EQ(result.total, c.total);
  }
}

TEST(ResultRows, WholeWorkLabelsEveryRowThroughItsCategory) {
  Tree t;
  ResultRowSet result = BuildResultRowsWhole(t.root, kDocs, kHits);
  const std::vector<Row> rows = {
      {"經部", "周易", "卷一", 0, 1, 3}, {"經部", "周易", "卷二", 5, 1, 6},  {"經部", "周易", "卷二", 7, 3, 2},
      {"經部", "周易", "卷一", 4, 5, 4}, {"經部", "尚書", "卷一", 12, 7, 1}, {"經部", "尚書", "卷一", 19, 14, 7},
      {"史部", "史記", "", 22, 0, 5},
  };
  // Page 0 of the volume-less book sorts first.
  std::vector<Row> sorted = {rows[6], rows[0], rows[1], rows[2], rows[3], rows[4], rows[5]};
  EXPECT_EQ(Rows(result), sorted);
  EXPECT_EQ(result.total, 28u);

  // A document that no category covers keeps its row, unlabelled.
  const std::vector<std::uint32_t> outside = {30};
  const std::vector<std::uint32_t> one = {9};
  ResultRowSet lone = BuildResultRowsWhole(t.root, outside, one);
  EXPECT_EQ(Rows(lone), (std::vector<Row>{{"", "", "", 30, 0, 9}}));
  EXPECT_EQ(lone.total, 9u);
}

TEST(ResultRows, OverlappingVolumesTakeTheFirstThatCovers) {
  // Volumes out of order and overlapping: the first in tree order wins, as
  // a walk of the children would find it.
  ContentsNodeTag root;
  ContentsNodeTag* cat = Add(root, u"甲", 1, 1, 10, 1);
  ContentsNodeTag* book = Add(*cat, u"乙", 2, 1, 10, 1);
  Add(*book, u"後", 3, 6, 5, 100);
  Add(*book, u"全", 3, 1, 10, 1);
  Add(*book, u"空", 3, 3, 0, 1);  // covers nothing
  const std::vector<std::uint32_t> docs = {2, 7};
  const std::vector<std::uint32_t> hits = {1, 1};
  ResultRowSet result = BuildResultRows(*cat, docs, hits);
  EXPECT_EQ(Rows(result), (std::vector<Row>{{"甲", "乙", "全", 2, 3, 1}, {"甲", "乙", "後", 7, 102, 1}}));
}

TEST(ResultRows, NothingInRangeGivesNoRows) {
  Tree t;
  const std::vector<std::uint32_t> docs = {22, 23};
  const std::vector<std::uint32_t> hits = {4, 4};
  ResultRowSet result = BuildResultRows(*t.zhouyi, docs, hits);
  EXPECT_TRUE(result.rows.empty());
  EXPECT_EQ(result.total, 0u);
}

}  // namespace
}  // namespace nadr
