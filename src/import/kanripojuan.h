// One juan file of a Kanseki Repository text ("KR1a0002_001.txt"): header
// lines, then the text with page breaks "<pb:KR1a0002_WYG_001-1a>", line
// ends "¶", notes "(乾下/乾上)", codes such as "&KR0001;" for characters
// that Unicode lacks, glyph descriptions such as "[口*(隹/乃)]", and other
// tags ("<md:...>") that are left out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/error.h"
#include "import/importtree.h"
#include "import/kanripogaiji.h"
#include "import/sourcetext.h"

namespace nadr::import {

// A stretch without page breaks longer than this is cut into pages. Real
// pages stay whole: the longest of four texts of the four sections (Taisho
// registers of 600 characters, Siku pages with their notes) is under 1 500.
inline constexpr std::size_t kDefaultKanripoPageChars = 2000;

struct KanripoHeader {
  std::string title;          // #+TITLE
  std::string id;             // #+PROPERTY: ID
  std::string juan;           // #+PROPERTY: JUAN, a label ("卷一", "目録") or a number
  std::string lastPageBreak;  // #+PROPERTY: LASTPB <pb:ID>: the ID, the page the juan begins on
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

struct JuanOptions {
  std::string title;   // the book's title, for page titles and the margin
  std::string volume;  // the volume's name
  std::size_t pageChars = kDefaultKanripoPageChars;
  const KanripoGaiji* gaiji = nullptr;  // the code table, or none
};

// The pages of the juan, one complete HTML page each: every page break
// starts a page (text before the first one, if any, makes a page of its
// own, labelled by LASTPB when the header gives it); a stretch of more
// than `pageChars` characters without a break is cut at the next line end
// into pages labelled after the last break ("3a+1", "3a+2"). The title,
// volume, original page label and the break's place go into the page
// title and margin cell. Warnings for page breaks that do not parse or
// lack their ">", notes never closed or split by a page break, and cut
// stretches go into `summary`.
void ParseKanripoJuan(const SourceText& text, const JuanOptions& options, std::vector<std::string>& pages,
                      ImportSummary& summary);

}  // namespace nadr::import
