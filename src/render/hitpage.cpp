#include "render/hitpage.h"

#include <algorithm>
#include <map>

#include "text/codeconverter.h"
#include "page/indexedtext.h"
#include "render/hitmarker.h"
#include "render/variantmatcher.h"

namespace nadr {

namespace {

constexpr std::uint32_t kFirstVariantSlot = 88065;

// One mark: bytes [begin, end) of the searched section's runs laid end to
// end, with its anchor before the mark (a run of keyword characters) or
// inside it (what a "?" stands for).
struct Piece {
  std::size_t begin = 0;
  std::size_t end = 0;
  int anchor = 0;
  bool anchorInside = false;
  bool continues = false;  // goes on with the piece before, past an annotation: no anchor of its own
};

// A hit to be marked: its pieces and where it sorts among the anchors.
struct MarkedHit {
  std::size_t rank = 0;  // of its keyword's written form
  std::size_t begin = 0;
  std::size_t keyword = 0;
  std::uint32_t position = 0;
  std::vector<Piece> pieces;
};

bool SlotHolds(std::uint32_t slot, std::uint32_t codePoint, const VariantTable* variants) {
  if (slot < kFirstVariantSlot) return SlotOfCodePoint(codePoint) == static_cast<int>(slot);
  if (!variants) return false;
  const std::size_t group = slot - kFirstVariantSlot;
  const auto& groups = variants->Groups();
  return group < groups.size() && std::find(groups[group].begin(), groups[group].end(), codePoint) != groups[group].end();
}

// The ranks of written forms: the keywords in the order in which marking
// them one by one would apply them, each distinct form once.
class FormRanks {
 public:
  FormRanks(const Query& query, const VariantTable* variants) {
    std::u16string list;
    if (variants && VariantKeywordList(*variants, query.Text(), list)) {
      for (std::u16string_view form : SplitKeywords(list)) m_rank.emplace(std::u16string(form), m_rank.size());
      m_byForm = true;
    } else {
      for (const Keyword& k : query.keywords) m_rank.emplace(k.text, m_rank.size());
    }
  }
  // Without a form list (no variants, or too many forms to list), the
  // keyword's own rank: its forms keep text order among themselves.
  std::size_t Of(const Keyword& keyword, const std::u16string& form) const {
    auto it = m_rank.find(m_byForm ? form : keyword.text);
    return it != m_rank.end() ? it->second : m_rank.size();
  }
  bool ByForm() const { return m_byForm; }

 private:
  std::map<std::u16string, std::size_t> m_rank;
  bool m_byForm = false;
};

// The keyword as written at hit `hit`.
std::u16string FormAt(const Keyword& keyword, const KeywordHits& kh, std::size_t hit,
                      const std::vector<IndexedChar>& chars) {
  std::vector<std::uint32_t> codePoints;
  for (std::size_t j = 0; j < kh.Readers(); ++j) codePoints.push_back(chars[kh.At(hit, j)].codePoint);
  return WrittenForm(keyword, codePoints);
}

class HitLayout {
 public:
  HitLayout(const std::vector<FilterItem>& runs, const std::vector<IndexedChar>& chars) : m_chars(chars) {
    m_runBase.reserve(runs.size() + 1);
    std::size_t base = 0;
    for (const FilterItem& run : runs) {
      m_runBase.push_back(base);
      base += run.text.size();
    }
    m_runBase.push_back(base);
  }
  std::size_t RunBase(std::size_t run) const { return m_runBase[run]; }
  std::size_t Begin(std::uint32_t position) const {
    const IndexedChar& c = m_chars[position];
    return m_runBase[c.run] + c.offset;
  }
  std::size_t End(std::uint32_t position) const {
    const IndexedChar& c = m_chars[position];
    return m_runBase[c.run] + c.offset + c.length;
  }

  // The pieces of hit `hit`: a literal for each stretch of readers at
  // neighbouring places, a "?" piece for what lies between two literals of
  // one part.
  //
  // A phrase read through an annotation (黄帝者〔…〕少典) is marked on
  // both sides of it and not inside it: the piece is cut where its
  // characters lie in different runs, and the part after the annotation
  // takes no anchor of its own.
  void Pieces(const KeywordHits& kh, std::size_t hit, std::vector<Piece>& pieces) const {
    std::size_t first = 0;
    bool continuing = false;
    for (std::size_t j = 1; j <= kh.Readers(); ++j) {
      const bool continues =
          j < kh.Readers() && kh.parts[j] == kh.parts[j - 1] && kh.places[j] == kh.places[j - 1] + 1;
      if (continues && m_chars[kh.At(hit, j)].run != m_chars[kh.At(hit, j - 1)].run) {
        pieces.push_back({Begin(kh.At(hit, first)), End(kh.At(hit, j - 1)), 0, false, continuing});
        first = j;
        continuing = true;
        continue;
      }
      if (continues) continue;
      pieces.push_back({Begin(kh.At(hit, first)), End(kh.At(hit, j - 1)), 0, false, continuing});
      continuing = false;
      if (j < kh.Readers() && kh.parts[j] == kh.parts[j - 1])
        pieces.push_back({End(kh.At(hit, j - 1)), Begin(kh.At(hit, j)), 0, true, false});
      first = j;
    }
  }

 private:
  const std::vector<IndexedChar>& m_chars;
  std::vector<std::size_t> m_runBase;
};

// Writes the runs with their marks. The mark is opened lazily before the
// first text byte it covers and closed before every tag and at the end of
// every run (an annotation's font tag follows), so marks never enclose tags.
class MarkWriter {
 public:
  MarkWriter(std::vector<Piece> pieces, const HitLayout& layout) : m_pieces(std::move(pieces)), m_layout(layout) {
    std::stable_sort(m_pieces.begin(), m_pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.begin < b.begin; });
  }

