#include "page/displaytext.h"

#include <string_view>

#include "data/codeconverter.h"

namespace nadr {

namespace {

bool IsBreakTag(std::string_view tag) {
  return tag.starts_with("<br") || tag.starts_with("<BR") || tag.starts_with("<p") || tag.starts_with("<P") ||
         tag.starts_with("<h4") || tag.starts_with("<H4");
}

}  // namespace

DisplayText MakeDisplayText(const std::vector<FilterItem>& runs, const std::vector<IndexedChar>& chars) {
  DisplayText shown;
  shown.begin.resize(chars.size());
  shown.end.resize(chars.size());
  std::size_t next = 0;  // the next indexed character, in run and offset order
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string_view text = runs[r].text;
    const bool note = runs[r].kind == 1;
    if (note) shown.text += U'〔';
    std::size_t i = 0;
    while (i < text.size()) {
      if (next < chars.size() && chars[next].run == r && chars[next].offset == i) {
        shown.begin[next] = static_cast<std::uint32_t>(shown.text.size());
        shown.text += static_cast<char32_t>(chars[next].codePoint);
        shown.end[next] = static_cast<std::uint32_t>(shown.text.size());
        i += chars[next].length;
        ++next;
      } else if (text[i] == '<') {
        const std::size_t close = text.find('>', i + 1);
        const std::size_t stop = close == std::string_view::npos ? text.size() : close + 1;
        if (IsBreakTag(text.substr(i, stop - i))) shown.text += U'／';
        i = stop;
      } else {
        const Utf8Read c = NextUtf8(text, i);
        // Line ends in the page source are not breaks a reader sees.
        if (c.codePoint != '\n' && c.codePoint != '\r') shown.text += static_cast<char32_t>(c.codePoint);
        i += static_cast<std::size_t>(c.bytes);
      }
    }
    if (note) shown.text += U'〕';
  }
  return shown;
}

}  // namespace nadr
