/*
 * Checks how a table of variant characters is read from text, how its groups map to index slots
 * and how a string is expanded into its variant forms. Every test parses tables of its own and
 * then queries them, so no state passes from one test to the next. Slots follow the index of a
 * group, which makes the order of lines in the table part of the result.
 */
#include <gtest/gtest.h>

#include "data/variants.h"

#include <cstdio>

namespace nadr {
namespace {

using Groups = std::vector<std::vector<std::uint32_t>>;

TEST(VariantTableTest, ParsesLinesAndFields) {
  struct Case {
    const char* name;
    std::string text;
    Groups groups;
  };
  const Case cases[] = {
      {"plain", "4E07,842C\n5F0C,4E00\n", {{0x4E07, 0x842C}, {0x5F0C, 0x4E00}}},
      {"CRLF ends the last number", "4E07,842C\r\n5F0C\r\n", {{0x4E07, 0x842C}, {0x5F0C}}},
      {"a line of CR alone is a group of 0", "4E07\r\n\r\n842C\r\n", {{0x4E07}, {0}, {0x842C}}},
      {"empty lines and fields", "\n\n,4E07,,842C,\n\n", {{0x4E07, 0x842C}}},
      {"0x prefix and spaces", " 0x4e07, \t842c", {{0x4E07, 0x842C}}},
      {"no digit reads 0", "zz,4E07", {{0, 0x4E07}}},
      {"0x with no digit reads 0", "0x,0xg", {{0, 0}}},
      {"surrogate-plane code points", "20000,2A6DF", {{0x20000, 0x2A6DF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VariantTable t;
    t.Parse(c.text);
    EXPECT_EQ(t.Groups(), c.groups);
  }
}

// A slot is 88065 plus the index of the group, counted from 0. 4E00 stands in groups 3 and 7 and
// takes 88068 from the first; 58F9 stands in group 7 alone and gets 88072.
TEST(VariantTableTest, FirstGroupGivesTheSlot) {
  VariantTable t;
  t.Parse("1\n2\n3\n4E00,5F0C\n5\n6\n7\n4E00,58F9\n");
  int slot = -1;
  ASSERT_TRUE(t.FindVariantSlot(0x4E00, slot));
  EXPECT_EQ(slot, 88068);
  ASSERT_TRUE(t.FindVariantSlot(0x58F9, slot));
  EXPECT_EQ(slot, 88072);
  EXPECT_FALSE(t.FindVariantSlot(0x4E01, slot));
}

TEST(VariantTableTest, GroupsPastTheSlotSpaceHaveNoSlot) {
  // Group g holds the one code point 0x30000 + g.
  std::string text;
  char line[16];
  // 88065 + 11934 = 99999 is the last slot. Group 11935 would need 100000, so its lookup fails.
  for (int g = 0; g < 11936; ++g) {
    std::snprintf(line, sizeof line, "%X\n", 0x30000 + g);
    text += line;
  }
  VariantTable t;
  t.Parse(text);
  int slot = -1;
  EXPECT_TRUE(t.FindVariantSlot(0x30000 + 11934, slot));
  EXPECT_EQ(slot, 99999);
  EXPECT_FALSE(t.FindVariantSlot(0x30000 + 11935, slot));
  EXPECT_EQ(t.GroupOf(0x30000 + 11935), 11935) << "kept for ExpandVariants";
}

TEST(VariantTableTest, ExpandVariantsOrderAndRepeats) {
  VariantTable t;
  t.Parse("4E00,5F0C\n4E8C,5F0D,8CAE\n20000,4E09\n");
  struct Case {
    std::u16string text;
    std::vector<std::u16string> forms;
  };
  // The leftmost character changes slowest. Members come in the table's order, not the typed one
  // first: 三 gives U+20000 before itself.
  const Case cases[] = {
      {u"五四", {u"五四"}},
      {u"", {u""}},
      {u"一二", {u"一二", u"一弍", u"一貮", u"弌二", u"弌弍", u"弌貮"}},
      {u"一 *", {u"一 *", u"弌 *"}},
      {u"三", {u"\xD840\xDC00", u"三"}},
      {u"\xD840\xDC00", {u"\xD840\xDC00", u"三"}},
  };
  for (const Case& c : cases) EXPECT_EQ(t.ExpandVariants(c.text), c.forms);

  VariantTable twice;
  twice.Parse("4E00,4E00\n");  // a member listed twice yields each form twice
  EXPECT_EQ(twice.ExpandVariants(u"一"), (std::vector<std::u16string>{u"一", u"一"}));
}

}  // namespace
}  // namespace nadr
