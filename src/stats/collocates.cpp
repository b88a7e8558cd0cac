/*
 * Finds what stands near the hits of a search and scores it against the whole range. WindowCounter
 * gives each string found in a window a table entry and a left/right count; the range walk then
 * supplies frequencies, and a contingency table per string yields its scores. Single characters
 * need one walk, two-character strings two, because the second looks up only strings that the
 * first has put in the table. Documents must arrive in ascending order, as the position in the hit
 * list only moves forward.
 */
#include "stats/collocates.h"

#include <algorithm>
#include <cmath>

#include "stats/association.h"
#include "stats/gramtable.h"
#include "stats/scopetext.h"

namespace nadr {

namespace {

struct WindowCount {
  std::uint64_t left = 0, right = 0;
};

// Counts the windows around the hits of one document into `found`.
class WindowCounter {
 public:
  WindowCounter(const CollocateOptions& options, GramPacker& packer, GramTable& found, std::vector<WindowCount>& counts)
      : m_options(options), m_packer(packer), m_found(found), m_counts(counts) {}

  void Count(std::span<const std::uint32_t> text, const DocumentHits& hits, Collocates& out) {
    for (const KeywordHits& kh : hits.keywords)
      for (std::size_t h = 0; h < kh.Count(); ++h) {
        const std::uint32_t first = kh.At(h, 0), last = kh.At(h, kh.Readers() - 1);
        if (last >= text.size()) continue;  // a hit the scope's lists do not hold
        ++out.hits;
        m_side.clear();
        // The limit must count from the hit outwards, so the nearest character comes first; the
        // reversal below restores text order, without which two-character strings would be read
        // backwards.
        for (std::size_t p = first; p-- > 0 && m_side.size() < m_options.left;)
          if (text[p] != CharKeys::kNone) m_side.push_back(text[p]);
        std::reverse(m_side.begin(), m_side.end());
        AddSide(true, out);
        m_side.clear();
        for (std::size_t p = std::size_t{last} + 1; p < text.size() && m_side.size() < m_options.right; ++p)
          if (text[p] != CharKeys::kNone) m_side.push_back(text[p]);
        AddSide(false, out);
      }
  }

 private:
  void AddSide(bool left, Collocates& out) {
    const std::uint32_t n = m_packer.n();
    // A side of 5 characters gives 5 single characters or 4 pairs. Written as i + n, the test also
    // holds for a side shorter than n, where an unsigned size - n would wrap. Each side is handled
    // alone, so no pair joins characters across the hit.
    for (std::size_t i = 0; i + n <= m_side.size(); ++i) {
      std::uint64_t gram = 0;
      m_packer.Pack(m_side.data() + i, gram);
      GramTable::Entry& e = m_found.Insert(gram);
      // The entry's freq field numbers the row; the range counts come later.
      if (e.pages == 0) {
        // Numbers start at 1, so 0 marks an entry just inserted: the first string gets 1 and uses
        // counts[0].
        e.pages = static_cast<std::uint32_t>(m_counts.size()) + 1;
        m_counts.emplace_back();
      }
      // Taken only after the append above, which may move the vector's elements.
      WindowCount& c = m_counts[e.pages - 1];
      ++(left ? c.left : c.right);
      ++out.windowTotal;
    }
  }

