// The result page with variant forms: every written form of the query that
// the variant table allows is highlighted.
//
// The plain rule expands the whole query into every combination of variant
// forms (first character slowest), joins them with U+0020 and hands that to
// MakeKeywordHitPage. The combinations multiply: ten keywords with one
// two-form character each already make 1 024 forms of the whole query, and a
// keyword of twenty such characters makes a million. Three ways build the page:
//
// 1. Per keyword (exact). When the separators stay separators in every form,
//    the keywords that the joined string applies are, in order of first
//    appearance: the first form of every keyword (keyword order), then the
//    other forms of the last keyword, then of the one before it, and so on
//    to the first. That list is as long as the sum, not the product, of the
//    keywords' form counts, and it gives the same page byte for byte.
//    Used while that sum stays within kMaxVariantKeywordForms.
// 2. Whole expansion (exact, the plain rule itself), while the number of
//    combinations stays within kMaxVariantCombinations.
// 3. Variant-aware matcher, beyond both bounds: one pass per distinct
//    keyword whose literals accept any variant form of each character. It
//    marks the same occurrences as the plain rule wherever the forms of a
//    keyword do not overlap in the text, in time linear in the keyword and
//    page. Its anchors follow the text within each keyword, not the order of
//    the forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/variants.h"

namespace nadr {

inline constexpr std::uint64_t kMaxVariantCombinations = 4096;
inline constexpr std::uint64_t kMaxVariantKeywordForms = 4096;
// The joined string of the whole expansion is kept under this many units.
inline constexpr std::uint64_t kMaxVariantExpansionUnits = std::uint64_t{1} << 22;

enum class VariantPath { kPerKeyword, kExpanded, kMatcher };

// The number of combinations ExpandVariants would make of `query`, counted
// up to `cap` (a larger number comes back as cap + 1).
std::uint64_t CountVariantForms(const VariantTable& table, std::u16string_view query, std::uint64_t cap);

// The keyword list of way 1, joined with U+0020. False when a separator
// could turn into another character or a character into a separator or
// U+0000, or when the forms exceed kMaxVariantKeywordForms.
bool VariantKeywordList(const VariantTable& table, std::u16string_view query, std::u16string& list);

// Way 2: the plain rule, unbounded. Callers keep it for small expansions.
int MakeExpandedHitPage(std::string_view page, int cellParity, const VariantTable& table, std::vector<char>& out,
                        std::u16string_view query, int scope);

// Way 3: one variant-aware pass per distinct keyword.
int MakeMatchedHitPage(std::string_view page, int cellParity, const VariantTable& table, std::vector<char>& out,
                       std::u16string_view query, int scope);

// The result page with variants: way 1, else 2 within its bounds, else 3.
// `query` ends at its first U+0000. `path` (optional) tells which was taken.
int MakeVariantHitPage(std::string_view page, int cellParity, const VariantTable& table, std::vector<char>& out,
                       std::u16string_view query, int scope, VariantPath* path = nullptr);

}  // namespace nadr
