// The Kanseki Repository's table of characters that Unicode lacks (a clone
// of KR-Gaiji): per code a Unicode character where one exists, a
// normalised form, and an image. Lines of charlist.org.txt read
//   KR0005 <TAB> 00027142 <TAB> 將 <TAB> 将 <TAB> [[file:images/KR0005.png]]
// (code, count, character or description, normalised form, image link).
// A character field of one code point is a Unicode character; a guess
// ("㴱?"), a description ("[沔-丏+丐]") or nothing is not.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/error.h"

namespace nadr::import {

struct GaijiEntry {
  std::uint32_t unicode = 0;  // 0: none
  std::string shown;          // the character field as written ("㴱?"), for the tooltip
  std::string normalised;
  std::string image;  // file name inside images/, or empty
};

class KanripoGaiji {
 public:
  // Reads DIR/charlist.org.txt. Refuses a folder without it or a table
  // with no code in it.
  Status Load(const std::string& dir);
  // Takes one line of the table; other lines change nothing. The first
  // line for a code counts.
  void AddLine(std::string_view line);

  // The entry of a code without "&" and ";" ("KR0990"), or nullptr.
  const GaijiEntry* Find(std::string_view code) const;
  // The entry's image as a "data:" URL, read once; empty when the file is
  // missing or unreadable.
  const std::string& ImageUrl(const GaijiEntry& entry) const;
  std::size_t Size() const { return m_entries.size(); }

 private:
  std::string m_dir;
  std::map<std::string, GaijiEntry, std::less<>> m_entries;
  mutable std::map<std::string, std::string, std::less<>> m_images;  // by file name
};

// Base64 of `bytes` (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

}  // namespace nadr::import
