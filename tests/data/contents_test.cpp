/*
 * Builds contents records by hand, encodes them to bytes, parses those back into a table and
 * compares the resulting tree with one written as text. Rec, Encode and Parse form that path, and
 * Shape turns the tree into a string while checking the parent links. The tests cover nesting,
 * input that is dropped or cut, the table's size limit, and lookup of nodes by slot or by their
 * numbers.
 */
#include <gtest/gtest.h>

#include <random>

#include "data/contents.h"
#include "data/format.h"

namespace nadr {
namespace {

ContentsRecord Rec(std::u16string name, int level, int docID = 1, int docNo = 1, int page = 1) {
  return {std::move(name), level, docID, docNo, static_cast<std::uint16_t>(page)};
}

std::string Encode(const std::vector<ContentsRecord>& records) {
  std::string bytes;
  for (const ContentsRecord& r : records) bytes += EncodeContentsRecord(r);
  return bytes;
}

// Callers pass temporary strings that die at the end of their statement, so the table must not
// keep pointers into these bytes.
ContentsTable Parse(const std::string& bytes) {
  return ParseContents({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// Tree shape as text: "name(child,child)".
std::string Shape(const ContentsNodeTag& node) {
  // Each UTF-16 unit is narrowed to one char, so only trees with ASCII names can be compared this
  // way.
  std::string s(node.name.begin(), node.name.end());
  if (node.children.empty()) return s;
  s += '(';
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (i) s += ',';
    s += Shape(*node.children[i]);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(node.children[i]->parent, &node);
  }
  return s + ')';
}

TEST(ContentsTest, RecordsFormATreeUnderTheRoot) {
  ContentsTable t =
      Parse(Encode({Rec(u"A", 1), Rec(u"B", 2), Rec(u"C", 3), Rec(u"D", 3), Rec(u"E", 2), Rec(u"F", 1), Rec(u"G", 2)}));
  EXPECT_TRUE(t.problems.empty());
  EXPECT_EQ(Shape(*t.m_pRootNode), "root(A(B(C,D),E),F(G))");
  // Seven records plus the root, which counts as a node. Records therefore start at index 1, and
  // C, the third, is at 3.
  EXPECT_EQ(t.m_nNodeCount(), 8);
  EXPECT_EQ(t.m_NodeItem[3].name, u"C");
  EXPECT_EQ(t.m_pRootNode->level, 0);
}

TEST(ContentsTest, RecordsOutsideTheContractAreClipped) {
  std::string noTerminator = EncodeContentsRecord(Rec(u"", 1));
  // Sets the low byte of each of the 100 UTF-16 units in the 200-byte name field, including the
  // last one, which would otherwise be the terminator.
  for (std::size_t i = 0; i < 200; i += 2) noTerminator[i] = 'x';
  struct Case {
    const char* name;
    std::string bytes;
    std::string shape;
    std::size_t problems;
  };
  // The last column counts problems, one for each bad record. In "no parent dropped", A at level 2
  // has no level 1 before it and C at level 3 has no level 2, which gives 2. In the row after it,
  // D at level 3 goes under B, the last level 2 seen, although C came between.
  const Case cases[] = {
      {"level 0 dropped", Encode({Rec(u"A", 0), Rec(u"B", 1)}), "root(B)", 1},
      {"level 20 dropped", Encode({Rec(u"A", 1), Rec(u"B", 20)}), "root(A)", 1},
      {"level 19 kept in a chain",
       [] {
         std::vector<ContentsRecord> r;
         for (int l = 1; l <= 19; ++l) r.push_back(Rec(u"n", l));
         return Encode(r);
       }(),
       "root(n(n(n(n(n(n(n(n(n(n(n(n(n(n(n(n(n(n(n)))))))))))))))))))", 0},
      {"no parent dropped", Encode({Rec(u"A", 2), Rec(u"B", 1), Rec(u"C", 3)}), "root(B)", 2},
      {"nearest preceding parent, even under an earlier category",
       Encode({Rec(u"A", 1), Rec(u"B", 2), Rec(u"C", 1), Rec(u"D", 3)}), "root(A(B(D)),C)", 0},
      {"trailing partial record ignored", Encode({Rec(u"A", 1)}) + std::string(100, '\x01'), "root(A)", 1},
      {"name without terminator cut to 99", noTerminator, "root(" + std::string(99, 'x') + ")", 1},
      {"negative level dropped", Encode({Rec(u"A", -5)}), "root", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentsTable t = Parse(c.bytes);
    EXPECT_EQ(Shape(*t.m_pRootNode), c.shape);
    EXPECT_EQ(t.problems.size(), c.problems);
  }
}

TEST(ContentsTest, TableHoldsAtMost9999Records) {
  // Six records too many: 9999 are kept, the root makes 10000 nodes, and the surplus is reported
  // as one problem, not six.
  std::vector<ContentsRecord> records(10005, Rec(u"c", 1));
  ContentsTable t = Parse(Encode(records));
  EXPECT_EQ(t.m_nNodeCount(), 10000);
  EXPECT_EQ(t.m_pRootNode->children.size(), 9999u);
  EXPECT_EQ(t.problems.size(), 1u);
}

TEST(ContentsTest, TheParentRuleMatchesFindParentNode) {
  // Random valid sequences: each level at most one deeper than the last.
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<ContentsRecord> records;
    int level = 0;
    for (int i = 0; i < 60; ++i) {
      // Starting from 0 forces the first record to level 1. After a 3 the draw is 1 to 4, after a
      // 5 it stays 1 to 5, so a parent exists for every record.
      level = std::uniform_int_distribution<int>(1, std::min(level + 1, 5))(rng);
      records.push_back(Rec(std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), level, i + 1));
    }
    ContentsTable t = Parse(Encode(records));
    auto root = std::make_unique<ContentsNodeTag>();
    root->name = u"root";
    for (const ContentsRecord& r : records) {
      auto node = ContentsNodeTag::FromRecord(r);
      ContentsNodeTag* parent = FindParentNode(root.get(), *node);
      ASSERT_NE(parent, nullptr);
      // The parent is set before the move empties node; Shape checks this link later.
      node->parent = parent;
      parent->children.push_back(std::move(node));
    }
    EXPECT_EQ(Shape(*t.m_pRootNode), Shape(*root));
  }
}

TEST(ContentsTest, CoverageFindNodeAndPages) {
  ContentsNodeTag volume;
  volume.level = 3;
  volume.docID = 11;
  volume.docNo = 10;
  volume.curFileName = 5;
  // docID counts from 1 and documents from 0, so docID 11 with docNo 10 covers documents 10 to 19.
  // Document 12 is two past the first, hence page 5 + 2 = 7 below.
  for (auto [doc, covered] : {std::pair{9u, false}, {10u, true}, {19u, true}, {20u, false}})
    EXPECT_EQ(volume.Covers(doc), covered) << doc;
  EXPECT_EQ(volume.PageOf(12), 7u);

  // Two volumes in different books with equal numbers: each record of the
  // table finds its own node, by slot; a hand-made record finds the first
  // node with its numbers.
  ContentsTable t = Parse(Encode(
      {Rec(u"A", 1, 1, 4), Rec(u"B", 2, 1, 2), Rec(u"V1", 3, 1, 2, 1), Rec(u"C", 2, 1, 2), Rec(u"V2", 3, 1, 2, 1)}));
  for (int slot = 1; slot <= 5; ++slot) {
    SCOPED_TRACE(slot);
    ContentsNodeTag* found = FindNode(t.m_pRootNode.get(), t.m_NodeItem[static_cast<std::size_t>(slot)]);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, t.NodeAt(slot));
    EXPECT_EQ(found->slot, slot);
    EXPECT_EQ(found->name, t.m_NodeItem[static_cast<std::size_t>(slot)].name);
  }
  EXPECT_EQ(FindNode(t.m_pRootNode.get(), Rec(u"", 3, 1, 2, 1))->name, u"V1");
  EXPECT_EQ(FindNode(t.m_pRootNode.get(), Rec(u"", 3, 9, 9, 9)), nullptr);
  // Slot 0 belongs to no record, and 6 is one past the five parsed here.
  EXPECT_EQ(t.NodeAt(0), nullptr);
  EXPECT_EQ(t.NodeAt(6), nullptr);
}

TEST(ContentsTest, NameOf99UnitsFillsTheField) {
  std::u16string name(99, u'字');
  std::string bytes = EncodeContentsRecord(Rec(name, 1));
  // 99 units take 198 bytes, which leaves exactly the two bytes of the terminator. With it present
  // the name is read whole and no problem is reported.
  EXPECT_EQ(bytes.substr(198, 2), std::string(2, '\0'));
  ContentsTable t = Parse(bytes);
  EXPECT_EQ(t.m_NodeItem[1].name, name);
  EXPECT_TRUE(t.problems.empty());
}

}  // namespace
}  // namespace nadr
