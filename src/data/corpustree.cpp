/*
 * Converts between the names on disk in a corpus tree and what they stand for: the title a folder
 * shows and the number of a page.
 */
#include "data/corpustree.h"

#include <algorithm>
#include <cstdio>

namespace nadr::corpustree {

// "2024" has no underscore after its digits and stays whole. Just one prefix goes: "0001_12_x"
// shows as "12_x".
std::string DisplayName(std::string_view folderName) {
  std::size_t i = 0;
  while (i < folderName.size() && folderName[i] >= '0' && folderName[i] <= '9') ++i;
  // A name that is only the prefix ("01_") keeps it: a contents name is never empty.
  const bool prefixed = i > 0 && i + 1 < folderName.size() && folderName[i] == '_';
  return std::string(prefixed ? folderName.substr(i + 1) : folderName);
}

std::string FolderName(std::size_t ordinal, std::string_view displayName) {
  char prefix[32];  // room for any size_t
  std::snprintf(prefix, sizeof prefix, "%04zu_", ordinal);
  return prefix + std::string(displayName);
}

std::optional<int> PageNumberOfFile(std::string_view fileName) {
  if (fileName.size() <= 4 || !fileName.ends_with(".htm")) return std::nullopt;
  const std::string_view digits = fileName.substr(0, fileName.size() - 4);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  // Padding is removed before counting digits, so "00000012.htm" is still 12, and "0000.htm" gives
  // 0.
  const std::string_view significant = firstNonZero == std::string_view::npos ? "0" : digits.substr(firstNonZero);
  // Refused before the loop, where a long number would overflow an int; six digits fit.
  if (significant.size() > 6) return kMaxPageNumber + 1;
  int number = 0;
  for (char c : significant) number = number * 10 + (c - '0');
  return std::min(number, kMaxPageNumber + 1);
}

std::string PageFileName(std::size_t number, std::size_t pageCount) {
  // Depends on the volume's page count, not on this page, so page 1 of 12000 is "00001.htm".
  const int width = pageCount > 9999 ? 5 : 4;
  char name[32];
  std::snprintf(name, sizeof name, "%0*zu.htm", width, number);
  return name;
}

}  // namespace nadr::corpustree
