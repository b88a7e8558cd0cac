/*
 * Checks a file's bytes as UTF-8 and cuts them into numbered lines. Load reads the file and hands
 * the bytes to Parse, which keeps them in m_bytes. The lines are views into that string, so they
 * hold only until the next Parse or the end of the SourceText.
 */
#include "import/sourcetext.h"

#include <cstdio>

#include "data/datafile.h"

namespace nadr::import {

// Reads the byte at `pos` unchecked, so `pos` must lie inside the text.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // overlong
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;   // overlong
    if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // Has to come before the continuation bytes are read, as a sequence cut off by the end of the
  // text has none there.
  if (pos + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  // Counts the bytes that are not continuation bytes (10xxxxxx): "a" followed by E3 80 80 gives 2.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

Status SourceText::Load(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return Status::Io(path + ": cannot read");
  return Parse(std::move(bytes), path);
}

Status SourceText::Parse(std::string bytes, const std::string& path) {
  m_path = path;
  m_bytes = std::move(bytes);
  m_lines.clear();
  std::string_view text = m_bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      m_lines.push_back({line++, text.substr(lineStart, i - lineStart)});
      i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      lineStart = i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(c));
      // The column counts characters, as an editor shows it.
      const std::size_t column = CountCodePoints(text.substr(lineStart, i - lineStart)) + 1;
      return Status::Corrupt(Where(line) + ": not UTF-8 (byte " + hex + " at column " + std::to_string(column) +
                             "); convert the file to UTF-8");
    }
    i += length;
  }
  // A last line without a line end is kept; a file that ends in one gets no extra empty line.
  if (lineStart < text.size()) m_lines.push_back({line, text.substr(lineStart)});
  return {};
}

}  // namespace nadr::import
