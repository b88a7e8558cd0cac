// One juan file of a Kanseki Repository text ("KR1a0002_001.txt"): header
// lines, then the text with page breaks "<pb:KR1a0002_WYG_001-1a>", line
// ends "¶", notes "(乾下/乾上)", codes such as "&KR0001;" for characters
// that Unicode lacks, and other tags ("<md:...>") that are left out.
#pragma once

#include <string>
#include <vector>

#include "data/error.h"
#include "import/importtree.h"
#include "import/sourcetext.h"

namespace nadr::import {

struct KanripoHeader {
  std::string title;  // #+TITLE
  std::string id;     // #+PROPERTY: ID
  std::string juan;   // #+PROPERTY: JUAN, a label ("卷一", "目録") or a number
};

// The header lines of a juan file; where a property repeats, the first counts.
KanripoHeader ReadKanripoHeader(const SourceText& text);

// True when the file holds any text besides header and comment lines.
bool HasKanripoText(const SourceText& text);

// The volume name of juan file number `juan` (from the file name): the
// JUAN label when it is one, else "卷" and the number in Chinese numerals,
// "卷首" for juan 0. Numeric JUAN values are left aside: texts number them
// from 0 or 1 and repeat them.
std::string KanripoVolumeName(const std::string& juanProperty, int juan);

// "三", "十二", "一百零五" for 1 .. 9999.
std::string ChineseNumber(int n);

// The pages of the juan, one complete HTML page each: every page break
// starts a page (text before the first one, if any, makes a page of its
// own); `title` and `volume` go into the page title and margin cell with
// the original page label and the page break's place. Warnings for page
// breaks that do not parse and notes never closed go into `summary`.
void ParseKanripoJuan(const SourceText& text, const std::string& title, const std::string& volume,
                      std::vector<std::string>& pages, ImportSummary& summary);

}  // namespace nadr::import
