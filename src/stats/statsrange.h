// What every statistic reads: a run of documents of one index (the scope),
// with variant characters counted as one or apart, and how a long count
// reports progress and learns that it should stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "data/contents.h"
#include "data/error.h"

namespace nadr {

// Documents [first, first + count): a contents node covers such a run.
struct DocRange {
  std::uint32_t first = 0;
  std::uint32_t count = 0;

  std::uint32_t end() const { return first + count; }
  bool Holds(std::uint32_t doc) const { return doc >= first && doc - first < count; }
};

// The documents `node` covers, cut to the `documents` the data set has (a
// damaged record may claim more); empty when it covers none.
DocRange RangeOfNode(const ContentsNodeTag& node, std::uint32_t documents);

// Progress and cancellation of one count. Both are optional: a default
// object never reports and never stops.
struct StatsControl {
  // Called now and then with the share done, 0 to 1, on the counting thread.
  std::function<void(double done)> progress;
  // Set by another thread to stop the count; the count then returns false.
  const std::atomic<bool>* cancel = nullptr;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
  void Report(double done) const {
    if (progress) progress(done);
  }
  // The control of a part of the count that makes [from, from + width) of
  // its progress; it stops when this one does. It must not outlive this.
  StatsControl Part(double from, double width) const;
};

// What a count returns when its StatsControl cancelled it.
inline Status CancelledStatus() { return Status::Usage("the count was cancelled"); }

}  // namespace nadr
