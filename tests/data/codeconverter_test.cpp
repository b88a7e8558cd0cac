/*
 * Checks the mapping from code points to index slots and the conversions between UTF-16 and UTF-8
 * on tables of edge cases. The malformed inputs matter most: lone surrogates, pairs cut off at the
 * end and broken UTF-8 each have a fixed result.
 */
#include <gtest/gtest.h>

#include "text/codeconverter.h"

namespace nadr {
namespace {

TEST(SlotOfCodePointTest, RangesAndTheirEdges) {
  // Within a range the slot grows with the code point: U+FAFF is 511 past U+F900, and 27904 + 511
  // is 28415. Counted from U+E000 instead, U+F900 would get 82357, which is why the order of the
  // range tests matters.
  const std::pair<std::uint32_t, int> cases[] = {
      {0x3400, 0},      {0x9FFF, 27647},  {0x33FF, -1},    {0xA000, -1},     {0xF900, 27904},
      {0xFAFF, 28415},  // compatibility ideographs before private use
      {0x20000, 32512}, {0x2A6DF, 75231}, {0x2A6E0, -1},   {0x2F800, 75232}, {0x2FA1F, 75775},
      {0x2FA20, -1},    {0x3041, -1},     {0x3042, 75776}, {0x30F6, 75956},  {0x30F7, -1},
      {0xE000, 75957},  {0xFFFF, 84148},  {0xFF1F, 83924}, {0x3000, -1},     {'*', -1},
      {'?', -1},        {0x10FFFF, -1},
  };
  for (auto [codePoint, slot] : cases) EXPECT_EQ(SlotOfCodePoint(codePoint), slot) << std::hex << codePoint;
}

TEST(NextCodePointTest, SurrogatePairsAndLoneSurrogates) {
  struct Case {
    std::u16string text;
    std::size_t pos;
    std::uint32_t codePoint;
    int units;
  };
  // 0xD840 and 0xDC00 combine to 0x20000. A lone surrogate is returned as it stands with one unit,
  // so a caller stepping by units still moves on.
  const Case cases[] = {
      {u"一", 0, 0x4E00, 1},
      {u"\xD840\xDC00", 0, 0x20000, 2},
      {u"\xD869\xDEDF", 0, 0x2A6DF, 2},
      {u"\xD840", 0, 0xD840, 1},        // high surrogate at the end
      {u"\xD840一", 0, 0xD840, 1},      // followed by no low surrogate
      {u"\xDC00\xD840", 0, 0xDC00, 1},  // low before high
      {u"a\xD840\xDC00", 1, 0x20000, 2},
  };
  for (const Case& c : cases) {
    CodePointRead r = NextCodePoint(c.text, c.pos);
    EXPECT_EQ(r.codePoint, c.codePoint);
    EXPECT_EQ(r.units, c.units);
  }
}

TEST(Utf16ToUtf8Test, StatusAndBytes) {
  struct Case {
    std::u16string source;
    int lenient;
    int status;
    std::string bytes;
  };
  // Lenient mode writes a lone surrogate in three bytes, but leaves out a high one at the very end
  // and reports it by status. Strict mode stops at the first unpaired one and keeps what it had
  // written.
  const Case cases[] = {
      {u"a\u00E9一", kUtf16Lenient, kUtf16Converted, "a\xC3\xA9\xE4\xB8\x80"},
      {u"\xD840\xDC00", kUtf16Lenient, kUtf16Converted, "\xF0\xA0\x80\x80"},
      {u"一\xD840", kUtf16Lenient, kUtf16EndsInsidePair, "\xE4\xB8\x80"},
      {u"\xD840一", kUtf16Lenient, kUtf16Converted, "\xED\xA1\x80\xE4\xB8\x80"},  // lone high
      {u"\xDC00", kUtf16Lenient, kUtf16Converted, "\xED\xB0\x80"},
      {u"\xDC00", kUtf16Strict, kUtf16Unpaired, ""},
      {u"a\xD840"
       u"b",
       kUtf16Strict, kUtf16Unpaired, "a"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    EXPECT_EQ(Utf16ToUtf8(c.source, out, c.lenient), c.status);
    EXPECT_EQ(out, "x" + c.bytes) << "appends, never clears";
  }
}

TEST(Utf8Test, MalformedBytesAdvanceOneAtATime) {
  // The two bytes of the cut-off character give two U+FFFD, not one for the whole sequence.
  EXPECT_EQ(Utf8ToUtf16("一\xE4\xB8"), u"一\uFFFD\uFFFD");
  EXPECT_EQ(Utf8ToUtf16("\xF0\xA0\x80\x80"), u"\xD840\xDC00");
  EXPECT_EQ(Utf8ToUtf16("\xC0\x80"), u"\uFFFD\uFFFD");  // overlong
}

}  // namespace
}  // namespace nadr
