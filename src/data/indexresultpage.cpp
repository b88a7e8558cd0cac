/*
 * Hands a document's hit page to the file list, or to the variant matcher with the variant table
 * added.
 */
#include "data/index.h"
#include "render/variantmatcher.h"

namespace nadr {

int CIndex::OpenResultPage(int doc, std::vector<char>& out, std::u16string_view keywords, int scope,
                           bool variants) const {
  if (!variants) return m_FileList.MakeHitPage(doc, out, keywords, scope);
  return MakeVariantHitPage(m_FileList, m_Variants, doc, out, keywords, scope);
}

}  // namespace nadr
