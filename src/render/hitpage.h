// The result page of a document: the stored page rebuilt through the page
// template with every hit that the search counted marked red on grey and
// numbered by anchors, so that the reader can step from hit to hit.
//
// A hit is marked where the search found it, by index positions, not by
// matching the keyword's bytes again: "明?光" marks "明。<br>波光", where the
// punctuation and the line break take no position. Each run of a hit's
// characters that stand next to each other in the keyword is one mark with
// an anchor before it; the characters that a "?" stands for get a mark of
// their own with the anchor inside; what a "*" spans stays unmarked. A mark
// that would enclose a tag is closed before it and opened again after it,
// so the page stays well-formed. On an ordinary page this gives the same
// bytes as marking each keyword's text one pass after the other.
#pragma once

#include <string_view>
#include <vector>

#include "data/variants.h"
#include "query/documenthits.h"
#include "query/query.h"

namespace nadr {

// Builds the page into `out` (cleared first) and returns the number of
// anchors: one per literal run and "?" stretch of every hit marked. Plain
// keywords and keywords with "?" have every counted hit marked, overlapping
// hits included; of the hits of a keyword with "*" those that do not
// overlap an earlier one are marked, as a reader steps through them.
//
// Anchors are numbered keyword by keyword in query order; with `variants`
// (the table the search used, or null), the written forms of a keyword are
// numbered in the order in which the variant expansion of the whole query
// first names them, each form's hits in text order.
//
// Returns kHitsDoNotFit and leaves `out` untouched when the hits do not fit the page:
// a position past its indexed characters, or a character that is not the
// one the search found there (a page whose positions were numbered by other
// rules than this builder's). `cellParity` and `scope` are those of
// MakeKeywordHitPage.
//
// `anchors` (optional) receives, for every marked hit, its keyword, the
// position of its first character and the number of its first anchor, so
// that a reader can scroll to one hit (a concordance line).
struct HitAnchor {
  std::size_t keyword = 0;
  std::uint32_t position = 0;
  int anchor = 0;
};
// MakeHitPage's answer when the hits do not fit the page (any other value
// is the number of anchors).
enum : int { kHitsDoNotFit = -1 };
int MakeHitPage(std::string_view page, int cellParity, Scope scope, const Query& query, const DocumentHits& hits,
                const VariantTable* variants, std::vector<char>& out, std::vector<HitAnchor>* anchors = nullptr);

}  // namespace nadr
