/*
 * Places every hit of a query on a line from 0 to 1 across a range of documents, with the sections
 * of the contents beneath it. BuildDispersion first gets each document's length from
 * CountDocChars, which adds up posting lists instead of reading text, then turns hits into marks,
 * sorts them, and fills in the sections from both. The sorted rows are what lets the section
 * counts and Nearest use binary search.
 */
#include "stats/dispersion.h"

#include <algorithm>

#include "stats/charkeys.h"

namespace nadr {

namespace {

void AddSections(const ContentsNodeTag& node, int depth, DocRange range, std::uint32_t documents,
                 std::vector<DispersionSection>& out) {
  for (const auto& child : node.children) {
    const DocRange docs = RangeOfNode(*child, documents);
    // A child that starts outside the range is left out together with everything below it.
    if (docs.count == 0 || !range.Holds(docs.first)) continue;
    DispersionSection section;
    section.name = child->name;
    section.depth = depth;
    // Clipped to the range, because chars is later indexed by these documents: documents 15 to 24
    // in a range ending before 20 become 15 to 19.
    section.docs = {docs.first, std::min(docs.end(), range.end()) - docs.first};
    out.push_back(std::move(section));
    if (depth < 2) AddSections(*child, depth + 1, range, documents, out);
  }
}

// CountDocChars over one index, adding to `chars` (by document of `range`).
bool CountIndexChars(const CIndex& index, DocRange range, const StatsControl& control, std::span<std::uint32_t> chars) {
  std::uint32_t listsRead = 0;
  for (std::uint32_t s = index.NextSlotWithPostings(0); s < format::kVariantSlotBase;
       s = index.NextSlotWithPostings(s + 1), ++listsRead) {
    // Cancellation is polled once per 256 lists, starting with the first.
    if ((listsRead & 255) == 0) {
      if (control.Cancelled()) return false;
      control.Report(double(s) / format::kVariantSlotBase);
    }
    if (IsPunctuationSlot(s)) continue;
    PostingCursor c = index.StartCursor(s);
    while (!c.failed && !(c.started && CIndex::AtLastDoc(c))) {
      index.ReadDocEntry(c);
      // Lists run in ascending document order, so nothing past the range's end can matter.
      if (c.failed || c.doc >= range.end()) break;
      if (c.doc < range.first) {
        index.SkipPositions(c);
        continue;
      }
      std::uint32_t count = 0;
      // Each position is one occurrence of this slot's character; summed over all slots, they give
      // the document's length.
      while (c.bytesLeft > 0 && !c.failed) {
        index.ReadPositionDelta(c);
        ++count;
      }
      chars[c.doc - range.first] += count;
    }
  }
  return true;
}

}  // namespace

const DispersionMark* Dispersion::Nearest(std::size_t k, double x) const {
  if (k >= marks.size() || marks[k].empty()) return nullptr;
  const std::vector<DispersionMark>& row = marks[k];
  // Finds the first mark at or after x, then compares it with the one before. With marks at 0.25
  // and 0.75, 0.4 gives the first; the exact middle, 0.5, gives the later one.
  auto it = std::lower_bound(row.begin(), row.end(), x, [](const DispersionMark& m, double v) { return m.x < v; });
  if (it == row.end()) return &row.back();
  if (it != row.begin() && x - std::prev(it)->x < it->x - x) --it;
  return &*it;
}

std::vector<std::uint32_t> CountDocChars(const IndexSet& indexes, DocRange range, const StatsControl& control) {
  std::vector<std::uint32_t> chars(range.count, 0);
  bool done = true;
  indexes.ForEachShare(range.first, range.end(), [&](std::size_t m, std::uint32_t first, std::uint32_t end) {
    const std::uint32_t offset = indexes.Members()[m].offset;
    // Each member index numbers its documents from 0, and its offset maps them to the whole set.
    // For a range of 60 from 90, a member at offset 100 with share 0 to 50 fills chars 10 to 59
    // and reports that part of the progress.
    const StatsControl part =
        control.Part(double(offset + first - range.first) / range.count, double(end - first) / range.count);
    done = done && CountIndexChars(*indexes.Members()[m].index, {first, end - first}, part,
                                   std::span(chars).subspan(offset + first - range.first, end - first));
  });
  if (!done) return {};
  control.Report(1.0);
  return chars;
}

Status BuildDispersion(const IndexSet& indexes, const ContentsNodeTag& node, DocRange range, const Query& query,
                       std::span<const std::uint32_t> docs, std::span<const DocumentHits> hits,
                       const StatsControl& control, Dispersion& out) {
  out = {};
  out.range = range;
  // The root of the contents stands for the whole work, which the reader
  // calls 全書.
  out.rangeName = node.parent == nullptr ? u"全書" : node.name;
  for (const Keyword& k : query.keywords) out.keywords.push_back(k.text);
  out.marks.resize(out.keywords.size());
  const std::vector<std::uint32_t> chars = CountDocChars(indexes, range, control);
  // Asked of the control, not judged by an empty vector, which an empty range gives too.
  if (control.Cancelled()) return CancelledStatus();
  for (std::uint32_t c : chars) out.chars += c;

  const double width = range.count ? double(range.count) : 1.0;
  for (std::size_t i = 0; i < docs.size() && i < hits.size(); ++i) {
    if (!range.Holds(docs[i])) continue;
    const std::uint32_t local = docs[i] - range.first;
    const double length = std::max<double>(1.0, chars[local]);
    for (const KeywordHits& kh : hits[i].keywords) {
      if (kh.keyword >= out.marks.size()) continue;
      for (std::size_t h = 0; h < kh.Count(); ++h) {
        const std::uint32_t position = kh.At(h, 0);
        // In the main-text scope positions also number the annotations, so
        // a place can lie past the count; it stays inside its document.
        const double within = std::min(position / length, 0.999);
        // Each document has equal width whatever its length: in a range of 4, a hit halfway
        // through the second stands at (1 + 0.5) / 4 = 0.375. The cap at 0.999 keeps a mark left
        // of the next document, so document order is also x order.
        out.marks[kh.keyword].push_back({docs[i], position, (local + within) / width});
      }
    }
  }
  for (auto& row : out.marks)
    std::sort(row.begin(), row.end(), [](const DispersionMark& a, const DispersionMark& b) {
      return a.doc != b.doc ? a.doc < b.doc : a.position < b.position;
    });

  AddSections(node, 1, range, indexes.DocCount(), out.sections);
  for (DispersionSection& s : out.sections) {
    s.x = (s.docs.first - range.first) / width;
    s.hits.assign(out.keywords.size(), 0);
    for (std::uint32_t d = s.docs.first; d < s.docs.end(); ++d) s.chars += chars[d - range.first];
    for (std::size_t k = 0; k < out.marks.size(); ++k) {
      // A row is in document order as well: x grows with the document.
      const auto& row = out.marks[k];
      auto byDoc = [](const DispersionMark& m, std::uint32_t doc) { return m.doc < doc; };
      const auto begin = std::lower_bound(row.begin(), row.end(), s.docs.first, byDoc);
      // Both bounds are found by document, so a hit in a subsection counts for its parent section
      // too.
      const auto end = std::lower_bound(begin, row.end(), s.docs.end(), byDoc);
      s.hits[k] = static_cast<std::uint64_t>(end - begin);
    }
  }
  return {};
}

}  // namespace nadr
