// The text that one index (one scope) holds of a run of documents, read
// back from its posting lists: what the search sees, without parsing a
// page. A few documents of a large run are read from their pages instead. Punctuation has no position; in the
// main-text index the positions of annotations stay empty, in the
// annotation index those of the main text.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "data/indexset.h"
#include "stats/charkeys.h"
#include "stats/statsrange.h"

namespace nadr {

// One document's characters as keys (charkeys.h) by position: keys[p] is
// the character at position p, CharKeys::kNone where the scope has none.
using DocTextVisitor = std::function<void(std::uint32_t doc, std::span<const std::uint32_t> keys)>;

// Calls `visit` for every document of `range` that holds a character of
// the scope and that `only` accepts (null: all; else only[doc - range.first]),
// in ascending order, and counts the written forms in `keys`. The lists are
// read a slice of documents at a time, so memory follows the slice, not the
// range. Positions past the document's stored length (a damaged list) are
// left out. False when `control` cancelled the walk.
bool ForEachDocText(const IndexSet& indexes, CharKeys& keys, DocRange range, const std::vector<bool>* only,
                    const StatsControl& control, const DocTextVisitor& visit);

// Steps over the characters of a document's keys, skipping empty positions:
// what "the next character" means for windows and strings, so that an
// annotation left out of the main text does not cut it.
inline std::size_t NextFilled(std::span<const std::uint32_t> keys, std::size_t p) {
  while (p < keys.size() && keys[p] == CharKeys::kNone) ++p;
  return p;
}

// The characters of a document's keys in order, empty positions left out.
inline void FilledKeys(std::span<const std::uint32_t> keys, std::vector<std::uint32_t>& out) {
  out.clear();
  for (std::uint32_t k : keys)
    if (k != CharKeys::kNone) out.push_back(k);
}

}  // namespace nadr
