// A text file as the importers read it: checked to be UTF-8, without its
// byte-order mark, cut into lines at LF, CRLF or a lone CR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/error.h"

namespace nadr::import {

struct SourceLine {
  std::size_t number;     // 1-based line number in the file
  std::string_view text;  // without the line end
};

class SourceText {
 public:
  // Reads `path`. Refuses a file that cannot be read or is not UTF-8,
  // naming the file, the line and the first byte that is not.
  Status Load(const std::string& path);
  // The same for bytes already in memory; `path` only names them in messages.
  Status Parse(std::string bytes, const std::string& path);

  const std::string& Path() const { return m_path; }
  const std::vector<SourceLine>& Lines() const { return m_lines; }
  // "path:line", the place a message names.
  std::string Where(std::size_t line) const { return m_path + ":" + std::to_string(line); }

 private:
  std::string m_path;
  std::string m_bytes;
  std::vector<SourceLine> m_lines;
};

// The length of the valid UTF-8 sequence at `pos`, or 0 when the bytes
// there are not one (overlong forms, surrogates and values above U+10FFFF
// are not).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

// Code points of valid UTF-8 text.
std::size_t CountCodePoints(std::string_view text);

}  // namespace nadr::import
