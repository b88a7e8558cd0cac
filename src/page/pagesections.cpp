/*
 * Cuts a page into title and cells in one pass and has the searched section split into runs.
 * SplitPage moves a state number on at the delimiting tags, and that number alone decides which
 * buffer, if any, takes the bytes in between. SplitSearchedSection then picks one of the resulting
 * sections by its index.
 */
#include "page/pagesections.h"

#include <string>

#include "page/annotationsplitter.h"

namespace nadr {

void SplitPage(std::string_view page, std::vector<HTMLNode>& sections) {
  // Section states: 0 before the title, 1 in the title, 2 after it, 3 in the
  // first cell, 4 between the cells, 5 in the second cell, 6 after it.
  std::string out[3];
  int state = 0;
  auto sink = [&]() -> std::string* {
    return state == 1 ? &out[0] : state == 3 ? &out[1] : state == 5 ? &out[2] : nullptr;
  };
  std::size_t i = 0;
  while (i < page.size()) {
    if (page[i] != '<') {
      std::size_t next = page.find('<', i);
      if (next == std::string_view::npos) next = page.size();
      if (std::string* s = sink()) s->append(page, i, next - i);
      i = next;
      continue;
    }
    std::size_t close = page.find('>', i + 1);
    if (close == std::string_view::npos) break;  // an unfinished tag is dropped
    std::string_view tag = page.substr(i, close + 1 - i);
    i = close + 1;
    if (state == 0 && tag.starts_with("<title")) {
      state = 1;
    } else if (tag.starts_with("<TD")) {
      // Only states 2 and 4 open a cell. A "<TD" met in any other state changes nothing, and it is
      // not copied into the section either.
      if (state == 2 || state == 4) ++state;
    } else if (IsTitleClose(tag)) {
      state = 2;
    } else if (IsCellClose(tag)) {
      if (state == 3 || state == 5) ++state;
    } else if (std::string* s = sink()) {
      s->append(tag);
    }
  }
  for (std::string& text : out) sections.push_back(HTMLNode{std::move(text), kPageSection});
}

int SplitSearchedSection(std::string_view page, int cellParity, std::vector<HTMLNode>& sections,
                         std::vector<FilterItem>& runs) {
  // SplitPage appends, while the index below counts from the front, so sections has to come in
  // empty.
  SplitPage(page, sections);
  const int searched = SearchedSection(cellParity);
  runs.clear();
  if (searched >= 0 && searched < static_cast<int>(sections.size()))
    SplitAnnotations(sections[static_cast<std::size_t>(searched)], runs);
  return searched;
}

}  // namespace nadr
