/*
 * Ranks the characters of a radical by how often they occur, and turns typed text into a radical
 * number that can be passed to the ranking. Neither function keeps state between calls.
 */
#include "unihan/radicallist.h"

#include <algorithm>
#include <string>

#include "data/charcount.h"
#include "text/codeconverter.h"
#include "unihan/codepointnotation.h"

namespace nadr {

std::vector<RadicalCharCount> ListRadicalCharacters(const CharTable& table, int radical, int residualStrokes,
                                                    const IndexSet* indexes, const std::atomic<bool>* cancel) {
  std::vector<RadicalCharCount> rows;
  const bool counting = indexes && indexes->First().IsOpen();
  for (const RadicalMember& m : table.RadicalMembers(radical, residualStrokes)) {
    // Polled before each count, so a cancel waits for one count at most.
    if (cancel && cancel->load(std::memory_order_relaxed)) return rows;
    RadicalCharCount row{m, std::nullopt};
    if (counting) row.count = CountCharacter(*indexes, m.codePoint);
    rows.push_back(row);
  }
  // A missing count ranks as 0, so without counts all rows tie and the stable sort leaves them as
  // they were.
  std::stable_sort(rows.begin(), rows.end(), [](const RadicalCharCount& a, const RadicalCharCount& b) {
    return a.count.value_or(0) > b.count.value_or(0);
  });
  return rows;
}

int RadicalOfText(const CharTable& table, std::string_view text) {
  if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Checked before stoi, which throws on a number too large for int.
    if (text.size() > 3) return 0;
    const int number = std::stoi(std::string(text));
    return number >= 1 && number <= 214 ? number : 0;
  }
  const std::string expanded = ExpandCodePointNotation(text);
  if (expanded.empty()) return 0;
  const Utf8Read r = NextUtf8(expanded, 0);
  // The text must be exactly one character: "黽x" is 4 bytes but the first character takes 3, so it
  // gives 0.
  if (static_cast<std::size_t>(r.bytes) != expanded.size()) return 0;
  return table.RadicalOfCharacter(r.codePoint);
}

}  // namespace nadr
