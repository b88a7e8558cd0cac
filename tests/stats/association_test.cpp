// The association scores against figures worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "stats/association.h"
#include "stats/charkeys.h"
#include "text/codeconverter.h"

namespace nadr {
namespace {

TEST(Association, LogLikelihoodAndMutualInformationOfSmallTables) {
  struct Case {
    ContingencyTable table;
    double ll, mi;
    const char* why;
  };
  const Case cases[] = {
      // Rows 100 and 900, columns 50 and 950 of N = 1000: E = 5, 95, 45, 855.
      // G² = 2 (10 ln 2 + 90 ln(90/95) + 40 ln(40/45) + 860 ln(860/855))
      //    = 2 (6.93147 − 4.86605 − 4.71132 + 5.01466) = 4.73738
      // MI = log2(10 / 5) = 1
      {{10, 90, 40, 860}, 4.737384, 1.0, "twice the expected count"},
      // E = 2, 8, 2, 8; the empty cell adds nothing (0 ln 0 = 0):
      // G² = 2 (4 ln 2 + 6 ln(6/8) + 10 ln(10/8)) = 2 (2.77259 − 1.72609 + 2.23144) = 6.55586
      {{4, 6, 0, 10}, 6.555863, 1.0, "an empty cell"},
      // E11 = 5: G² = 2 (100 ln(100/95) + 50 ln(50/45) + 850 ln(850/855)) = 10.82401
      {{0, 100, 50, 850}, 10.824007, -INFINITY, "never in the sample"},
      // Observed = expected everywhere.
      {{5, 95, 45, 855}, 0.0, 0.0, "independent"},
      {{0, 0, 0, 0}, 0.0, 0.0, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(LogLikelihood(c.table), c.ll, 1e-5);
    if (std::isinf(c.mi))
      EXPECT_TRUE(std::isinf(MutualInformation(c.table)) && MutualInformation(c.table) < 0);
    else
      EXPECT_NEAR(MutualInformation(c.table), c.mi, 1e-9);
  }
}

TEST(Association, OverUseComparesTheTwoShares) {
  // 30 of 1000 against 10 of 1000, and the reverse; equal shares are not over-use.
  EXPECT_TRUE(OverUsed({30, 970, 10, 990}));
  EXPECT_FALSE(OverUsed({10, 990, 30, 970}));
  EXPECT_FALSE(OverUsed({5, 95, 50, 950}));
  EXPECT_NEAR(LogLikelihood({30, 970, 10, 990}), 10.669048, 1e-5);
}

TEST(CharKeys, EverySlotLeadsBackToItsCodePoint) {
  // The first and last code point of each range that has slots.
  const std::uint32_t codePoints[] = {0x3400,  0x9FFF,  0xF900, 0xFAFF, 0x20000, 0x2A6DF,
                                      0x2F800, 0x2FA1F, 0x3042, 0x30F6, 0xE000,  0xFFFF};
  for (std::uint32_t c : codePoints) {
    SCOPED_TRACE(c);
    EXPECT_EQ(CodePointOfSlot(static_cast<std::uint32_t>(SlotOfCodePoint(c))), c);
  }
  // Slots that no code point reaches: between the first two rows, and the
  // private-use slot of U+F900, which takes the compatibility row instead.
  EXPECT_EQ(CodePointOfSlot(0x6C00), 0xFFFDu);
  EXPECT_EQ(CodePointOfSlot(0xF900 + 0x48B5), 0xFFFDu);
}

}  // namespace
}  // namespace nadr
