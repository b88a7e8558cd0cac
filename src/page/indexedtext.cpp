/*
 * Turns the searched cell of a page into a list of numbered characters, each with the run and byte
 * range it came from. ExtractIndexedText cuts the page and picks the cell by parity,
 * ExtractIndexedRuns walks the runs, and IndexRun scans the bytes of one run. A single position
 * counter is handed by reference from run to run, so the numbering goes on across main text and
 * annotations.
 */
#include "page/indexedtext.h"

#include "text/codeconverter.h"
#include "page/annotationsplitter.h"
#include "page/pagesections.h"

namespace nadr {

bool ReadCharacterReference(std::string_view text, std::size_t pos, std::uint32_t& codePoint, std::size_t& length) {
  // The shortest reference, such as "&#5;", takes four bytes, so index pos + 3 must exist. Whether
  // the byte at pos is "&" is for the caller to check.
  if (pos + 3 >= text.size() || text[pos + 1] != '#') return false;
  std::size_t i = pos + 2;
  const bool hex = text[i] == 'x' || text[i] == 'X';
  if (hex) ++i;
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    char c = text[i];
    int d = c >= '0' && c <= '9'          ? c - '0'
            : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
    if (d < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(d);
    // Tested after each digit, so value cannot overflow however many digits follow.
    if (value > 0x10FFFF) return false;
  }
  if (digits == 0 || i >= text.size() || text[i] != ';') return false;
  codePoint = static_cast<std::uint32_t>(value);
  length = i + 1 - pos;
  return true;
}

namespace {

void IndexRun(std::string_view text, std::uint32_t run, bool inAnnotation, std::vector<IndexedChar>& out,
              std::uint32_t& position, std::uint32_t limit) {
  std::size_t i = 0;
  while (i < text.size() && position < limit) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '<') {
      std::size_t close = text.find('>', i + 1);
      // An unclosed tag ends this run only; the next run is still read.
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    std::uint32_t codePoint;
    std::size_t length;
    const std::size_t start = i;
    if (c == '&' && ReadCharacterReference(text, i, codePoint, length)) {
      i += length;
    } else if (c < 0x80) {
      ++i;  // ASCII has no slot
      continue;
    } else {
      Utf8Read r = NextUtf8(text, i);
      codePoint = r.codePoint;
      i += static_cast<std::size_t>(r.bytes);
    }
    // In "a一&#x4E00;" the "a" is passed over, 一 gets offset 1 and length 3, the reference offset 4
    // and length 8. If both have a slot, they take two consecutive positions.
    if (SlotOfCodePoint(codePoint) >= 0)
      out.push_back({codePoint, position++, inAnnotation, run, static_cast<std::uint32_t>(start),
                     static_cast<std::uint32_t>(i - start)});
  }
}

}  // namespace

void ExtractIndexedRuns(const std::vector<FilterItem>& runs, std::vector<IndexedChar>& out, std::uint32_t limit) {
  out.clear();
  std::uint32_t position = 0;
  for (std::size_t r = 0; r < runs.size() && position < limit; ++r)
    IndexRun(runs[r].text, static_cast<std::uint32_t>(r), runs[r].IsAnnotation(), out, position, limit);
}

void ExtractIndexedText(std::string_view page, int pageNumber, std::vector<IndexedChar>& out) {
  // Page numbers here are never negative: an odd one searches the second cell.
  std::vector<HTMLNode> sections;
  std::vector<FilterItem> runs;
  SplitSearchedSection(page, pageNumber % 2 == 0 ? 0 : 1, sections, runs);
  ExtractIndexedRuns(runs, out);
}

}  // namespace nadr
