// Verifies a whole data set with the readers' own parsers and posting
// cursor, run exhaustively: every record, text range, posting list and
// contents record. It collects every problem with its place instead of
// stopping at the first, and reports a root cause once with the count of
// what follows from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/error.h"

namespace nadr {

struct CheckReport {
  std::vector<Status> problems;    // what would read wrong
  std::vector<std::string> notes;  // facts worth knowing, and slack that the format allows
};

// `scrambleOverride` -1 detects the constant as the readers do.
CheckReport CheckDataSet(const std::string& folder, int scrambleOverride = -1);

// One index of `type` held in memory, checked against a file list that
// holds `records` records and states `documents` (both 0xFFFFFFFF: the
// documents are not known, and no bound is checked).
CheckReport CheckIndexBytes(std::span<const unsigned char> header, std::span<const unsigned char> postings, int type,
                            std::uint32_t records, std::uint32_t documents);

}  // namespace nadr
