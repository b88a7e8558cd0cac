#include "stats/association.h"

#include <cmath>
#include <limits>

namespace nadr {

namespace {

double Term(double observed, double expected) {
  return observed > 0 && expected > 0 ? observed * std::log(observed / expected) : 0.0;
}

}  // namespace

double LogLikelihood(const ContingencyTable& t) {
  const double r1 = t.o11 + t.o12, r2 = t.o21 + t.o22;
  const double c1 = t.o11 + t.o21, c2 = t.o12 + t.o22;
  const double n = r1 + r2;
  if (n <= 0) return 0.0;
  const double g =
      Term(t.o11, r1 * c1 / n) + Term(t.o12, r1 * c2 / n) + Term(t.o21, r2 * c1 / n) + Term(t.o22, r2 * c2 / n);
  // Rounding can leave a tiny negative sum where the table is independent.
  return g > 0 ? 2.0 * g : 0.0;
}

double MutualInformation(const ContingencyTable& t) {
  const double n = t.o11 + t.o12 + t.o21 + t.o22;
  if (n <= 0) return 0.0;
  if (t.o11 <= 0) return -std::numeric_limits<double>::infinity();
  const double expected = (t.o11 + t.o12) * (t.o11 + t.o21) / n;
  return std::log2(t.o11 / expected);
}

bool OverUsed(const ContingencyTable& t) {
  // o11 / (o11 + o12) > o21 / (o21 + o22), without dividing by zero.
  return t.o11 * (t.o21 + t.o22) > t.o21 * (t.o11 + t.o12);
}

}  // namespace nadr
