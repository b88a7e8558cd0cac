#include "render/hitpage.h"

#include <algorithm>
#include <map>

#include "text/codeconverter.h"
#include "page/indexedtext.h"
#include "render/hitmarker.h"
#include "render/markwriter.h"
#include "render/variantmatcher.h"

namespace nadr {

namespace {

constexpr std::uint32_t kFirstVariantSlot = 88065;

// A hit to be marked: its pieces and where it sorts among the anchors.
struct MarkedHit {
  std::size_t rank = 0;  // of its keyword's written form
  std::size_t begin = 0;
  std::size_t keyword = 0;
  std::uint32_t position = 0;
  std::vector<MarkPiece> pieces;
};

bool SlotHolds(std::uint32_t slot, std::uint32_t codePoint, const VariantTable* variants) {
  if (slot < kFirstVariantSlot) return SlotOfCodePoint(codePoint) == static_cast<int>(slot);
  if (!variants) return false;
  const std::size_t group = slot - kFirstVariantSlot;
  const auto& groups = variants->Groups();
  return group < groups.size() &&
         std::find(groups[group].begin(), groups[group].end(), codePoint) != groups[group].end();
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

// The pieces of hit `hit`: a literal for each stretch of readers at
// neighbouring places, a "?" piece for what lies between two literals of
// one part.
//
// A phrase read through an annotation (黄帝者〔…〕少典) is marked on both
// sides of it and not inside it: the piece is cut where its characters lie
// in different runs, and the part after the annotation takes no anchor of
// its own.
void HitPieces(const PositionLayout& layout, const KeywordHits& kh, std::size_t hit, std::vector<MarkPiece>& pieces) {
  const std::vector<IndexedChar>& chars = layout.Chars();
  std::size_t first = 0;
  bool continuing = false;
  for (std::size_t j = 1; j <= kh.Readers(); ++j) {
    const bool continues = j < kh.Readers() && kh.parts[j] == kh.parts[j - 1] && kh.places[j] == kh.places[j - 1] + 1;
    if (continues && chars[kh.At(hit, j)].run != chars[kh.At(hit, j - 1)].run) {
      pieces.push_back({layout.Begin(kh.At(hit, first)), layout.End(kh.At(hit, j - 1)), 0, false, continuing});
      first = j;
      continuing = true;
      continue;
    }
    if (continues) continue;
    pieces.push_back({layout.Begin(kh.At(hit, first)), layout.End(kh.At(hit, j - 1)), 0, false, continuing});
    continuing = false;
    if (j < kh.Readers() && kh.parts[j] == kh.parts[j - 1])
      pieces.push_back({layout.End(kh.At(hit, j - 1)), layout.Begin(kh.At(hit, j)), 0, true, false});
    first = j;
  }
}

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

  const PositionLayout layout(runs, chars);
  const FormRanks ranks(query, variants);
  std::vector<MarkedHit> marked;
  for (const KeywordHits& kh : hits.keywords) {
    const Keyword& keyword = query.keywords[kh.keyword];
    std::size_t lastEnd = 0;
    for (std::size_t h = 0; h < kh.Count(); ++h) {
      MarkedHit m;
      HitPieces(layout, kh, h, m.pieces);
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
  std::vector<MarkPiece> pieces;
  if (anchors) anchors->clear();
  for (MarkedHit& m : marked) {
    if (anchors) anchors->push_back({m.keyword, m.position, anchor});
    for (MarkPiece& p : m.pieces) {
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
