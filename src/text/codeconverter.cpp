/*
 * Converts between UTF-16 and UTF-8 one code point at a time, with AppendUtf8 and AppendUtf16
 * doing the encoding for the whole-string functions. Output is appended, so text already in the
 * target stays.
 */
#include "text/codeconverter.h"

namespace nadr {

namespace {
bool IsHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

CodePointRead NextCodePoint(std::u16string_view text, std::size_t pos) {
  std::uint32_t first = text[pos];
  if (IsHighSurrogate(first) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1])) {
    std::uint32_t second = text[pos + 1];
    // D840 DC00 gives 0x10000 + 0x40 * 0x400 + 0 = U+20000.
    return {0x10000 + (first - 0xD800) * 0x400 + (second - 0xDC00), 2};
  }
  return {first, 1};
}

void AppendUtf8(std::uint32_t c, std::string& target) {
  if (c < 0x80) {
    target += static_cast<char>(c);
  } else if (c < 0x800) {
    target += static_cast<char>(0xC0 | (c >> 6));
    target += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+4E00 takes this branch and becomes E4 B8 80.
    target += static_cast<char>(0xE0 | (c >> 12));
    target += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    target += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    target += static_cast<char>(0xF0 | (c >> 18));
    target += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    target += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    target += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::uint32_t c, std::u16string& target) {
  if (c >= 0x10000) {
    // What is left fits in 20 bits, ten for each half: U+20000 leaves 0x10000, written as D840
    // DC00.
    c -= 0x10000;
    target += static_cast<char16_t>(0xD800 + (c >> 10));
    target += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    target += static_cast<char16_t>(c);
  }
}

int Utf16ToUtf8(std::u16string_view source, std::string& target, int lenient) {
  // An upper bound that saves regrowing: a single unit takes three bytes at most, a pair four.
  target.reserve(target.size() + 4 * source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    std::uint32_t u = source[i];
    if (IsHighSurrogate(u)) {
      // Checked before the mode, so lenient conversion ends here too; what was converted so far
      // stays in the target.
      if (i + 1 == source.size()) return kUtf16EndsInsidePair;
      if (IsLowSurrogate(source[i + 1])) {
        AppendUtf8(0x10000 + (u - 0xD800) * 0x400 + (source[i + 1] - 0xDC00u), target);
        // Steps over the low half, which would otherwise be met again as unpaired.
        ++i;
        continue;
      }
      if (lenient == kUtf16Strict) return kUtf16Unpaired;
    } else if (IsLowSurrogate(u) && lenient == kUtf16Strict) {
      return kUtf16Unpaired;
    }
    AppendUtf8(u, target);
  }
  return kUtf16Converted;
}

int Utf16ToUtf8(const std::vector<char16_t>& source, std::vector<char>& target, int lenient) {
  std::string bytes;
  int status = Utf16ToUtf8(std::u16string_view(source.data(), source.size()), bytes, lenient);
  // Copied whatever the status, so on failure the target still gains the part converted before the
  // stop.
  target.insert(target.end(), bytes.begin(), bytes.end());
  return status;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    Utf8Read r = NextUtf8(text, i);
    AppendUtf16(r.codePoint, out);
    // NextUtf8 reports at least one byte even for malformed input, so the loop ends.
    i += static_cast<std::size_t>(r.bytes);
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  Utf16ToUtf8(text, out, kUtf16Lenient);
  return out;
}

}  // namespace nadr