  const CollocateOptions& m_options;
  GramPacker& m_packer;
  GramTable& m_found;
  std::vector<WindowCount>& m_counts;
  std::vector<std::uint32_t> m_side;
};

}  // namespace

void SortCollocates(std::vector<CollocateRow>& rows, CollocateSort by) {
  auto measure = [by](const CollocateRow& r) {
    switch (by) {
      case CollocateSort::kMutualInformation:
        return r.mi;
      case CollocateSort::kWindow:
        return static_cast<double>(r.window);
      case CollocateSort::kFreq:
        return static_cast<double>(r.freq);
      case CollocateSort::kLogLikelihood:
        break;
    }
    return r.ll;
  };
  // Equal scores are common among rare strings; the two further comparisons keep their order the
  // same from run to run.
  std::sort(rows.begin(), rows.end(), [&](const CollocateRow& a, const CollocateRow& b) {
    const double ma = measure(a), mb = measure(b);
    if (ma != mb) return ma > mb;
    if (a.window != b.window) return a.window > b.window;
    return a.keys < b.keys;
  });
}

Status CountCollocates(const IndexSet& indexes, CharKeys& keys, DocRange range, std::span<const std::uint32_t> docs,
                       std::span<const DocumentHits> hits, const CollocateOptions& options, const StatsControl& control,
                       Collocates& out) {
  out = {};
  // Checked before the packer is built, since the code below handles only these two lengths.
  if (options.n < 1 || options.n > 2)
    return Status::Usage("collocates of " + std::to_string(options.n) + " characters: 1 or 2 only");
  const std::uint32_t n = options.n;
  GramPacker packer(n);
  GramTable found;  // what stands in the windows; an entry's `pages` field numbers its counts
  std::vector<WindowCount> counts;
  WindowCounter windows(options, packer, found, counts);
  std::vector<bool> withHits(range.count, false);
  for (std::uint32_t d : docs)
    if (range.Holds(d)) withHits[d - range.first] = true;

  // First the windows, on the pages with hits; then the range, for the
  // strings found there and the total. For single characters one walk
  // does both: every character's count is kept anyway.
  std::vector<std::uint64_t> charFreq(n == 1 ? CharKeys::kCount : 0, 0);
  std::size_t next = 0;  // in docs
  auto countWindows = [&](std::uint32_t doc, std::span<const std::uint32_t> text) {
    while (next < docs.size() && docs[next] < doc) ++next;
    if (next < docs.size() && docs[next] == doc) windows.Count(text, hits[next], out);
  };
  std::vector<std::uint32_t> chars;
  StatsControl firstHalf = control, secondHalf = control;
  // With two walks each reports half of the progress: 0.5 within the second walk is passed on as
  // 0.75.
  if (n == 2 && control.progress) {
    firstHalf.progress = [&control](double done) { control.Report(done / 2); };
    secondHalf.progress = [&control](double done) { control.Report(0.5 + done / 2); };
  }
  // Single characters need every page of the range for their totals, so no page filter is given;
  // pairs need only the pages with hits here.
  bool done = ForEachDocText(indexes, keys, range, n == 1 ? nullptr : &withHits, firstHalf,
                             [&](std::uint32_t doc, std::span<const std::uint32_t> text) {
                               countWindows(doc, text);
                               if (n != 1) return;
                               for (std::uint32_t k : text)
                                 if (k != CharKeys::kNone) {
                                   ++charFreq[k];
                                   ++out.rangeTotal;
                                 }
                             });
  if (done && n == 2)
    done = ForEachDocText(indexes, keys, range, nullptr, secondHalf,
                          [&](std::uint32_t, std::span<const std::uint32_t> text) {
                            FilledKeys(text, chars);
                            for (std::size_t i = 0; i + 2 <= chars.size(); ++i) {
                              std::uint64_t gram = 0;
                              packer.Pack(chars.data() + i, gram);
                              // Find adds nothing, so the table stays limited to strings seen in
                              // windows, while the total below still counts every pair: a page of
                              // 6 characters adds 5.
                              if (GramTable::Entry* e = found.Find(gram)) ++e->freq;
                              ++out.rangeTotal;
                            }
                          });
  if (!done) return CancelledStatus();

  const double w = static_cast<double>(out.windowTotal), total = static_cast<double>(out.rangeTotal);
  found.ForEach([&](std::uint64_t gram, const GramTable::Entry& e) {
    const WindowCount& c = counts[e.pages - 1];
    CollocateRow row;
    row.keys = packer.Unpack(gram);
    row.left = c.left;
    row.right = c.right;
    row.window = c.left + c.right;
    // Dropped rows remain in the window total, so raising the minimum does not change the scores
    // of the rows kept.
    if (row.window < options.min) return;
    row.freq = n == 1 ? charFreq[row.keys[0]] : e.freq;
    // With 10 of W = 100 in the windows, and 30 of N = 1000 in the range, the cells are 10, 90, 20
    // and 880; 3 would be expected in the windows, so the mutual information is log2(10 / 3),
    // about 1.74.
    ContingencyTable t;
    t.o11 = static_cast<double>(row.window);
    t.o12 = std::max(0.0, w - t.o11);
    t.o21 = std::max(0.0, static_cast<double>(row.freq) - t.o11);
    t.o22 = std::max(0.0, total - w - t.o21);
    row.ll = LogLikelihood(t);
    row.mi = MutualInformation(t);
    out.rows.push_back(std::move(row));
  });
  SortCollocates(out.rows, CollocateSort::kLogLikelihood);
  return {};
}

}  // namespace nadr
