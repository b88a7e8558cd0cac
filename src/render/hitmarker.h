// The pieces of a result page: the hit mark and anchor, the matcher that
// marks one run by keyword text, and the rebuilding of a whole page through
// its template. The matcher is a template so that the byte-literal patterns
// of MarkPattern and the variant-aware patterns (variantmatcher.h) share one
// set of rules.
#pragma once

#include <cstddef>
#include <string>
#include <algorithm>
#include <string_view>
#include <vector>

#include "page/annotationsplitter.h"
#include "page/htmlnode.h"
#include "page/pagesections.h"
#include "page/pagetemplate.h"
#include "render/seg.h"

namespace nadr {

// Red on grey around every marked stretch.
inline constexpr std::string_view kMarkOpen = "<b style='color:red;background:#D9D9D9;'>";
inline constexpr std::string_view kMarkClose = "</b>";
static_assert(kMarkOpen.size() == 41);

// Appends <a name="NNNN"></a> with the counter's value, at least four digits
// ("0007"; 10000 and up written whole), and increments the counter.
void AppendAnchor(std::string& out, int& anchor);

// Where a literal was found: npos when it was not.
struct LiteralFound {
  std::size_t pos = std::string_view::npos;
  std::size_t len = 0;
};

// A compiled pattern as the matcher reads it:
//   std::size_t Size() const;                 number of literals
//   int Type(std::size_t i) const;            Seg::kLeading / kFloating / kFixedGap
//   std::size_t Count(std::size_t i) const;   "?" before a fixed-gap literal
//   LiteralFound Find(std::size_t i, std::string_view text, std::size_t from) const;
//                                             first match of literal i at or after from
// Find must depend on `from` only through "at or after": the matcher keeps
// the last answer per literal while it still lies ahead of the cursor.
//
// Appends `text` with every match marked: in each attempt every literal is
// tried in order at the cursor (a leading literal anywhere ahead, a floating
// one anywhere ahead unless a "<p>" or "<h4>" comes first, a fixed-gap one
// exactly 3 x count bytes on); a complete match gets an anchor before every
// literal's mark and a mark with an anchor inside over every "?" gap, while
// a "*" gap stays as it is. A pattern with no literal copies the text.
template <class Pattern>
void MarkMatches(const Pattern& pattern, std::string_view text, std::string& marked, int& anchor) {
  constexpr std::size_t npos = std::string_view::npos;
  const std::size_t k = pattern.Size();
  const std::size_t end = text.size();
  if (k == 0) {
    marked.append(text);
    return;
  }

  // Every literal (and each stop tag) is always looked for from a point that
  // never moves back within a run, so an occurrence found earlier stays the
  // first one until the point passes it. This keeps a page of many near
  // misses ("甲?乙" over "甲甲甲…乙") linear instead of quadratic.
  struct Memo {
    bool valid = false;
    std::size_t from = 0;
    LiteralFound found;
  };
  std::vector<Memo> memo(k);
  auto findLiteral = [&](std::size_t i, std::size_t from) {
    Memo& m = memo[i];
    if (!m.valid || from < m.from || (m.found.pos != npos && m.found.pos < from)) {
      m.found = pattern.Find(i, text, from);
      m.from = from;
      m.valid = true;
    }
    return m.found;
  };
  Memo paragraph, heading;
  auto findTag = [&](Memo& m, std::string_view tag, std::size_t from) {
    if (!m.valid || from < m.from || (m.found.pos != npos && m.found.pos < from)) {
      m.found = {text.find(tag, from), tag.size()};
      m.from = from;
      m.valid = true;
    }
    return m.found.pos;
  };

  std::vector<LiteralFound> hits;
  hits.reserve(k);
  std::size_t start = 0;
  std::size_t cursor = 0;
  while (start < end) {
    hits.clear();
    for (std::size_t i = 0; i < k; ++i) {
      switch (pattern.Type(i)) {
        case Seg::kLeading: {
          LiteralFound f = findLiteral(i, cursor);
          if (f.pos != npos) {
            hits.push_back(f);
            cursor = f.pos + f.len;
          } else {
            cursor = end;
          }
          break;
        }
        case Seg::kFloating: {
          if (cursor >= end) break;
          LiteralFound f = findLiteral(i, cursor);
          std::size_t p = findTag(paragraph, "<p>", cursor);
          std::size_t h = findTag(heading, "<h4>", cursor);
          if (p != npos && (f.pos == npos || p < f.pos)) {
            cursor = p + 3;
          } else if (h != npos && (f.pos == npos || h < f.pos)) {
            cursor = h + 4;
          } else if (f.pos != npos) {
            hits.push_back(f);
            cursor = f.pos + f.len;
          } else {
            cursor = end;
          }
          break;
        }
        case Seg::kFixedGap: {
          std::size_t gap = kWildcardWidth * pattern.Count(i);
          if (cursor >= end || gap >= end - cursor) break;
          LiteralFound f = findLiteral(i, cursor + gap);
          if (f.pos == cursor + gap) {
            hits.push_back(f);
            cursor = f.pos + f.len;
          } else if (f.pos == npos) {
            cursor = end;
          }
          break;
        }
        default:
          break;
      }
    }

    if (hits.size() == k) {
      marked.append(text.substr(start, hits[0].pos - start));
      for (std::size_t i = 0; i < k; ++i) {
        AppendAnchor(marked, anchor);
        marked.append(kMarkOpen);
        marked.append(text.substr(hits[i].pos, hits[i].len));
        marked.append(kMarkClose);
        if (i + 1 < k) {
          std::size_t gapStart = hits[i].pos + hits[i].len;
          std::string_view gap = text.substr(gapStart, hits[i + 1].pos - gapStart);
          if (pattern.Type(i + 1) == Seg::kFixedGap) {
            marked.append(kMarkOpen);
            AppendAnchor(marked, anchor);
            marked.append(gap);
            marked.append(kMarkClose);
          } else {
            marked.append(gap);
          }
        }
      }
    } else {
      marked.append(text.substr(start, cursor - start));
    }
    if (cursor == start) {
      // Only a pattern that starts with a fixed-gap literal could stand
      // still; the compilers never make one.
      marked.append(text.substr(cursor));
      break;
    }
    start = cursor;
  }
}

// The second half of RebuildPage, for callers that cut the page themselves:
// `runs` are the runs of sections[searched] (nothing when `searched` is not
// a section).
template <class WriteRun>
void RebuildSections(std::vector<HTMLNode>& sections, int searched, const std::vector<FilterItem>& runs,
                     std::vector<char>& out, int scope, WriteRun&& writeRun) {
  if (searched >= 0 && searched < static_cast<int>(sections.size())) {
    HTMLNode& section = sections[static_cast<std::size_t>(searched)];
    // Room for the cell and its marks up front: a page that outgrows the
    // buffer pass after pass costs more in fresh memory than in marking.
    std::string text;
    text.reserve(std::max<std::size_t>(10000, section.text.size() + section.text.size() / 2));
    if (scope == 0 || scope == 1 || scope == 2) {
      for (std::size_t i = 0; i < runs.size(); ++i) {
        const FilterItem& run = runs[i];
        const bool annotation = run.IsAnnotation();
        const bool markIt = scope == 0 || (scope == 1 && !annotation) || (scope == 2 && annotation);
        if (annotation) text.append(kAnnotationOpen);
        writeRun(i, run, markIt, text);
        if (annotation) text.append(kAnnotationClose);
      }
    }
    section.text = std::move(text);
  }
  out.reserve(out.size() + kPageHead.size() + kTitleToCell.size() + kBetweenCells.size() + kPageTail.size() +
              sections[0].text.size() + sections[1].text.size() + sections[2].text.size());
  auto append = [&out](std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
  append(kPageHead);
  append(sections[0].text);
  append(kTitleToCell);
  append(sections[1].text);
  append(kBetweenCells);
  append(sections[2].text);
  append(kPageTail);
}

// Rebuilds a complete page through the template: the page is cut into
// title and cells, the searched section (SearchedSection(cellParity)) into
// main-text and annotation runs, and `writeRun(index, run, markIt, text)`
// appends each run's text, marked or not; `markIt` says whether the scope
// covers the run (0 all runs, 1 main text, 2 annotations). Any other scope
// drops every run. Annotation runs are wrapped in their font tags again.
template <class WriteRun>
void RebuildPage(std::string_view page, std::vector<char>& out, int cellParity, int scope, WriteRun&& writeRun) {
  std::vector<HTMLNode> sections;
  std::vector<FilterItem> runs;
  const int searched = SplitSearchedSection(page, cellParity, sections, runs);
  RebuildSections(sections, searched, runs, out, scope, writeRun);
}

}  // namespace nadr
