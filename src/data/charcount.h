// How often one character occurs in an index: the hits of a one-character
// search without variants, so that the count agrees with what a search of
// that character finds.
#pragma once

#include <cstdint>

#include "data/indexset.h"

namespace nadr {

// 0 for a character without a slot (it is never indexed). A library's
// members add up.
std::uint64_t CountCharacter(const IndexSet& indexes, char32_t codePoint);

}  // namespace nadr
