// Local alignment of a passage with a stretch of text (Smith-Waterman with
// a linear gap cost), variant-aware through CharEquality.
//
// Reaching either end of the passage earns a bonus, so an alignment runs on
// to the passage's first and last characters over an edit or two there (a
// copy whose first character differs is reported with that substitution,
// not clipped), while a passage that shares only a stretch of the text is
// aligned over that stretch alone.
//
// Example: passage 床前明月光 against text 牀前看月光 with 床 and 牀 in one
// group: variant, same, substituted, same, same; score 2+2-1+2+2 = 7.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "stats/alignmentchars.h"

namespace nadr {

struct AlignScoring {
  int same = 2;
  int variant = 2;  // variants count as equal, and are marked as such
  int substituted = -1;
  int gap = -2;      // per added or dropped character
  int endBonus = 3;  // for an alignment that reaches an end of the passage

  int Of(AlignOp op) const {
    return op == AlignOp::kSame          ? same
           : op == AlignOp::kVariant     ? variant
           : op == AlignOp::kSubstituted ? substituted
                                         : gap;
  }
};

struct AlignStep {
  AlignOp op = AlignOp::kSame;
  // Indices into the passage and the text. An added character has no
  // passage character: `passage` is the index of the one it stands before;
  // likewise `text` for a dropped one.
  std::uint32_t passage = 0;
  std::uint32_t text = 0;
};

struct Alignment {
  int score = 0;  // the steps' scores summed (bonuses left out); 0 when empty
  // The aligned part of the passage and of the text, [begin, end). The text
  // part runs from the first to the last text character that a step uses.
  std::uint32_t passageBegin = 0, passageEnd = 0;
  std::uint32_t textBegin = 0, textEnd = 0;
  std::vector<AlignStep> steps;

  bool empty() const { return steps.empty(); }
};

// The best-scoring local alignment; empty when no pair of characters agrees
// in it.
// Ties go to the alignment that ends first in the passage, then in the text.
// Takes passage.size() x text.size() bytes for the traceback.
Alignment AlignLocal(std::span<const AlignChar> passage, std::span<const AlignChar> text, const CharEquality& equality,
                     const AlignScoring& scoring = {});

}  // namespace nadr
