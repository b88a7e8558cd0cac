// The three sections of a stored or generated page: its title and its two
// table cells. Indexing, marking and the page template all cut a page here,
// so that positions counted by the builder and marks placed in a result page
// refer to the same bytes.
#pragma once

#include <string_view>
#include <vector>

#include "page/htmlnode.h"

namespace nadr {

// Appends the title, the first cell and the second cell of `page`, in this
// order, each possibly empty. A tag runs from "<" to the first ">"; the title
// opens at a lower-case "<title" before anything else, a cell at "<TD" and
// closes at "</TD>" (upper case, as the builder and the template write them).
// Tags other than these stay in the section where they stand; text and tags
// outside the three sections are dropped, and so is a tag left open at the
// end.
void SplitPage(std::string_view page, std::vector<HTMLNode>& sections);

inline bool IsTitleClose(std::string_view tag) { return tag.starts_with("</title>"); }
inline bool IsCellClose(std::string_view tag) { return tag.starts_with("</TD>"); }

// Which section holds the searched text for a page number's parity (the
// remainder with the number's sign): the first cell for even numbers, the
// second for odd positive ones, the title for odd negative ones.
inline int SearchedSection(int cellParity) { return 1 + cellParity; }
inline int CellParityOf(int pageNumber) { return pageNumber % 2; }

// Cuts `page` into its sections and the searched one into its runs
// (annotationsplitter.h); returns the searched section's index. `runs` is
// empty when that index names no section.
int SplitSearchedSection(std::string_view page, int cellParity, std::vector<HTMLNode>& sections,
                         std::vector<FilterItem>& runs);

}  // namespace nadr
