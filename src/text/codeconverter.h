// Code points, character slots and UTF conversions shared by the index,
// the builder, the search and the page builder.
#pragma once

#include "text/charclass.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nadr {

struct CodePointRead {
  std::uint32_t codePoint;
  int units;  // 1, or 2 for a surrogate pair
};

// One character of a UTF-16 string at unit `pos` (< text.size()). Unpaired
// surrogates stand for themselves.
CodePointRead NextCodePoint(std::u16string_view text, std::size_t pos);

// The posting-list slot of a code point, or -1 when it is not indexed.
// Inline, like NextUtf8: the builder and the tools call both for every
// character of every page.
inline int SlotOfCodePoint(std::uint32_t c) {
  // The ranges are tried in this order; the compatibility ideographs at
  // U+F900..U+FAFF take their own row before the private-use row below.
  if (c >= 0x3400 && c <= 0x9FFF) return static_cast<int>(c - 0x3400);
  if (c >= 0xF900 && c <= 0xFAFF) return static_cast<int>(c - 0x8C00);
  if (c >= 0x20000 && c <= 0x2A6DF) return static_cast<int>(c - 0x18100);
  if (c >= 0x2F800 && c <= 0x2FA1F) return static_cast<int>(c - 0x1D220);
  if (c >= 0x3042 && c <= 0x30F6) return static_cast<int>(c + 0xF7BE);
  if (c >= 0xE000 && c <= 0xFFFF) return static_cast<int>(c + 0x48B5);
  return -1;
}

// Punctuation that an editor adds to a text (text/charclass.h).
inline bool IsPunctuation(std::uint32_t c) { return text::IsPunctuation(c); }

// What Utf16ToUtf8 returns. The numbers are part of its contract: callers
// that stored or compared them before the names existed still agree.
enum Utf16ToUtf8Result : int {
  kUtf16Converted = 0,       // every unit written
  kUtf16EndsInsidePair = 1,  // the source ends after a high surrogate (dropped)
  kUtf16Unpaired = 3,        // strict mode met an unpaired surrogate
};
// Its `lenient` argument.
enum Utf16ToUtf8Mode : int { kUtf16Strict = 0, kUtf16Lenient = 1 };

// Appends the UTF-8 form of `source` to `target`. Returns kUtf16Converted
// when done, kUtf16EndsInsidePair when the source ends inside a surrogate pair
// (the high surrogate is dropped), kUtf16Unpaired when strict mode
// (kUtf16Strict) meets an unpaired surrogate. In lenient mode an unpaired
// surrogate is written as the three bytes of its own value.
int Utf16ToUtf8(std::u16string_view source, std::string& target, int lenient);
int Utf16ToUtf8(const std::vector<char16_t>& source, std::vector<char>& target, int lenient);

// Appends one code point as UTF-8 (surrogate values as three bytes).
void AppendUtf8(std::uint32_t codePoint, std::string& target);
// Appends one code point as UTF-16 (a pair above U+FFFF).
void AppendUtf16(std::uint32_t codePoint, std::u16string& target);

// Decodes one UTF-8 character at `pos`. Malformed input yields U+FFFD for a
// single byte, so decoding always advances.
struct Utf8Read {
  std::uint32_t codePoint;
  int bytes;
};
inline Utf8Read NextUtf8(std::string_view text, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) return {b0, 1};
  int need = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
  if (need < 0 || b0 >= 0xF5) return {0xFFFD, 1};
  if (pos + static_cast<std::size_t>(need) >= text.size()) return {0xFFFD, 1};
  std::uint32_t c = b0 & (0x3F >> need);
  for (int k = 1; k <= need; ++k) {
    unsigned char b = byte(pos + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    c = c << 6 | (b & 0x3F);
  }
  static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[need] || c > 0x10FFFF) return {0xFFFD, 1};
  return {c, need + 1};
}

// Whole-string conversions for the edges (command line, contents names).
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace nadr
