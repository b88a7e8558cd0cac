/*
 * Reads the stored page, finds the document's hits by position, drops those of excluded forms and
 * has them marked. If the positions do not fit the page, it marks the keywords' text instead.
 */
#include "render/resultpage.h"

#include "data/search.h"
#include "page/indexedtext.h"
#include "page/pagesections.h"
#include "render/hitpage.h"
#include "render/keywordmarker.h"
#include "render/variantmatcher.h"

namespace nadr {

int OpenResultPage(const CIndex& index, const Query& query, bool variants, Scope scope, std::uint32_t doc,
                   std::vector<char>& out, PostingSkips* skips, std::vector<HitAnchor>* anchors,
                   const FormSet* excluded) {
  if (!query.ok()) return 0;
  std::string page;
  int cellParity = 0;
  if (!index.FileList().ReadPage(doc, page, cellParity)) return 0;
  const int pageScope = static_cast<int>(scope);

  DocumentHits hits = FindDocumentHits(index, query, variants, doc, skips);
  if (excluded && !excluded->empty()) {
    std::vector<HTMLNode> sections;
    std::vector<FilterItem> runs;
    std::vector<IndexedChar> chars;
    SplitSearchedSection(page, cellParity, sections, runs);
    // Characters are read only as far as the hits reach, which is all the filter needs.
    ExtractIndexedRuns(runs, chars, CharsReached(hits));
    hits = FilterDocumentHits(query, hits, chars, *excluded);
  }
  const int count =
      MakeHitPage(page, cellParity, scope, query, hits, variants ? &index.Variants() : nullptr, out, anchors);
  // Only this value leads to marking by text; any other count, 0 included, is the result.
  if (count != kHitsDoNotFit) return count;
  // Anchors describe hits placed by position, so none may remain for a page marked by text.
  if (anchors) anchors->clear();
  const std::u16string keywords = query.Text();
  if (variants) return MakeVariantHitPage(page, cellParity, index.Variants(), out, keywords, pageScope);
  return MakeKeywordHitPage(page, cellParity, keywords, pageScope, out);
}

}  // namespace nadr
