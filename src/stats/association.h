// Association scores of a 2x2 table of counts, as collocates and keyness
// use them:
//
//                 the item   anything else
//   sample        o11        o12
//   the rest      o21        o22
//
// For a collocate the sample is the text in the windows around the hits,
// for keyness the studied range (the rest: the reference range).
#pragma once

#include <cstdint>

namespace nadr {

struct ContingencyTable {
  double o11 = 0, o12 = 0, o21 = 0, o22 = 0;
};

// Log-likelihood ratio (G²) over the four cells: 2 Σ O ln(O / E), with
// E = row total × column total / N and 0 ln 0 = 0. 0 for an empty table.
double LogLikelihood(const ContingencyTable& t);

// Pointwise mutual information in bits: log2(o11 / E11). Negative
// infinity when o11 is 0; 0 for an empty table.
double MutualInformation(const ContingencyTable& t);

// The item's share of the sample above its share of the rest: keyness
// gives the log-likelihood this sign (over-use +, under-use −).
bool OverUsed(const ContingencyTable& t);

}  // namespace nadr
