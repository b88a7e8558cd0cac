// Code points, character slots and UTF conversions shared by the index,
// the builder, the search and the page builder.
#pragma once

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
int SlotOfCodePoint(std::uint32_t codePoint);

// Appends the UTF-8 form of `source` to `target`. Returns 0 when done, 1 when
// the source ends inside a surrogate pair (the high surrogate is dropped), 3
// when strict mode (lenient == 0) meets an unpaired surrogate. In lenient mode
// an unpaired surrogate is written as the three bytes of its own value.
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
Utf8Read NextUtf8(std::string_view text, std::size_t pos);

// Whole-string conversions for the edges (command line, contents names).
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace nadr
