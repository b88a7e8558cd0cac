// The page that every result page is rebuilt into.
#pragma once

#include <string_view>

namespace nadr {

// The page template, byte for byte: head, title, kTitleToCell, first cell,
// kBetweenCells, second cell, kPageTail. SplitPage (pagesections.h)
// reads a page written so back into the same three sections.
inline constexpr std::string_view kPageHead =
    "<html><head>\t\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>";
inline constexpr std::string_view kTitleToCell =
    "</title></head><div align=\"center\"><center><BODY>\t\t"
    "<TABLE border=1 cellPadding=0 cellSpacing=1 class=wd_gray height=477 width=635 "
    "bordercolor=\"#FFCC66\">\t\t<tr>  "
    "<TD height=477 width=80 vAlign=top align=\"center\" background=\"../Back.gif\">";
inline constexpr std::string_view kBetweenCells = "</TD>\t\t<TD height=477 width=450 vAlign=top align=\"center\">";
inline constexpr std::string_view kPageTail = "</TD> \t\t</tr></table></div></div>\t\t</center></BODY></html>";
static_assert(kPageHead.size() == 88);
static_assert(kTitleToCell.size() == 235);
static_assert(kBetweenCells.size() == 58);
static_assert(kPageTail.size() == 58);

}  // namespace nadr
