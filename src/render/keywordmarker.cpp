// Marking by keyword text: every byte-wise match of every keyword, one pass
// per keyword over the whole page.
#include "render/keywordmarker.h"

#include <set>

#include "text/codeconverter.h"
#include "query/query.h"
#include "render/hitmarker.h"

namespace nadr {

namespace {

// A compiled keyword as the matcher reads it: plain byte literals.
class LiteralPattern {
 public:
  explicit LiteralPattern(const std::vector<Seg>& segs) : m_segs(segs) {}
  std::size_t Size() const { return m_segs.size(); }
  int Type(std::size_t i) const { return m_segs[i].type; }
  std::size_t Count(std::size_t i) const { return m_segs[i].count > 0 ? static_cast<std::size_t>(m_segs[i].count) : 0; }
  LiteralFound Find(std::size_t i, std::string_view text, std::size_t from) const {
    std::string_view literal(m_segs[i].text.data(), m_segs[i].text.size());
    return {text.find(literal, from), literal.size()};
  }

 private:
  const std::vector<Seg>& m_segs;
};

}  // namespace

void ParsePattern(std::string_view keyword, std::vector<Seg>& segs) {
  const char* begin = keyword.data();
  const char* end = begin + keyword.size();
  const char* stretch = begin;
  while (stretch < end) {
    const char* star = stretch;
    while (star < end && *star != '*') ++star;
    if (star != stretch) {
      Seg seg;
      seg.type = stretch == begin ? Seg::kLeading : Seg::kFloating;
      segs.push_back(std::move(seg));
      ParsePiece(stretch, star, segs);
    }
    stretch = star < end ? star + 1 : end;
  }
}

void ParsePiece(const char* first, const char* end, std::vector<Seg>& segs) {
  // "甲??乙" leaves 甲 in the Seg made for the stretch and adds 乙 as a
  // fixed-gap literal of count 2; the Seg opened after the last literal is
  // always empty and goes again at the end. A "?" before the first literal
  // of a stretch or after its last one changes nothing.
  std::int32_t gap = 1;
  const char* pos = first;
  while (pos < end) {
    const char* mark = pos;
    while (mark < end && *mark != '?') ++mark;
    if (mark != pos) {
      Seg& last = segs.back();
      last.text.assign(pos, mark);
      last.count = gap;
      Seg next;
      next.type = Seg::kFixedGap;
      segs.push_back(std::move(next));
      gap = 1;
    } else {
      ++gap;
    }
    pos = mark < end ? mark + 1 : end;
  }
  segs.pop_back();
}

void MarkPattern(const FilterItem& run, std::string keyword, std::string& marked, int& anchor) {
  std::vector<Seg> segs;
  ParsePattern(keyword, segs);
  MarkMatches(LiteralPattern(segs), run.text, marked, anchor);
}

void MarkKeyword(std::string_view page, std::vector<char>& out, std::string_view keyword, int cellParity, int scope,
                 int& anchor) {
  // Compiled once for the pass; MarkPattern would compile the same pattern
  // again for every run.
  std::vector<Seg> segs;
  ParsePattern(keyword, segs);
  const LiteralPattern pattern(segs);
  RebuildPage(page, out, cellParity, scope, [&](std::size_t, const FilterItem& run, bool markIt, std::string& text) {
    if (!markIt) {
      text.append(run.text);
      return;
    }
    MarkMatches(pattern, run.text, text, anchor);
  });
}

int MakeKeywordHitPage(std::string_view page, int cellParity, std::u16string_view keywords, int scope,
                       std::vector<char>& out) {
  if (std::size_t nul = keywords.find(u'\0'); nul != std::u16string_view::npos) keywords = keywords.substr(0, nul);

  int anchor = 0;
  std::set<std::string> done;
  // Each pass reads the page the last one wrote: the two buffers trade
  // places instead of copying the page back.
  std::vector<char> current(page.begin(), page.end());
  bool applied = false;
  for (std::u16string_view keyword : SplitKeywords(keywords)) {
    std::string bytes;
    Utf16ToUtf8(keyword, bytes, kUtf16Lenient);
    if (!done.insert(bytes).second) continue;
    out.clear();
    MarkKeyword(std::string_view(current.data(), current.size()), out, bytes, cellParity, scope, anchor);
    current.swap(out);
    applied = true;
  }
  if (applied) out.swap(current);
  return anchor;
}

}  // namespace nadr
