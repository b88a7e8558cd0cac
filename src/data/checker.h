// Verifies a whole data set: every record, text range, posting list and
// contents record. Collects every problem with its place instead of
// stopping at the first.
#pragma once

#include <string>
#include <vector>

namespace nadr {

struct CheckReport {
  std::vector<std::string> problems;
  std::vector<std::string> notes;  // facts worth knowing that are not damage
};

// `scrambleOverride` -1 detects the constant as the readers do.
CheckReport CheckDataSet(const std::string& folder, int scrambleOverride = -1);

}  // namespace nadr
