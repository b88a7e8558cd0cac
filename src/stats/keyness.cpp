/*
 * Counts the strings of two ranges into two tables and scores each string found in either by
 * log-likelihood. One packer serves both counts, so that equal strings have equal packed forms and
 * a string of one table can be looked up in the other. Both totals must be complete before the
 * first row is made, as each row is measured against them.
 */
#include "stats/keyness.h"

#include <algorithm>

#include "stats/association.h"
#include "stats/frequencylist.h"
#include "stats/gramtable.h"
#include "stats/stringcount.h"

namespace nadr {

Status CountKeyness(const IndexSet& indexes, CharKeys& keys, DocRange target, DocRange against, std::uint32_t n,
                    const StatsControl& control, Keyness& out) {
  out = {};
  if (n < 1 || n > kMaxStringLength)
    return Status::Usage("strings of " + std::to_string(n) + " characters: the length must be 1 to " +
                         std::to_string(kMaxStringLength));
  GramPacker packer(n);
  GramTable studied, reference;
  bool packed = true;
  StatsControl first = control, second = control;
  // Maps the two counts onto one bar: with 100 and 899 documents the share is 100 / 1000, so the
  // first count ends at 0.1 and the second goes on from there.
  if (control.progress) {
    // The reference is most of the work; the studied range little of it.
    const double share = double(target.count) / (double(target.count) + double(against.count) + 1);
    first.progress = [&control, share](double done) { control.Report(done * share); };
    second.progress = [&control, share](double done) { control.Report(share + done * (1 - share)); };
  }
  std::vector<bool> outside(against.count, true);
  for (std::uint32_t d = 0; d < against.count; ++d) outside[d] = !target.Holds(against.first + d);
  if (!CountStrings(indexes, keys, target, nullptr, packer, first, studied, out.total, packed) ||
      !CountStrings(indexes, keys, against, &outside, packer, second, reference, out.referenceTotal, packed))
    return CancelledStatus();
  if (!packed) return Status::Limit("strings of four characters: the ranges hold more than 65535 distinct characters");
  if (out.total == 0) return Status::Usage("the studied range holds no text in this scope");
  if (out.referenceTotal == 0)
    return Status::Usage("the reference range holds no text outside the studied range in this scope");

  // With 5 of 100 strings studied and 20 of 1000 in the reference, the table is 5, 95, 20, 980.
  auto addRow = [&](std::uint64_t gram, std::uint64_t freq, std::uint64_t ref) {
    ContingencyTable t;
    t.o11 = static_cast<double>(freq);
    t.o12 = static_cast<double>(out.total - freq);
    t.o21 = static_cast<double>(ref);
    t.o22 = static_cast<double>(out.referenceTotal - ref);
    const double ll = LogLikelihood(t);
    out.rows.push_back({packer.Unpack(gram), freq, ref, OverUsed(t) ? ll : -ll});
  };
  studied.ForEach([&](std::uint64_t gram, const GramTable::Entry& e) {
    const GramTable::Entry* r = reference.Find(gram);
    addRow(gram, e.freq, r ? r->freq : 0);
  });
  // Takes only strings the first pass did not reach, or those in both ranges would get two rows.
  reference.ForEach([&](std::uint64_t gram, const GramTable::Entry& e) {
    if (!studied.Find(gram)) addRow(gram, 0, e.freq);
  });
  std::sort(out.rows.begin(), out.rows.end(), [](const KeynessRow& a, const KeynessRow& b) {
    if (a.ll != b.ll) return a.ll > b.ll;
    return a.keys < b.keys;
  });
  return {};
}

}  // namespace nadr
