// A juan file from arbitrary bytes: header, page breaks (with and without
// ">"), notes and their columns, codes with and without a code table,
// glyph descriptions, org lines, cuts of long stretches. Every page must
// come out whole: the searched cell and the index's view of it readable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/kanripogaiji.h"
#include "import/kanripojuan.h"
#include "page/indexedtext.h"

namespace {

const nadr::import::KanripoGaiji& Table() {
  static const nadr::import::KanripoGaiji table = [] {
    nadr::import::KanripoGaiji t;
    t.AddLine("KR0005\t00027142\t將\t将\t[[file:images/KR0005.png]]");
    t.AddLine("KR0007\t00022701\t𫠦\t所\t[[file:images/KR0007.png]]");
    t.AddLine("KR0990\t00000177\t\t\t[[file:images/KR0990.png]]");
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the page size and whether the table is there.
  const std::size_t pageChars = 1 + (data[0] & 0x3F) * 4;
  const bool withTable = data[0] & 0x40;
  nadr::import::SourceText text;
  if (!text.Parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), "KR9z0001_001.txt").ok()) return 0;
  nadr::import::ReadKanripoHeader(text);
  nadr::import::HasKanripoText(text);
  nadr::import::JuanOptions options;
  options.title = "易傳";
  options.volume = "卷一";
  options.pageChars = pageChars;
  options.gaiji = withTable ? &Table() : nullptr;
  std::vector<std::string> pages;
  nadr::import::ImportSummary summary;
  nadr::import::ParseKanripoJuan(text, options, pages, summary);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::vector<nadr::IndexedChar> chars;
    nadr::ExtractIndexedText(pages[i], static_cast<int>(i) + 1, chars);
    characters += chars.size();
  }
  // Indexed characters are characters of text: a page never invents any.
  if (characters > summary.characters) __builtin_trap();
  return 0;
}
