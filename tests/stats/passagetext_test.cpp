// What a pasted passage counts: the characters a search compares.
#include <gtest/gtest.h>

#include "text/codeconverter.h"
#include "stats/passagetext.h"

namespace nadr {
namespace {

std::string Counted(const std::string& utf8) {
  std::u16string out;
  for (std::uint32_t c : PassageCharacters(utf8)) AppendUtf16(c, out);
  return Utf16ToUtf8(out);
}

TEST(PassageTextTest, CountedCharacters) {
  const struct {
    const char* typed;
    const char* counted;
  } cases[] = {
      {"學而時習之，不亦說乎。", "學而時習之不亦說乎"},
      {"有朋自遠方來：不亦樂乎？！", "有朋自遠方來不亦樂乎"},       // full-width forms with a slot
      {"人不知<br>而不慍\n 不亦君子乎", "人不知而不慍不亦君子乎"},  // tags, line ends, spaces
      {"&#x5B78;&#32780;abc 123", "學而"},                          // references; ASCII has no slot
      {"𠀀あア", "𠀀あア"},                                         // outside the basic plane, kana
      {"「子曰」、〔注〕﹁﹂︵︶", "子曰注"},                       // brackets, small and vertical forms
      {"\xff\xfe學", "學"},                                         // malformed bytes decode to U+FFFD
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Counted(c.typed), c.counted);
  }
}

TEST(PassageTextTest, LengthLimits) {
  const struct {
    std::size_t count;
    bool ok;
  } cases[] = {{0, false}, {5, false}, {6, true}, {1000, true}, {1001, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const Status s = CheckPassageLength(c.count);
    EXPECT_EQ(s.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(s.kind(), ErrorKind::kUsage);
      EXPECT_NE(s.message().find(std::to_string(c.count)), std::string::npos) << s.message();
    }
  }
}

}  // namespace
}  // namespace nadr
