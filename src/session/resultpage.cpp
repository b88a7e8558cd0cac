/*
 * Turns one found document into a page with its hits marked: the page text is read from the index,
 * the query's hits are found in it, and the marked page goes to out.
 */
#include "session/resultpage.h"

#include "data/search.h"
#include "render/hitpage.h"
#include "render/keywordmarker.h"
#include "render/variantmatcher.h"

namespace nadr {

int OpenResultPage(const CIndex& index, const Query& query, bool variants, Scope scope, std::uint32_t doc,
                   std::vector<char>& out, PostingSkips* skips, std::vector<HitAnchorTag>* anchors) {
  if (!query.ok()) return 0;
  std::string page;
  int cellParity = 0;
  if (!index.FileList().ReadPage(doc, page, cellParity)) return 0;
  const int pageScope = static_cast<int>(scope);

  const DocumentHits hits = FindDocumentHits(index, query, variants, doc, skips);
  const int count =
      MakeHitPage(page, cellParity, pageScope, query, hits, variants ? &index.Variants() : nullptr, out, anchors);
  if (count >= 0) return count;
  // A negative count falls through to marking by the query's text. Those makers take no anchors,
  // so entries of the first attempt must not stay.
  if (anchors) anchors->clear();
  const std::u16string keywords = query.Text();
  if (variants) return MakeVariantHitPage(page, cellParity, index.Variants(), out, keywords, pageScope);
  return MakeKeywordHitPage(page, cellParity, keywords, pageScope, out);
}

}  // namespace nadr
