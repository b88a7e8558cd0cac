#include "stats/frequencylist.h"

#include <algorithm>

#include "stats/gramtable.h"
#include "stats/scopetext.h"
#include "stats/stringcount.h"

namespace nadr {

namespace {

// Single characters by key in plain arrays: a hash probe per character
// would cost more than the walk.
Status CountCharacters(const IndexSet& indexes, CharKeys& keys, DocRange range, std::size_t top,
                       const StatsControl& control, FrequencyList& out) {
  std::vector<std::uint64_t> freq(CharKeys::kCount, 0);
  std::vector<std::uint32_t> pages(CharKeys::kCount, 0), lastDoc(CharKeys::kCount, 0);
  const bool done = ForEachDocText(indexes, keys, range, nullptr, control,
                                   [&](std::uint32_t doc, std::span<const std::uint32_t> text) {
                                     for (std::uint32_t k : text) {
                                       if (k == CharKeys::kNone) continue;
                                       ++freq[k];
                                       ++out.total;
                                       if (lastDoc[k] != doc + 1) {
                                         ++pages[k];
                                         lastDoc[k] = doc + 1;
                                       }
                                     }
                                   });
  if (!done) return CancelledStatus();
  for (std::uint32_t k = 0; k < CharKeys::kCount; ++k)
    if (freq[k]) out.rows.push_back({std::u32string(1, static_cast<char32_t>(k)), freq[k], pages[k]});
  out.distinct = out.rows.size();
  SortFrequencyRows(out.rows, top);
  return {};
}

using RankedGram = std::pair<std::uint64_t, const GramTable::Entry*>;

// The first `top` strings of `table` (0: all) in the order of `before`.
// Keep the rows that `top` keeps before spelling them out: a whole work's
// two-character list has millions, and a list of all of them would take
// 50 MiB more at the peak than the counts themselves.
template <class Before>
std::vector<RankedGram> FirstGrams(const GramCounter& table, std::size_t top, const Before& before) {
  std::vector<RankedGram> kept;
  if (top == 0 || top >= table.size()) {
    kept.reserve(table.size());
    table.ForEach([&](std::uint64_t gram, const GramTable::Entry& e) { kept.emplace_back(gram, &e); });
  } else {
    // A heap of the best `top` so far with the worst of them in front.
    kept.reserve(top);
    table.ForEach([&](std::uint64_t gram, const GramTable::Entry& e) {
      const RankedGram r{gram, &e};
      if (kept.size() < top) {
        kept.push_back(r);
        std::push_heap(kept.begin(), kept.end(), before);
      } else if (before(r, kept.front())) {
        std::pop_heap(kept.begin(), kept.end(), before);
        kept.back() = r;
        std::push_heap(kept.begin(), kept.end(), before);
      }
    });
  }
  std::sort(kept.begin(), kept.end(), before);
  return kept;
}

}  // namespace

void SortFrequencyRows(std::vector<FrequencyRow>& rows, std::size_t top) {
  auto before = [](const FrequencyRow& a, const FrequencyRow& b) {
    if (a.freq != b.freq) return a.freq > b.freq;
    if (a.pages != b.pages) return a.pages > b.pages;
    return a.keys < b.keys;
  };
  if (top > 0 && top < rows.size()) {
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(top), rows.end(), before);
    rows.resize(top);
  } else {
    std::sort(rows.begin(), rows.end(), before);
  }
}

Status CountFrequencies(const IndexSet& indexes, CharKeys& keys, DocRange range, std::uint32_t n, std::size_t top,
                        const StatsControl& control, FrequencyList& out) {
  out = {};
  if (n < 1 || n > kMaxStringLength)
    return Status::Usage("strings of " + std::to_string(n) + " characters: the length must be 1 to " +
                         std::to_string(kMaxStringLength));
  if (n == 1) return CountCharacters(indexes, keys, range, top, control, out);
  GramPacker packer(n);
  GramCounter table;
  bool packed = true;
  const bool done = CountStrings(indexes, keys, range, nullptr, packer, control, table, out.total, packed);
  if (!done) return CancelledStatus();
  if (!packed) return Status::Limit("strings of four characters: the range holds more than 65535 distinct characters");
  table.Finish();
  out.distinct = table.size();
  auto before = [&](const RankedGram& a, const RankedGram& b) {
    if (a.second->freq != b.second->freq) return a.second->freq > b.second->freq;
    if (a.second->pages != b.second->pages) return a.second->pages > b.second->pages;
    // Below four characters the packed order is the order of the keys.
    return n < 4 ? a.first < b.first : packer.Unpack(a.first) < packer.Unpack(b.first);
  };
  for (const RankedGram& r : FirstGrams(table, top, before))
    out.rows.push_back({packer.Unpack(r.first), r.second->freq, r.second->pages});
  return {};
}

}  // namespace nadr
