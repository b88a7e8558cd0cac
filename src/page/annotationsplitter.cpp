#include "page/annotationsplitter.h"

#include <string>

namespace nadr {

void SplitAnnotations(const HTMLNode& section, std::vector<FilterItem>& runs) {
  std::string_view text = section.text;
  runs.push_back(FilterItem{{}, kMainTextRun});
  std::int32_t kind = kMainTextRun;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      // Copy the whole stretch of text up to the next tag at once.
      std::size_t next = text.find('<', i);
      if (next == std::string_view::npos) next = text.size();
      runs.back().text.append(text, i, next - i);
      i = next;
      continue;
    }
    // A tag runs from "<" to the first ">" after it; one left open is dropped.
    std::size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) break;
    std::string_view tag = text.substr(i, close + 1 - i);
    i = close + 1;
    if (tag.starts_with(kAnnotationOpen)) {
      kind = kAnnotationRun;
      runs.push_back(FilterItem{{}, kAnnotationRun});
    } else if (kind == kAnnotationRun && tag.starts_with(kAnnotationClose)) {
      kind = kMainTextRun;
      runs.push_back(FilterItem{{}, kMainTextRun});
      runs.back().text.reserve(1000);
    } else {
      runs.back().text.append(tag);
    }
  }
}

}  // namespace nadr
