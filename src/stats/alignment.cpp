#include "stats/alignment.h"

#include <algorithm>

namespace nadr {

namespace {

// How the best score of a cell was reached.
enum Move : std::uint8_t { kStart, kDiagonal, kUp, kLeft };

}  // namespace

Alignment AlignLocal(std::span<const AlignChar> passage, std::span<const AlignChar> text, const CharEquality& equality,
                     const AlignScoring& scoring) {
  const std::size_t n = passage.size();
  const std::size_t m = text.size();
  Alignment best;
  if (n == 0 || m == 0) return best;

  const std::size_t width = m + 1;
  std::vector<std::uint8_t> moves((n + 1) * width, kStart);
  // Row 0: nothing aligned yet, but an alignment that starts here starts at
  // the passage's first character and earns the bonus.
  std::vector<int> above(width, scoring.endBonus);
  std::vector<int> row(width, 0);
  int bestValue = 0;
  std::size_t bestI = 0, bestJ = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const AlignChar& p = passage[i - 1];
    std::uint8_t* move = moves.data() + i * width;
    // Column 0: passage characters dropped before any text character.
    row[0] = std::max(0, above[0] + scoring.gap);
    move[0] = row[0] > 0 ? kUp : kStart;
    const int endBonus = i == n ? scoring.endBonus : 0;
    for (std::size_t j = 1; j <= m; ++j) {
      const int diagonal = above[j - 1] + scoring.Of(equality.Compare(p, text[j - 1]));
      const int up = above[j] + scoring.gap;
      const int left = row[j - 1] + scoring.gap;
      int value = diagonal;
      std::uint8_t how = kDiagonal;
      if (up > value) value = up, how = kUp;
      if (left > value) value = left, how = kLeft;
      if (value <= 0) value = 0, how = kStart;
      row[j] = value;
      move[j] = how;
      // Only a cell that ends on a character pair can end the alignment:
      // gaps at its end only lower the score, except dropped passage
      // characters at the passage's end, which the end bonus may pay for.
      if (how != kStart && value + endBonus > bestValue && (how == kDiagonal || (how == kUp && i == n))) {
        bestValue = value + endBonus;
        bestI = i;
        bestJ = j;
      }
    }
    std::swap(above, row);
  }
  if (bestValue == 0) return best;

  std::size_t i = bestI, j = bestJ;
  while (i > 0) {
    const std::uint8_t how = moves[i * width + j];
    if (how == kStart) break;
    AlignStep step;
    step.passage = static_cast<std::uint32_t>(i - 1);
    step.text = static_cast<std::uint32_t>(j > 0 ? j - 1 : 0);
    if (how == kDiagonal) {
      step.op = equality.Compare(passage[i - 1], text[j - 1]);
      --i, --j;
    } else if (how == kUp) {
      step.op = AlignOp::kDropped;
      step.text = static_cast<std::uint32_t>(j);
      --i;
    } else {
      step.op = AlignOp::kAdded;
      step.passage = static_cast<std::uint32_t>(i);
      --j;
    }
    best.steps.push_back(step);
    best.score += scoring.Of(step.op);
  }
  std::reverse(best.steps.begin(), best.steps.end());
  // The end bonus can pay for an edit at an end on its own (a passage whose
  // first character is substituted and nothing else agrees): no alignment.
  if (std::none_of(best.steps.begin(), best.steps.end(),
                   [](const AlignStep& s) { return s.op == AlignOp::kSame || s.op == AlignOp::kVariant; }))
    return {};
  best.passageBegin = static_cast<std::uint32_t>(i);
  best.passageEnd = static_cast<std::uint32_t>(bestI);
  best.textBegin = UINT32_MAX;
  best.textEnd = 0;
  for (const AlignStep& step : best.steps) {
    if (step.op == AlignOp::kDropped) continue;
    best.textBegin = std::min(best.textBegin, step.text);
    best.textEnd = std::max(best.textEnd, step.text + 1);
  }
  if (best.textBegin == UINT32_MAX) best.textBegin = best.textEnd = 0;
  return best;
}

}  // namespace nadr