  void WriteRun(std::size_t run, std::string_view text, std::string& out) {
    const std::size_t base = m_layout.RunBase(run);
    std::size_t i = 0;
    for (;;) {
      Ends(base + i, out);
      if (i >= text.size()) break;
      Starts(base + i, out);
      const std::size_t stop = std::min(text.size(), NextEvent() - base);
      while (i < stop) {
        if (text[i] == '<') {
          std::size_t close = text.find('>', i + 1);
          close = close == std::string_view::npos ? text.size() : close + 1;
          Close(out);
          out.append(text, i, close - i);
          i = close;
        } else {
          std::size_t next = std::min(stop, text.find('<', i));
          if (!m_active.empty()) Open(out);
          out.append(text, i, next - i);
          i = next;
        }
      }
      if (i >= text.size()) break;
    }
    // What ends with the run's last character ends here; what begins at
    // the next run's first character begins after the font tag between.
    Ends(base + text.size(), out);
    Close(out);
  }

 private:
  void Open(std::string& out) {
    if (m_open) return;
    out.append(kMarkOpen);
    m_open = true;
  }
  void Close(std::string& out) {
    if (!m_open) return;
    out.append(kMarkClose);
    m_open = false;
  }

  void Ends(std::size_t x, std::string& out) {
    auto ended = std::remove_if(m_active.begin(), m_active.end(), [x](std::size_t end) { return end <= x; });
    if (ended != m_active.end()) {
      m_active.erase(ended, m_active.end());
      Close(out);
    }
  }

  void Starts(std::size_t x, std::string& out) {
    while (m_next < m_pieces.size() && m_pieces[m_next].begin <= x) {
      const Piece& p = m_pieces[m_next++];
      int anchor = p.anchor;
      if (p.anchorInside) Open(out);
      if (!p.continues) AppendAnchor(out, anchor);
      if (p.end > x)
        m_active.push_back(p.end);
      else if (m_active.empty())
        Close(out);
    }
  }

  std::size_t NextEvent() const {
    std::size_t next = m_next < m_pieces.size() ? m_pieces[m_next].begin : static_cast<std::size_t>(-1);
    for (std::size_t end : m_active) next = std::min(next, end);
    return next;
  }

  std::vector<Piece> m_pieces;
  const HitLayout& m_layout;
  std::vector<std::size_t> m_active;  // ends of the pieces that cover the current byte
  std::size_t m_next = 0;
  bool m_open = false;
};

}  // namespace

int MakeHitPage(std::string_view page, int cellParity, Scope scope, const Query& query, const DocumentHits& hits,
                const VariantTable* variants, std::vector<char>& out, std::vector<HitAnchor>* anchors) {
  std::vector<HTMLNode> sections;
  std::vector<FilterItem> runs;
  const int searched = SplitSearchedSection(page, cellParity, sections, runs);
  // Marks are placed by the hits' characters only: the cell is read up to
  // the last of them.
  std::vector<IndexedChar> chars;
  ExtractIndexedRuns(runs, chars, CharsReached(hits));

  // Every character must be where the search found it.
  for (const KeywordHits& kh : hits.keywords) {
    if (kh.keyword >= query.keywords.size()) return kHitsDoNotFit;
    for (std::size_t h = 0; h < kh.Count(); ++h)
      for (std::size_t j = 0; j < kh.Readers(); ++j) {
        const std::uint32_t pos = kh.At(h, j);
        if (pos >= chars.size() || !SlotHolds(kh.readerSlots[j], chars[pos].codePoint, variants)) return kHitsDoNotFit;
      }
  }

  const HitLayout layout(runs, chars);
  const FormRanks ranks(query, variants);
  std::vector<MarkedHit> marked;
  for (const KeywordHits& kh : hits.keywords) {
    const Keyword& keyword = query.keywords[kh.keyword];
    std::size_t lastEnd = 0;
    for (std::size_t h = 0; h < kh.Count(); ++h) {
      MarkedHit m;
      layout.Pieces(kh, h, m.pieces);
      m.begin = m.pieces.front().begin;
      // Hits of a "*" keyword may share characters ("一*二" in 一一二 has
      // two hits ending on the one 二); a reader steps through those that
      // do not overlap.
      if (kh.HasGap()) {
        if (h > 0 && m.begin < lastEnd) continue;
        lastEnd = m.pieces.back().end;
      }
      m.rank = ranks.Of(keyword, ranks.ByForm() ? FormAt(keyword, kh, h, chars) : std::u16string());
      m.keyword = kh.keyword;
      m.position = kh.At(h, 0);
      marked.push_back(std::move(m));
    }
  }
  std::stable_sort(marked.begin(), marked.end(), [](const MarkedHit& a, const MarkedHit& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.begin < b.begin;
  });

  int anchor = 0;
  std::vector<Piece> pieces;
  if (anchors) anchors->clear();
  for (MarkedHit& m : marked) {
    if (anchors) anchors->push_back({m.keyword, m.position, anchor});
    for (Piece& p : m.pieces) {
      p.anchor = p.continues ? anchor - 1 : anchor++;
      pieces.push_back(p);
    }
  }

  MarkWriter writer(std::move(pieces), layout);
  out.clear();
  RebuildSections(sections, searched, runs, out, static_cast<int>(scope),
                  [&](std::size_t index, const FilterItem& run, bool, std::string& text) {
                    writer.WriteRun(index, run.text, text);
                  });
  return anchor;
}

}  // namespace nadr
