#include "stats/scopetext.h"

#include <algorithm>

#include "data/searchedtext.h"
#include "text/codeconverter.h"

namespace nadr {

namespace {

// A list being read slice by slice: the entry already read stays pending
// while its document lies beyond the slice.
struct ListWalk {
  std::uint32_t slot = 0;
  PostingCursor cursor;
  bool pending = false;
  bool done = false;
};

struct Occurrence {
  std::uint32_t doc;  // from the slice's first document
  std::uint32_t position;
  std::uint32_t slot;
};

// About this many bytes of stored pages make one slice: the characters of
// a slice can be no more than its pages' bytes.
constexpr std::uint64_t kSliceBytes = 8u << 20;

std::vector<ListWalk> StartLists(const CIndex& index) {
  std::vector<ListWalk> lists;
  for (std::uint32_t s = index.NextSlotWithPostings(0); s < format::kVariantSlotBase;
       s = index.NextSlotWithPostings(s + 1))
    lists.push_back({s, index.StartCursor(s), false, false});
  return lists;
}

// Reads the entries of `list` whose documents lie below `sliceEnd`; keeps
// those of documents from `sliceStart` on that `wanted` accepts.
template <class Wanted>
void ReadSlice(const CIndex& index, ListWalk& list, std::uint32_t sliceStart, std::uint32_t sliceEnd,
               const std::vector<std::uint32_t>& limits, const Wanted& wanted, std::vector<Occurrence>& out) {
  PostingCursor& c = list.cursor;
  while (!list.done) {
    if (!list.pending) {
      if (c.failed || (c.started && CIndex::AtLastDoc(c))) {
        list.done = true;
        break;
      }
      index.ReadDocEntry(c);
      if (c.failed) {
        list.done = true;
        break;
      }
      list.pending = true;
    }
    if (c.doc >= sliceEnd) break;
    list.pending = false;
    if (c.doc < sliceStart || !wanted(c.doc)) {
      index.SkipPositions(c);
      continue;
    }
    const std::uint32_t local = c.doc - sliceStart;
    std::uint32_t position = 0;
    bool first = true;
    while (c.bytesLeft > 0 && !c.failed) {
      position += index.ReadPositionDelta(c);
      // Positions ascend; a later delta of 0 or one past the page's length
      // is damage that the checker reports.
      if (position >= limits[local] || (!first && position == out.back().position)) continue;
      out.push_back({local, position, list.slot});
      first = false;
    }
  }
}

// Below one wanted document in this many of the range, reading the wanted
// pages costs less than walking every posting list over the whole range
// (the walk reads each list's entry for every document it holds).
constexpr std::uint32_t kSparseShare = 8;

std::uint32_t CountWanted(const std::vector<bool>& only) {
  return static_cast<std::uint32_t>(std::count(only.begin(), only.end(), true));
}

bool InScope(const IndexedChar& c, int indexType) {
  if (indexType == format::kMainText) return !c.inAnnotation;
  if (indexType == format::kAnnotations) return c.inAnnotation;
  return true;
}

// The same text read from the stored pages of the documents `only` accepts:
// the builder numbers a page's characters as ExtractIndexedText does, so
// each character of the scope lands on the position its postings give.
bool ForEachWantedPage(const CIndex& index, CharKeys& keys, DocRange range, const std::vector<bool>& only,
                       const StatsControl& control, const DocTextVisitor& visit) {
  SearchedTextReader reader;
  std::vector<std::uint32_t> text;
  for (std::uint32_t d = 0; d < range.count; ++d) {
    if (!only[d]) continue;
    if ((d & 255) == 0) {
      if (control.Cancelled()) return false;
      control.Report(double(d) / range.count);
    }
    const std::uint32_t doc = range.first + d;
    if (!reader.Read(index, doc)) continue;
    text.clear();
    for (const IndexedChar& c : reader.chars) {
      if (!InScope(c, index.Type())) continue;
      const int slot = SlotOfCodePoint(c.codePoint);
      if (slot < 0) continue;
      if (c.position >= text.size()) text.resize(std::size_t{c.position} + 1, CharKeys::kNone);
      text[c.position] = keys.Of(static_cast<std::uint32_t>(slot));
      keys.CountWritten(static_cast<std::uint32_t>(slot));
    }
    if (!text.empty()) visit(doc, text);
  }
  control.Report(1.0);
  return !control.Cancelled();
}

// ForEachDocText over one index.
bool ForEachIndexText(const CIndex& index, CharKeys& keys, DocRange range, const std::vector<bool>* only,
                      const StatsControl& control, const DocTextVisitor& visit) {
  if (only && std::uint64_t{CountWanted(*only)} * kSparseShare < range.count)
    return ForEachWantedPage(index, keys, range, *only, control, visit);
  std::vector<ListWalk> lists = StartLists(index);
  std::vector<Occurrence> found;
  std::vector<std::uint32_t> limits, text;
  std::vector<std::size_t> starts;
  std::uint32_t sliceStart = range.first;
  while (sliceStart < range.end()) {
    if (control.Cancelled()) return false;
    control.Report(double(sliceStart - range.first) / range.count);
    // The slice: documents up to about kSliceBytes of stored page.
    limits.clear();
    std::uint64_t bytes = 0;
    std::uint32_t sliceEnd = sliceStart;
    while (sliceEnd < range.end() && (sliceEnd == sliceStart || bytes < kSliceBytes)) {
      std::uint32_t length = 0;
      if (!index.GetTextLength(sliceEnd, length)) length = 0;
      limits.push_back(length);
      bytes += length;
      ++sliceEnd;
    }
    found.clear();
    auto wanted = [&](std::uint32_t doc) { return !only || (*only)[doc - range.first]; };
    for (ListWalk& list : lists) ReadSlice(index, list, sliceStart, sliceEnd, limits, wanted, found);

    // Each document's characters laid out by position in one buffer.
    const std::size_t docs = sliceEnd - sliceStart;
    std::vector<std::uint32_t> size(docs, 0);
    for (const Occurrence& o : found) size[o.doc] = std::max(size[o.doc], o.position + 1);
    starts.assign(docs + 1, 0);
    for (std::size_t d = 0; d < docs; ++d) starts[d + 1] = starts[d] + size[d];
    text.assign(starts[docs], CharKeys::kNone);
    for (const Occurrence& o : found) {
      text[starts[o.doc] + o.position] = keys.Of(o.slot);
      keys.CountWritten(o.slot);
    }
    for (std::size_t d = 0; d < docs; ++d)
      if (size[d] > 0)
        visit(sliceStart + static_cast<std::uint32_t>(d),
              std::span<const std::uint32_t>(text.data() + starts[d], size[d]));
    sliceStart = sliceEnd;
  }
  control.Report(1.0);
  return !control.Cancelled();
}

}  // namespace

bool ForEachDocText(const IndexSet& indexes, CharKeys& keys, DocRange range, const std::vector<bool>* only,
                    const StatsControl& control, const DocTextVisitor& visit) {
  if (indexes.Members().size() == 1) return ForEachIndexText(indexes.First(), keys, range, only, control, visit);
  // A library: each member's share of the range in turn, its documents
  // numbered on, its progress a share of the whole.
  bool done = true;
  std::vector<bool> shareOnly;
  indexes.ForEachShare(range.first, range.end(), [&](std::size_t m, std::uint32_t first, std::uint32_t end) {
    if (!done) return;
    const std::uint32_t offset = indexes.Members()[m].offset;
    const DocRange share{first, end - first};
    if (only) {
      const auto from = only->begin() + (offset + first - range.first);
      shareOnly.assign(from, from + share.count);
    }
    const StatsControl part =
        control.Part(double(offset + first - range.first) / range.count, double(share.count) / range.count);
    done = ForEachIndexText(*indexes.Members()[m].index, keys, share, only ? &shareOnly : nullptr, part,
                            [&](std::uint32_t doc, std::span<const std::uint32_t> text) { visit(offset + doc, text); });
  });
  control.Report(1.0);
  return done && !control.Cancelled();
}

}  // namespace nadr
