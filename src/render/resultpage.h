// Opening a search result: the page of one document with the hits of the
// search marked, as the result list shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "data/formfilter.h"
#include "data/index.h"
#include "data/postingskips.h"
#include "query/query.h"
#include "render/hitpage.h"

namespace nadr {

// Builds the result page of document `doc` for `query`, searched in
// `index` (the index of `scope`) with or without variant characters, into
// `out`, and returns the number of anchors. The marks are the hits that
// the search counts in the document; where those cannot be placed on the
// page (positions numbered by other rules than this builder's), every
// byte-wise match of the keywords' text is marked instead. Returns 0 and
// leaves `out` untouched when `doc` is not a document of the index or the
// query holds no keyword.
// `skips` (optional, kept by the caller from one page to the next) makes
// opening pages of common characters fast.
// `anchors` (optional) receives where each marked hit's first anchor is
// (render/hitpage.h); it is left empty when the page is marked by text.
// `excluded` (optional): written forms the reader left out; their hits are
// not marked (formfilter.h).
int OpenResultPage(const CIndex& index, const Query& query, bool variants, Scope scope, std::uint32_t doc,
                   std::vector<char>& out, PostingSkips* skips = nullptr, std::vector<HitAnchor>* anchors = nullptr,
                   const FormSet* excluded = nullptr);

}  // namespace nadr
