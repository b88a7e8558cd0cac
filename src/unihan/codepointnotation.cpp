#include "unihan/codepointnotation.h"

#include <charconv>
#include <cstdio>

#include "text/codeconverter.h"

namespace nadr {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Control characters stay as typed too: "U+0000" must not put a NUL into a query.
bool IsCharacter(std::uint32_t value) {
  return value >= 0x20 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

// The length of the notation at `pos` and its code point; 0 when there is none.
std::size_t NotationAt(std::string_view text, std::size_t pos, std::uint32_t& codePoint) {
  std::string_view rest = text.substr(pos);
  auto number = [&](std::size_t start, std::size_t end, int base) {
    auto [p, ec] = std::from_chars(rest.data() + start, rest.data() + end, codePoint, base);
    return ec == std::errc() && p == rest.data() + end && IsCharacter(codePoint);
  };
  if (rest.size() >= 6 && (rest[0] == 'U' || rest[0] == 'u') && rest[1] == '+') {
    std::size_t end = 2;
    while (end < rest.size() && IsHexDigit(rest[end])) ++end;
    std::size_t digits = end - 2;
    return digits >= 4 && digits <= 6 && number(2, end, 16) ? end : 0;
  }
  if (rest.size() >= 4 && rest[0] == '&' && rest[1] == '#') {
    bool hex = rest[2] == 'x' || rest[2] == 'X';
    std::size_t start = hex ? 3 : 2;
    std::size_t semi = rest.find(';', start);
    // At most 8 digits: "&#x" followed by a long run is no character.
    if (semi == std::string_view::npos || semi == start || semi - start > 8) return 0;
    return number(start, semi, hex ? 16 : 10) ? semi + 1 : 0;
  }
  return 0;
}

}  // namespace

std::string ExpandCodePointNotation(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::uint32_t codePoint = 0;
    if (std::size_t length = NotationAt(text, pos, codePoint)) {
      AppendUtf8(codePoint, out);
      pos += length;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

std::string CodePointName(char32_t codePoint) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(codePoint));
  return buf;
}

}  // namespace nadr
