// The local alignment on hand-made pairs: what each kind of edit looks
// like, where the ends fall, and when variants agree.
#include <gtest/gtest.h>

#include <string>

#include "stats/alignment.h"
#include "stats/passagetext.h"

namespace nadr {
namespace {

// 床 and 牀 are one group; 三 is in two (叁's first, then 參's). As in the
// search, a passage character agrees with the members of its own first
// group: 參 (group 2: 參 三) with 三, but 三 (group 1: 三 叁) not with 參.
constexpr char kGroups[] = "5E8A,7240\n4E09,53C1\n53C3,4E09\n";

std::vector<AlignChar> Chars(const CharEquality& eq, const std::string& utf8) {
  std::vector<AlignChar> out;
  for (std::uint32_t c : PassageCharacters(utf8)) out.push_back(eq.Char(c));
  return out;
}

// One letter per step: = same, ~ variant, s substituted, a added, d dropped.
std::string Ops(const Alignment& a) {
  std::string out;
  for (const AlignStep& s : a.steps) out += "=~sad"[static_cast<int>(s.op)];
  return out;
}

struct Case {
  const char* what;
  const char* passage;
  const char* text;
  bool variants;
  const char* ops;
  std::uint32_t passageBegin, passageEnd, textBegin, textEnd;
};

TEST(AlignmentTest, EditsAndEnds) {
  const Case cases[] = {
      {"exact copy inside other text", "床前明月光疑", "甲乙床前明月光疑丙丁", true, "======", 0, 6, 2, 8},
      {"one substituted", "床前明月光疑", "床前看月光疑", true, "==s===", 0, 6, 0, 6},
      {"text adds one", "床前明月光疑", "床前明之月光疑", true, "===a===", 0, 6, 0, 7},
      {"text drops one", "床前明月光疑", "床前明光疑", true, "===d==", 0, 6, 0, 5},
      {"variant with variants on", "床前明月光疑", "牀前明月光疑", true, "~=====", 0, 6, 0, 6},
      {"variant with variants off", "床前明月光疑", "牀前明月光疑", false, "s=====", 0, 6, 0, 6},
      {"text character in the passage character's group, not its first", "一二參四五六", "一二三四五六", true,
       "==~===", 0, 6, 0, 6},
      {"text character outside the passage character's first group", "一二三四五六", "一二參四五六", true, "==s===", 0,
       6, 0, 6},
      {"first character differs: kept, not clipped", "床前明月光疑", "乙牀前明月光疑", false, "s=====", 0, 6, 1, 7},
      {"last character differs: kept", "床前明月光疑", "床前明月光是", true, "=====s", 0, 6, 0, 6},
      // Only the middle is shared: the alignment covers it alone.
      {"shared stretch of a longer passage", "甲乙丙丁戊己床前明月光疑庚辛壬癸子丑", "天地床前明月光疑玄黃", true,
       "======", 6, 12, 2, 8},
      {"punctuation and breaks do not count", "床前，明月<br>光疑。", "床前明月光疑", true, "======", 0, 6, 0, 6},
      {"nothing shared", "床前明月光疑", "甲乙丙丁戊己", true, "", 0, 0, 0, 0},
  };
  VariantTable table;
  table.Parse(kGroups);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CharEquality eq = c.variants ? CharEquality(table) : CharEquality();
    const Alignment a = AlignLocal(Chars(eq, c.passage), Chars(eq, c.text), eq);
    EXPECT_EQ(Ops(a), c.ops);
    EXPECT_EQ(a.passageBegin, c.passageBegin);
    EXPECT_EQ(a.passageEnd, c.passageEnd);
    EXPECT_EQ(a.textBegin, c.textBegin);
    EXPECT_EQ(a.textEnd, c.textEnd);
    int score = 0;
    for (const AlignStep& s : a.steps) score += AlignScoring{}.Of(s.op);
    EXPECT_EQ(a.score, score);
  }
}

TEST(AlignmentTest, StepsPointAtTheirCharacters) {
  // 床前明月之光疑 against 床前看月光: 明→看 at passage 2 / text 2, 之 dropped
  // before text 4 (光), 疑 dropped at the end, after the last text character.
  const CharEquality eq;
  const Alignment a = AlignLocal(Chars(eq, "床前明月之光疑"), Chars(eq, "床前看月光"), eq);
  ASSERT_EQ(Ops(a), "==s=d=d");
  const std::pair<std::uint32_t, std::uint32_t> at[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 5}};
  for (std::size_t k = 0; k < a.steps.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(a.steps[k].passage, at[k].first);
    EXPECT_EQ(a.steps[k].text, at[k].second);
  }
  EXPECT_EQ(a.textEnd, 5u);
}

}  // namespace
}  // namespace nadr
