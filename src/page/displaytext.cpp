#include "page/displaytext.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "text/codeconverter.h"

namespace nadr {

namespace {

bool IsBreakTag(std::string_view tag) {
  return tag.starts_with("<br") || tag.starts_with("<BR") || tag.starts_with("<p") || tag.starts_with("<P") ||
         tag.starts_with("<h4") || tag.starts_with("<H4");
}

// The escapes a page writer puts into text ("&amp;KR1239;" stands for the
// code "&KR1239;"): the character and the escape's length, or 0.
std::size_t NamedReference(std::string_view text, std::size_t pos, char32_t& shown) {
  static constexpr std::pair<std::string_view, char32_t> kNames[] = {
      {"&amp;", U'&'}, {"&lt;", U'<'}, {"&gt;", U'>'}, {"&quot;", U'"'}};
  for (const auto& [name, c] : kNames)
    if (text.substr(pos).starts_with(name)) {
      shown = c;
      return name.size();
    }
  return 0;
}

// Appends the shown form of `text`, a stretch of one run.
void AppendRunText(std::string_view text, std::u32string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<') {
      const std::size_t close = text.find('>', i + 1);
      const std::size_t stop = close == std::string_view::npos ? text.size() : close + 1;
      if (IsBreakTag(text.substr(i, stop - i))) out += U'／';
      i = stop;
      continue;
    }
    std::uint32_t codePoint = 0;
    std::size_t length = 0;
    if (c == '&' && ReadCharacterReference(text, i, codePoint, length)) {
      out += static_cast<char32_t>(codePoint);
      i += length;
      continue;
    }
    char32_t named = 0;
    if (const std::size_t n = c == '&' ? NamedReference(text, i, named) : 0) {
      out += named;
      i += n;
      continue;
    }
    const Utf8Read r = NextUtf8(text, i);
    // Line ends in the page source are not breaks a reader sees.
    if (r.codePoint != '\n' && r.codePoint != '\r') out += static_cast<char32_t>(r.codePoint);
    i += static_cast<std::size_t>(r.bytes);
  }
}

}  // namespace

void AppendShownText(const std::vector<FilterItem>& runs, TextPlace from, TextPlace to, std::u32string& out) {
  for (std::size_t r = from.run; r < runs.size() && r <= to.run; ++r) {
    const std::string_view text = runs[r].text;
    const bool note = runs[r].IsAnnotation();
    const std::size_t begin = r == from.run ? std::min<std::size_t>(from.offset, text.size()) : 0;
    const std::size_t end = r == to.run ? std::min<std::size_t>(to.offset, text.size()) : text.size();
    if (note && r > from.run) out += U'〔';
    if (begin < end) AppendRunText(text.substr(begin, end - begin), out);
    if (note && r < to.run) out += U'〕';
  }
}

}  // namespace nadr
