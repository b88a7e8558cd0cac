// One plain-text volume from arbitrary bytes: form feeds, blank lines,
// note markers (equal or not, one or more bytes), page sizes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/textimporter.h"
#include "page/indexedtext.h"

// The first byte holds the settings: its low six bits give a page size from 1 to 505 in steps of
// 8, its top two bits the note markers. For example, 0x83 gives 1 + 3 * 8 = 25 characters and
// round brackets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  nadr::import::TextImportOptions options;
  options.pageChars = 1 + (data[0] & 0x3F) * 8;
  switch (data[0] >> 6) {
    case 1:
      options.noteOpen = options.noteClose = "|";
      break;
    case 2:
      options.noteOpen = "(", options.noteClose = ")";
      break;
    case 3:
      options.noteOpen = "[[", options.noteClose = "]]";
      break;
    default:
      break;
  }
  nadr::import::SourceText text;
  // The volume starts after the settings byte; input the parser refuses ends the run normally, not
  // as a finding.
  if (!text.Parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), "v.txt").ok()) return 0;
  std::vector<std::string> pages;
  nadr::import::ImportSummary summary;
  nadr::import::ParseTextVolume(options, text, "書", "卷", pages, summary);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::vector<nadr::IndexedChar> chars;
    nadr::ExtractIndexedText(pages[i], static_cast<int>(i) + 1, chars);
    // The limit holds whatever page size was chosen above.
    if (chars.size() > nadr::import::kMaxPageCharacters) __builtin_trap();
  }
  return 0;
}
