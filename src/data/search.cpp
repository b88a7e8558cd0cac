// Term lookup: the posting lists of a keyword's characters are walked side
// by side to the documents they share; inside such a document every part of
// the keyword is found where its characters line up, and the parts are
// chained across their "*" gaps.
#include "data/search.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "text/codeconverter.h"

namespace nadr {

std::uint64_t SearchResult::TotalHits() const {
  std::uint64_t total = 0;
  for (std::uint32_t h : hits) total += h;
  return total;
}

KeywordPattern CompileKeyword(const CIndex& index, const Keyword& keyword, bool variants, const CIndex* lists) {
  KeywordPattern pattern;
  if (!index.IsOpen()) return pattern;
  const CIndex& walked = lists ? *lists : index;
  std::uint32_t place = 0;
  std::uint32_t inPart = 0;
  auto closePart = [&] {
    if (inPart == 0) return;
    pattern.segReaders.push_back(inPart);
    pattern.segEnd.push_back(static_cast<std::uint32_t>(pattern.readers.size()));
    inPart = 0;
  };
  for (const QueryToken& token : keyword.tokens) {
    if (token.kind == QueryToken::kGap) {
      closePart();
    } else if (token.kind == QueryToken::kOneChar) {
      ++place;
    } else {
      int slot = SlotOfCodePoint(token.codePoint);
      int variantSlot = 0;
      if (variants && index.Variants().FindVariantSlot(token.codePoint, variantSlot)) slot = variantSlot;
      if (!index.HasPostings(slot) || !walked.HasList(static_cast<std::uint32_t>(slot))) return KeywordPattern{};
      KeywordReader reader;
      reader.slot = static_cast<std::uint32_t>(slot);
      reader.place = place++;
      reader.cursor = walked.StartCursor(reader.slot);
      pattern.readers.push_back(reader);
      ++inPart;
    }
  }
  closePart();
  pattern.length = place;
  pattern.empty = pattern.readers.empty();
  return pattern;
}

namespace {

// Counts the hits of a keyword of one or two parts in one document by
// passes: each pass checks whether the readers' current positions line up,
// then moves forward the readers that stand below the pass's target, by one
// occurrence each. Keywords of three or more parts need the chains of
// DocumentMatcher; for one and two parts this reads each position once and
// keeps nothing, the fastest way to count.
class PassCounter {
 private:
  // One reader: every pass matches and moves the reader by one occurrence,
  // so the hits are the occurrences the entry holds (at least the first
  // one read, as the passes read it whatever the entry's length says).
  std::uint32_t CountOccurrences(PostingCursor& c) const {
    std::uint32_t hits = 1;
    c.pos = m_r.ReadPositionDelta(c);
    while (c.bytesLeft > 0) {
      c.pos += m_r.ReadPositionDelta(c);
      ++hits;
    }
    return hits;
  }

 public:
  PassCounter(KeywordPattern& pattern, const CIndex& reader)
      : m_p(pattern),
        m_r(reader),
        m_m(static_cast<std::uint32_t>(pattern.readers.size())),
        m_k(static_cast<std::uint32_t>(pattern.segEnd.size())) {}

  // Returns the number of hits in the document.
  std::uint32_t Run() {
    if (m_m == 1) return CountOccurrences(m_p.readers[0].cursor);
    for (KeywordReader& r : m_p.readers) r.cursor.pos = (m_p.length - 1 - r.place) + m_r.ReadPositionDelta(r.cursor);

    std::uint32_t hits = 0;
    for (;;) {
      bool matched = true;
      bool gapFailure = false;
      std::uint32_t failedSegment = 0;
      std::uint32_t target = MaxPos(m_p.segEnd[0]);

      // Inside a segment the readers must share their aligned position.
      for (std::uint32_t s = 0; s < m_k && matched; ++s) {
        for (std::uint32_t j = m_p.segEnd[s] - m_p.segReaders[s] + 1; j < m_p.segEnd[s]; ++j) {
          if (Pos(j) != Pos(j - 1)) {
            matched = false;
            failedSegment = s;
            break;
          }
        }
      }
      if (!matched) {
        target = MaxPos(m_p.segEnd[failedSegment]);
      } else {
        // Between segments: the next one starts after this one ends, with
        // at most kMaxGap characters between. A segment without readers
        // ("?" between two "*") repeats the check of its neighbours.
        for (std::uint32_t f = 0; f + 1 < m_k; ++f) {
          const std::uint32_t ia = m_p.segEnd[f] - 1;
          const std::uint32_t ib = m_p.segEnd[f];
          // Trailing segments with no reader after them ("一*?") constrain
          // nothing, like a trailing "?".
          if (ib >= m_m) break;
          const std::uint32_t a = Pos(ia);
          const std::uint32_t b = Pos(ib);
          if (b < a) {
            matched = false;
            failedSegment = f;
            target = MaxPos(m_p.segEnd[f]);
            break;
          }
          if (b - a > kMaxGap) {
            matched = false;
            gapFailure = true;
            failedSegment = f;
            target = MaxPos(m_m);
            break;
          }
        }
      }

      if (matched) {
        ++hits;
        ++target;
      }

      const std::uint32_t first =
          gapFailure || failedSegment == 0 ? 0 : m_p.segEnd[failedSegment] - m_p.segReaders[failedSegment];
      bool moved = false;
      for (std::uint32_t j = first; j < m_m; ++j) {
        PostingCursor& c = m_p.readers[j].cursor;
        if (c.pos < target) {
          if (c.bytesLeft == 0) return hits;
          c.pos += m_r.ReadPositionDelta(c);
          moved = true;
        }
      }
      // Only a hit at the very last 32-bit position (damaged data) can move
      // nothing; the document is done then.
      if (!moved) return hits;
    }
  }

 private:
  std::uint32_t Pos(std::uint32_t j) const { return m_p.readers[j].cursor.pos; }
  // The largest aligned position among readers 0 .. end - 1.
  std::uint32_t MaxPos(std::uint32_t end) const {
    std::uint32_t best = Pos(0);
    for (std::uint32_t j = 1; j < end; ++j) best = std::max(best, Pos(j));
    return best;
  }

  KeywordPattern& m_p;
  const CIndex& m_r;
  const std::uint32_t m_m;
  const std::uint32_t m_k;
};

// The number of positions of ascending, disjoint spans that lie below a
// position, asked for ascending positions.
class PositionsBelow {
 public:
  explicit PositionsBelow(const std::vector<PositionSpan>& spans) : m_spans(spans) {}

  std::uint64_t operator()(std::uint32_t pos) {
    while (m_next < m_spans.size() && m_spans[m_next].end <= pos) {
      m_whole += m_spans[m_next].end - m_spans[m_next].begin;
      ++m_next;
    }
    const bool inside = m_next < m_spans.size() && m_spans[m_next].begin < pos;
    return m_whole + (inside ? pos - m_spans[m_next].begin : 0);
  }

 private:
  const std::vector<PositionSpan>& m_spans;
  std::size_t m_next = 0;
  std::uint64_t m_whole = 0;
};

// Matches a compiled keyword inside one document on which all its readers
// stand. Buffers are kept from one document to the next.
class DocumentMatcher {
 public:
  DocumentMatcher(KeywordPattern& pattern, const CIndex& index)
      : m_p(pattern),
        m_index(index),
        m_passes(pattern, index),
        m_streams(pattern.readers.size()),
        m_ends(pattern.segEnd.size()),
        m_alive(pattern.segEnd.size()) {}

  // The positions the next document reads through (annotations,
  // punctuation), ascending and disjoint; null or empty: none.
  void SetSkips(const std::vector<PositionSpan>* skips) { m_skips = skips && !skips->empty() ? skips : nullptr; }

  // The number of hits; reads every position of the readers' entries.
  std::uint32_t Count() {
    if (m_ends.size() <= 2 && !m_skips) return m_passes.Run();
    if (m_ends.size() == 1) {
      // One part: its line-ups are its hits, with no gap to check.
      std::uint32_t hits = 0;
      LineUp(0, [&hits](std::uint32_t) { ++hits; });
      return hits;
    }
    Match();
    return static_cast<std::uint32_t>(m_alive[0].size());
  }

  // The number of hits, counted by lining up each part apart (Match), so
  // that GapMayGrow can be asked after.
  std::uint32_t CountByParts() {
    Match();
    return static_cast<std::uint32_t>(m_alive[0].size());
  }

  // After CountByParts, for a keyword whose parts are one reader each:
  // whether leaving out `leftOut` (ascending, disjoint) could bring in a
  // hit that is none here. Such a hit has a last part s whose end is not
  // alive here while the next part's end is: the gap between them is too
  // long here and short enough once the positions left out between them
  // are not counted. The nearest live end of the next part beyond kMaxGap
  // is the one that could fit best.
  bool GapMayGrow(const std::vector<PositionSpan>& leftOut) const {
    for (std::size_t s = 0; s + 1 < m_ends.size(); ++s) {
      const std::vector<std::uint32_t>& alive = m_alive[s];
      const std::vector<std::uint32_t>& later = m_alive[s + 1];
      const std::uint32_t tail = Tail(m_p.segEnd[s] - 1);
      const std::uint32_t laterTail = Tail(m_p.segEnd[s + 1] - 1);
      PositionsBelow belowEnd(leftOut), belowLater(leftOut);
      std::size_t a = 0, j = 0;
      for (std::uint32_t e : m_ends[s]) {
        while (a < alive.size() && alive[a] < e) ++a;
        if (a < alive.size() && alive[a] == e) continue;
        const std::uint64_t longest = std::uint64_t{e} + kMaxGap;
        while (j < later.size() && later[j] <= longest) ++j;
        if (j == later.size()) break;
        // The gap without them; below zero, a farther end may be the one
        // that fits, and the caller reads the page the long way.
        const std::int64_t between = static_cast<std::int64_t>(belowLater(later[j] - laterTail) - belowEnd(e - tail));
        if (std::int64_t{later[j]} - e - between <= std::int64_t{kMaxGap}) return true;
      }
    }
    return false;
  }

  // Appends, hit by hit, where each reader stands.
  void Collect(std::vector<std::uint32_t>& positions) {
    Match();
    const std::size_t k = m_ends.size();
    std::vector<std::uint32_t>& chain = m_chain;
    std::vector<std::size_t>& next = m_next;
    chain.assign(k, 0);
    next.assign(k, 0);
    for (std::uint32_t first : m_alive[0]) {
      chain[0] = first;
      // The nearest live end of each later part: it lies within the gap,
      // since the previous end is alive only through some end there.
      for (std::size_t s = 1; s < k; ++s) {
        const std::vector<std::uint32_t>& alive = m_alive[s];
        while (alive[next[s]] < chain[s - 1]) ++next[s];
        chain[s] = alive[next[s]];
      }
      std::size_t s = 0;
      for (std::size_t j = 0; j < m_p.readers.size(); ++j) {
        while (j >= m_p.segEnd[s]) ++s;
        positions.push_back(Unmap(chain[s] - Tail(j)));
      }
    }
  }

 private:
  // Places after reader j's character: its position plus this is where the
  // keyword would end, the same for every reader of a part that lines up.
  std::uint32_t Tail(std::size_t j) const { return m_p.length - 1 - m_p.readers[j].place; }

  // One reader's aligned positions in the document, read as they are
  // needed. Positions ascend; a damaged entry that does not is cut there.
  // With skips, a position counts the positions before it that are not
  // read through, and an occurrence inside a skipped span is passed over.
  struct AlignedStream {
    PostingCursor* cursor = nullptr;
    std::uint32_t tail = 0;
    std::uint32_t pos = 0;
    std::uint32_t value = 0;
    std::size_t span = 0;       // the first skipped span not wholly before pos
    std::uint32_t skipped = 0;  // positions of the spans before it
  };

  // False when `pos` lies in a skipped span; else `pos` less what is
  // skipped before it. Calls come in ascending `pos` order per stream.
  // kSkips: whether m_skips is set; without skips every position maps to
  // itself, and the phrase loops read no span at all.
  template <bool kSkips>
  bool Map(AlignedStream& st, std::uint32_t& logical) const {
    if (!kSkips) {
      logical = st.pos;
      return true;
    }
    const std::vector<PositionSpan>& spans = *m_skips;
    while (st.span < spans.size() && spans[st.span].end <= st.pos) {
      st.skipped += spans[st.span].end - spans[st.span].begin;
      ++st.span;
    }
    if (st.span < spans.size() && spans[st.span].begin <= st.pos) return false;
    logical = st.pos - st.skipped;
    return true;
  }

  // The position in the document of a position counted without the skips.
  std::uint32_t Unmap(std::uint32_t logical) const {
    return m_skips ? PositionBeforeRenumbering(logical, *m_skips) : logical;
  }

  // False when the reader has no position that is not skipped.
  template <bool kSkips>
  bool StartStream(std::size_t j) {
    AlignedStream& st = m_streams[j];
    st.span = 0;
    st.skipped = 0;
    st.cursor = &m_p.readers[j].cursor;
    st.tail = Tail(j);
    st.pos = m_index.ReadPositionDelta(*st.cursor);  // an entry holds at least one
    std::uint32_t logical = 0;
    while (!Map<kSkips>(st, logical)) {
      if (st.cursor->bytesLeft == 0) return false;
      st.pos += m_index.ReadPositionDelta(*st.cursor);
    }
    st.value = logical + st.tail;
    return true;
  }

  // False when the reader has no further position.
  template <bool kSkips>
  bool Advance(AlignedStream& st) const {
    std::uint32_t logical = 0;
    do {
      if (st.cursor->bytesLeft == 0) return false;
      const std::uint32_t before = st.pos;
      st.pos += m_index.ReadPositionDelta(*st.cursor);
      // Without skips the check below on the value finds the same.
      if (kSkips && st.pos <= before) return false;
    } while (!Map<kSkips>(st, logical));
    if (logical + st.tail <= st.value) return false;
    st.value = logical + st.tail;
    return true;
  }

  // Calls found(end) for every aligned position that all readers of part s
  // share, ascending: the readers leapfrog to the largest value among them.
  template <class Found>
  void LineUp(std::size_t s, Found found) {
    if (m_skips)
      LineUp<true>(s, found);
    else
      LineUp<false>(s, found);
  }
  template <bool kSkips, class Found>
  void LineUp(std::size_t s, Found found) {
    const std::size_t first = m_p.segEnd[s] - m_p.segReaders[s];
    const std::size_t end = m_p.segEnd[s];
    for (std::size_t j = first; j < end; ++j)
      if (!StartStream<kSkips>(j)) return;
    for (;;) {
      std::uint32_t target = m_streams[first].value;
      for (std::size_t j = first + 1; j < end; ++j) target = std::max(target, m_streams[j].value);
      bool agree = true;
      for (std::size_t j = first; j < end; ++j) {
        AlignedStream& st = m_streams[j];
        while (st.value < target)
          if (!Advance<kSkips>(st)) return;
        agree = agree && st.value == target;
      }
      if (!agree) continue;
      found(target);
      if (!Advance<kSkips>(m_streams[first])) return;
    }
  }

  void Match() {
    if (m_matched) return;
    m_matched = true;
    const std::size_t k = m_ends.size();
    // Where each part lines up: the aligned positions its readers share.
    for (std::size_t s = 0; s < k; ++s) {
      std::vector<std::uint32_t>& ends = m_ends[s];
      ends.clear();
      LineUp(s, [&ends](std::uint32_t end) { ends.push_back(end); });
    }
    // From the last part back: an end is alive when a live end of the next
    // part lies 0 to kMaxGap places after it.
    m_alive[k - 1] = m_ends[k - 1];
    for (std::size_t s = k - 1; s-- > 0;) {
      const std::vector<std::uint32_t>& later = m_alive[s + 1];
      std::vector<std::uint32_t>& alive = m_alive[s];
      alive.clear();
      auto it = later.begin();
      for (std::uint32_t e : m_ends[s]) {
        while (it != later.end() && *it < e) ++it;
        if (it == later.end()) break;
        if (*it - e <= kMaxGap) alive.push_back(e);
      }
    }
  }

 public:
  void NextDocument() {
    m_matched = false;
    m_skips = nullptr;
  }

 private:
  KeywordPattern& m_p;
  const CIndex& m_index;
  PassCounter m_passes;
  std::vector<AlignedStream> m_streams;             // per reader
  std::vector<std::vector<std::uint32_t>> m_ends;   // per part
  std::vector<std::vector<std::uint32_t>> m_alive;  // per part
  std::vector<std::uint32_t> m_chain;               // Collect's, kept
  std::vector<std::size_t> m_next;
  const std::vector<PositionSpan>* m_skips = nullptr;
  bool m_matched = false;
};

// Moves a reader to its first document at or after `n`. False when its
// list ends before. Inline: the search takes this step once per document
// of the lists it walks.
[[gnu::always_inline]] inline bool AdvanceTo(const CIndex& index, PostingCursor& c, std::uint32_t n) {
  while (c.doc < n) {
    if (CIndex::AtLastDoc(c)) return false;
    index.NextDocEntry(c);
  }
  return true;
}

// Calls visit(doc, matcher) for every document that all readers share, in
// ascending order, until the first list ends.
template <class Visit>
void ForEachSharedDocument(const CIndex& index, KeywordPattern& pattern, Visit visit) {
  for (KeywordReader& r : pattern.readers) index.ReadDocEntry(r.cursor);
  DocumentMatcher matcher(pattern, index);
  for (;;) {
    // The largest document any reader stands on is the first that all of
    // them may share.
    std::uint32_t n = pattern.readers[0].cursor.doc;
    bool agree = true;
    for (const KeywordReader& r : pattern.readers) {
      if (r.cursor.doc != n) {
        agree = false;
        n = std::max(n, r.cursor.doc);
      }
    }
    if (agree) {
      matcher.NextDocument();
      visit(n, matcher);
      // A hit in document 0xFFFFFFFF (damaged data) would wrap n to 0.
      if (n == 0xFFFFFFFFu) return;
      ++n;
    }
    for (KeywordReader& r : pattern.readers)
      if (!AdvanceTo(index, r.cursor, n)) return;
  }
}

// What a keyword reads through in a document, by the scope of the open
// index. A phrase reads through punctuation unless it holds punctuation
// itself; in the main text it reads through the annotations between its
// characters; in the whole text it is read twice, as written and with the
// annotations left out, and a hit found both ways counts once. A keyword
// of one character has nothing to read through. Without a spans file
// nothing is read through.
struct Transparency {
  bool punctuation = false;
  bool notes = false;
  bool twoReadings = false;
  bool Any() const { return punctuation || notes || twoReadings; }
};

Transparency TransparencyOf(const CIndex& index, const Keyword& keyword, const KeywordPattern& pattern) {
  Transparency t;
  if (!index.Spans().Has() || pattern.readers.size() < 2) return t;
  t.punctuation = !keyword.HasPunctuation();
  t.notes = index.Type() == format::kMainText;
  t.twoReadings = index.Type() == format::kWholeText;
  return t;
}

// The renumbered lists that count a keyword's hits without its pages'
// spans: when the index has them and the keyword reads through what they
// leave out (punctuation, and in the main text the annotations). Null
// otherwise.
const CIndex* RenumberedListsFor(const CIndex& index, const Keyword& keyword, const KeywordPattern& pattern) {
  const Transparency t = TransparencyOf(index, keyword, pattern);
  return t.punctuation ? index.RenumberedLists() : nullptr;
}

// Reads one keyword's hits in the documents that all its readers share,
// with the keyword's transparency. On renumbered lists (`renumbered`) the
// positions already stand as the keyword counts them; only a page of the
// whole text with annotations is read a second time, with them left out.
class TransparentReader {
 public:
  // `lists`: the renumbered lists the pattern's cursors read, if they do.
  TransparentReader(const CIndex& index, const Keyword& keyword, KeywordPattern& pattern, const CIndex* lists = nullptr)
      : m_index(index),
        m_lists(lists),
        m_p(pattern),
        m_t(TransparencyOf(index, keyword, pattern)),
        m_renumbered(lists != nullptr) {}

  std::uint32_t Count(std::uint32_t doc, DocumentMatcher& matcher) {
    if (m_renumbered) return CountRenumbered(doc, matcher);
    if (!m_t.Any()) return matcher.Count();
    ReadPage(doc);
    if (!SecondReading()) {
      SkipsOf(m_page, m_t.notes, m_t.punctuation, m_skips);
      matcher.SetSkips(&m_skips);
      return matcher.Count();
    }
    SkipsOf(m_page, false, m_t.punctuation, m_skips);
    SkipsOf(m_page, true, m_t.punctuation, m_skipsWithNotes);
    m_both.clear();
    TwoReadings(matcher, m_both);
    return static_cast<std::uint32_t>(m_both.size() / m_p.readers.size());
  }

  // Appends, hit by hit, where each reader stands (document positions).
  void Collect(std::uint32_t doc, DocumentMatcher& matcher, std::vector<std::uint32_t>& positions) {
    if (m_renumbered) return CollectRenumbered(doc, matcher, positions);
    if (!m_t.Any()) return matcher.Collect(positions);
    ReadPage(doc);
    if (!SecondReading()) {
      SkipsOf(m_page, m_t.notes, m_t.punctuation, m_skips);
      matcher.SetSkips(&m_skips);
      return matcher.Collect(positions);
    }
    SkipsOf(m_page, false, m_t.punctuation, m_skips);
    SkipsOf(m_page, true, m_t.punctuation, m_skipsWithNotes);
    TwoReadings(matcher, positions);
  }

 private:
  std::uint32_t CountRenumbered(std::uint32_t doc, DocumentMatcher& matcher) {
    if (!m_t.twoReadings || !m_index.Spans().MayHaveNotes(doc)) return matcher.Count();
    return CountNotedRenumbered(doc, matcher);
  }

  // A page of the whole text that may have annotations. Out of line, as
  // TwoReadings: the flattened count loop keeps its registers for the
  // pages without any, nine in ten of a common phrase's.
  [[gnu::noinline, gnu::flatten]] std::uint32_t CountNotedRenumbered(std::uint32_t doc, DocumentMatcher& matcher) {
    // The page's entry is fetched while the page is counted as written.
    m_index.Spans().PrefetchRenumberedNotes(doc);
    m_skips.clear();
    SaveCursors();
    // Every part one character: counted part by part, for the test below.
    const bool oneReaderParts = OneReaderParts();
    const std::uint32_t written = oneReaderParts ? matcher.CountByParts() : matcher.Count();
    m_index.Spans().ReadRenumberedNotes(doc, m_skipsWithNotes);
    if (m_skipsWithNotes.empty()) return written;
    // A hit with the annotations left out that no annotation interrupts is
    // also a hit as written, at the same place (for a keyword with gaps,
    // its nearest ends span no annotation, so none of its line-ups does and
    // its gaps are the same as written). Unless one is interrupted, the
    // count as written is the answer, counted at full speed instead of
    // collected and merged. A one-part keyword is first asked whether its
    // first character stands where such a hit could begin. A keyword of
    // one-character parts has nothing to interrupt: its hit with the
    // annotations left out stands on characters that are there as written
    // too, with gaps no shorter, and is a hit as written at the same place
    // unless a gap grows past kMaxGap there, by the annotations in it.
    if (oneReaderParts && !matcher.GapMayGrow(m_skipsWithNotes)) return written;
    if (!SecondReadingAddsHits(matcher)) return written;
    RestoreCursors(matcher);
    m_written.clear();
    matcher.Collect(m_written);
    m_both.clear();
    MergeReadings(m_both);
    return static_cast<std::uint32_t>(m_both.size() / m_p.readers.size());
  }

  // Whether the keyword has gaps and every part of it is one reader.
  bool OneReaderParts() const {
    return m_p.segReaders.size() > 1 &&
           std::all_of(m_p.segReaders.begin(), m_p.segReaders.end(), [](std::uint32_t n) { return n == 1; });
  }

  // With the document read as written and the cursors saved at its start:
  // whether a hit with the annotations left out is interrupted by one and
  // so may be no hit as written. Collects that reading into m_withoutNotes
  // where it has to be read.
  bool SecondReadingAddsHits(DocumentMatcher& matcher) {
    // Where the annotations stand in the positions the readers read.
    const std::vector<PositionSpan>& notes = m_renumbered ? m_skipsWithNotes : m_page.notes;
    if (m_renumbered && m_p.segEnd.size() == 1 && !MayBeInterrupted(m_saved[0], notes)) return false;
    RestoreCursors(matcher);
    matcher.SetSkips(&m_skipsWithNotes);
    m_withoutNotes.clear();
    matcher.Collect(m_withoutNotes);
    return AnyInterrupted(m_withoutNotes, notes);
  }

  // Whether the first reader of a one-part keyword stands close enough
  // before some annotation for a hit to begin there that the annotation
  // interrupts: at most as many positions before it as the readers span.
  // Reads the reader's positions in the document from a copy of its cursor
  // at the entry's start; `notes` ascend.
  bool MayBeInterrupted(PostingCursor cursor, const std::vector<PositionSpan>& notes) const {
    const std::uint32_t reach = m_p.readers.back().place - m_p.readers[0].place;
    std::size_t n = 0;
    std::uint32_t pos = m_lists->ReadPositionDelta(cursor);
    for (;;) {
      while (n < notes.size() && notes[n].begin <= pos) ++n;
      if (n == notes.size()) return false;
      if (notes[n].begin - pos <= reach) return true;
      if (cursor.bytesLeft == 0) return false;
      const std::uint32_t before = pos;
      pos += m_lists->ReadPositionDelta(cursor);
      if (pos <= before) return true;  // damaged: let the full reading judge
    }
  }

  // Whether an annotation of `notes` (ascending) stands inside some hit
  // of `positions` (the readers' positions, hit by hit, hits ascending by
  // their first).
  bool AnyInterrupted(const std::vector<std::uint32_t>& positions, const std::vector<PositionSpan>& notes) const {
    const std::size_t m = m_p.readers.size();
    std::size_t n = 0;
    for (std::size_t h = 0; h + m <= positions.size(); h += m) {
      while (n < notes.size() && notes[n].begin <= positions[h]) ++n;
      if (n < notes.size() && notes[n].begin < positions[h + m - 1]) return true;
    }
    return false;
  }

  // The readers' cursors at the start of the document, so that it can be
  // read again another way.
  void SaveCursors() {
    m_saved.clear();
    for (const KeywordReader& r : m_p.readers) m_saved.push_back(r.cursor);
  }
  void RestoreCursors(DocumentMatcher& matcher) {
    for (std::size_t j = 0; j < m_p.readers.size(); ++j) m_p.readers[j].cursor = m_saved[j];
    matcher.NextDocument();
  }

  // The hits in renumbered positions, then taken back to the page's.
  void CollectRenumbered(std::uint32_t doc, DocumentMatcher& matcher, std::vector<std::uint32_t>& positions) {
    const std::size_t from = positions.size();
    ReadPage(doc);
    if (m_t.twoReadings) RenumberedNotes(m_page, m_skipsWithNotes);
    if (m_t.twoReadings && !m_skipsWithNotes.empty()) {
      m_skips.clear();
      TwoReadings(matcher, positions);
    } else {
      matcher.Collect(positions);
    }
    SkipsOf(m_page, ListsLeaveOutNotes(m_index.Type()), true, m_skips);
    for (std::size_t i = from; i < positions.size(); ++i)
      positions[i] = PositionBeforeRenumbering(positions[i], m_skips);
  }

  // The page's spans, decoded once for both readings into buffers kept
  // from one document to the next; a damaged entry reads as none.
  void ReadPage(std::uint32_t doc) { m_index.Spans().ReadPage(doc, m_page); }
  bool SecondReading() const { return m_t.twoReadings && !m_page.notes.empty(); }

  // The hits as written (reading through m_skips) and those with the
  // annotations left out (through m_skipsWithNotes), merged by their first
  // character; where both readings find a hit starting there, the one as
  // written is kept. A hit with the annotations left out that none
  // interrupts is one as written (CountRenumbered says why), so the second
  // reading is merged only when one is interrupted.
  // Out of line: the flattened count loop keeps its registers for the
  // common pages.
  [[gnu::noinline]] void TwoReadings(DocumentMatcher& matcher, std::vector<std::uint32_t>& positions) {
    SaveCursors();
    m_written.clear();
    matcher.SetSkips(&m_skips);
    matcher.Collect(m_written);
    if (SecondReadingAddsHits(matcher))
      MergeReadings(positions);
    else
      positions.insert(positions.end(), m_written.begin(), m_written.end());
  }

  // Appends m_written and m_withoutNotes merged by their first character,
  // the one as written kept where both start at one place.
  void MergeReadings(std::vector<std::uint32_t>& positions) const {
    const std::vector<std::uint32_t>& written = m_written;
    const std::vector<std::uint32_t>& withoutNotes = m_withoutNotes;
    const std::size_t m = m_p.readers.size();
    std::size_t a = 0, b = 0;
    while (a < written.size() || b < withoutNotes.size()) {
      const bool takeA = b >= withoutNotes.size() || (a < written.size() && written[a] <= withoutNotes[b]);
      if (takeA) {
        if (b < withoutNotes.size() && withoutNotes[b] == written[a]) b += m;
        positions.insert(positions.end(), written.begin() + static_cast<std::ptrdiff_t>(a),
                         written.begin() + static_cast<std::ptrdiff_t>(a + m));
        a += m;
      } else {
        positions.insert(positions.end(), withoutNotes.begin() + static_cast<std::ptrdiff_t>(b),
                         withoutNotes.begin() + static_cast<std::ptrdiff_t>(b + m));
        b += m;
      }
    }
  }

  const CIndex& m_index;
  const CIndex* m_lists;
  KeywordPattern& m_p;
  const Transparency m_t;
  const bool m_renumbered;
  PageSpans m_page;
  std::vector<PositionSpan> m_skips, m_skipsWithNotes;
  std::vector<std::uint32_t> m_written, m_withoutNotes, m_both;
  std::vector<PostingCursor> m_saved;
};

// Finds documents among a result's entries as they were before a merge:
// by a walk along them when they ascend (after every replace and intersect,
// and after the first keyword of a union), by a hash map otherwise. Found
// lists ascend, so the walk only moves forward.
class EntryFinder {
 public:
  explicit EntryFinder(const std::vector<std::uint32_t>& docs)
      : m_docs(docs),
        m_size(docs.size()),
        m_sorted(std::adjacent_find(docs.begin(), docs.end(), std::greater_equal<>()) == docs.end()) {
    if (!m_sorted) {
      m_map.reserve(docs.size());
      for (std::size_t i = 0; i < docs.size(); ++i) m_map.emplace(docs[i], i);  // the first entry counts
    }
  }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The entry of `doc` among the first entries, or npos; calls come in
  // ascending `doc` order.
  std::size_t Find(std::uint32_t doc) {
    if (m_sorted) {
      while (m_next < m_size && m_docs[m_next] < doc) ++m_next;
      return m_next < m_size && m_docs[m_next] == doc ? m_next : npos;
    }
    auto it = m_map.find(doc);
    return it == m_map.end() ? npos : it->second;
  }

 private:
  const std::vector<std::uint32_t>& m_docs;
  const std::size_t m_size;
  const bool m_sorted;
  std::size_t m_next = 0;
  std::unordered_map<std::uint32_t, std::size_t> m_map;
};

// The documents where count(doc, matcher) finds hits, with their hits.
// Flattened: the walk, the passes and the posting reads inlined into one
// loop, as the compiler no longer does on its own in a file this size
// (one-character keywords took 30 % longer out of line).
template <class Count>
[[gnu::flatten]] void CountInEachDocument(const CIndex& index, KeywordPattern& pattern, Count count,
                                          SearchResult& found) {
  ForEachSharedDocument(index, pattern, [&](std::uint32_t doc, DocumentMatcher& matcher) {
    if (std::uint32_t hits = count(doc, matcher)) {
      found.docs.push_back(doc);
      found.hits.push_back(hits);
    }
  });
}

void Merge(SearchResult&& found, LookupMode mode, SearchResult& result) {
  if (mode == LookupMode::kReplace) {
    result = std::move(found);
    return;
  }
  EntryFinder finder(result.docs);
  if (mode == LookupMode::kUnite) {
    for (std::size_t i = 0; i < found.docs.size(); ++i) {
      const std::size_t at = finder.Find(found.docs[i]);
      if (at != EntryFinder::npos) {
        result.hits[at] += found.hits[i];
      } else {
        result.docs.push_back(found.docs[i]);
        result.hits.push_back(found.hits[i]);
      }
    }
    return;
  }
  SearchResult kept;
  for (std::size_t i = 0; i < found.docs.size(); ++i) {
    const std::size_t at = finder.Find(found.docs[i]);
    if (at == EntryFinder::npos) continue;
    kept.docs.push_back(found.docs[i]);
    kept.hits.push_back(found.hits[i] + result.hits[at]);
  }
  result = std::move(kept);
}

// The documents of a keyword counted on the renumbered lists `lists` of
// `index`.
void CountOnRenumberedLists(const CIndex& index, const CIndex& lists, const Keyword& keyword, bool variants,
                            SearchResult& found) {
  KeywordPattern pattern = CompileKeyword(index, keyword, variants, &lists);
  if (pattern.empty) return;
  TransparentReader reader(index, keyword, pattern, &lists);
  CountInEachDocument(
      lists, pattern, [&reader](std::uint32_t doc, DocumentMatcher& m) { return reader.Count(doc, m); }, found);
}

}  // namespace

std::size_t LookupKeyword(const CIndex& index, const Keyword& keyword, LookupMode mode, bool variants,
                          SearchResult& result) {
  KeywordPattern pattern = CompileKeyword(index, keyword, variants);
  SearchResult found;
  const CIndex* lists = pattern.empty ? nullptr : RenumberedListsFor(index, keyword, pattern);
  if (pattern.empty) {
  } else if (lists) {
    CountOnRenumberedLists(index, *lists, keyword, variants, found);
  } else if (TransparencyOf(index, keyword, pattern).Any()) {
    TransparentReader reader(index, keyword, pattern);
    CountInEachDocument(
        index, pattern, [&reader](std::uint32_t doc, DocumentMatcher& m) { return reader.Count(doc, m); }, found);
  } else {
    // Nothing to read through (one character, or no spans file).
    CountInEachDocument(
        index, pattern, [](std::uint32_t, DocumentMatcher& m) { return m.Count(); }, found);
  }
  Merge(std::move(found), mode, result);
  return result.size();
}

SearchResult SearchAll(const CIndex& index, const Query& query, bool variants) {
  SearchResult result;
  if (!query.ok()) return result;
  for (std::size_t i = 0; i < query.keywords.size(); ++i) {
    LookupKeyword(index, query.keywords[i], i == 0 ? LookupMode::kReplace : LookupMode::kIntersect, variants, result);
    if (result.docs.empty()) break;  // nothing left to intersect
  }
  return result;
}

SearchResult SearchAny(const CIndex& index, const Query& query, bool variants) {
  SearchResult result;
  if (!query.ok()) return result;
  for (const Keyword& keyword : query.keywords) LookupKeyword(index, keyword, LookupMode::kUnite, variants, result);
  return result;
}

namespace {

// The reader layout of a compiled keyword, as KeywordHits gives it.
KeywordHits HitsLayoutOf(const KeywordPattern& pattern, std::size_t keyword) {
  KeywordHits hits;
  hits.keyword = keyword;
  std::uint32_t part = 0;
  for (std::size_t j = 0; j < pattern.readers.size(); ++j) {
    while (j >= pattern.segEnd[part]) ++part;
    hits.places.push_back(pattern.readers[j].place);
    hits.parts.push_back(part);
    hits.readerSlots.push_back(pattern.readers[j].slot);
  }
  return hits;
}

// Keywords whose text an earlier keyword of the query already has.
bool Repeats(const Query& query, std::size_t k) {
  for (std::size_t e = 0; e < k; ++e)
    if (query.keywords[e].text == query.keywords[k].text) return true;
  return false;
}

}  // namespace

namespace {

std::vector<DocumentHits> RawHitsInDocuments(const CIndex& index, const Query& query, bool variants,
                                             std::span<const std::uint32_t> docs) {
  std::vector<DocumentHits> result(docs.size());
  if (!query.ok() || docs.empty()) return result;
  for (std::size_t k = 0; k < query.keywords.size(); ++k) {
    if (Repeats(query, k)) continue;
    KeywordPattern pattern = CompileKeyword(index, query.keywords[k], variants);
    if (pattern.empty) continue;
    const KeywordHits layout = HitsLayoutOf(pattern, k);
    // On the renumbered lists where they serve the keyword.
    const CIndex* lists = RenumberedListsFor(index, query.keywords[k], pattern);
    if (lists) pattern = CompileKeyword(index, query.keywords[k], variants, lists);
    if (pattern.empty) continue;
    TransparentReader reader(index, query.keywords[k], pattern, lists);
    std::size_t next = 0;
    ForEachSharedDocument(lists ? *lists : index, pattern, [&](std::uint32_t doc, DocumentMatcher& matcher) {
      while (next < docs.size() && docs[next] < doc) ++next;
      if (next == docs.size() || docs[next] != doc) return;
      KeywordHits hits = layout;
      reader.Collect(doc, matcher, hits.positions);
      if (hits.Count() > 0) result[next].keywords.push_back(std::move(hits));
    });
  }
  return result;
}

DocumentHits RawDocumentHits(const CIndex& index, const Query& query, bool variants, std::uint32_t doc,
                             PostingSkips* skips) {
  DocumentHits result;
  if (!query.ok()) return result;
  for (std::size_t k = 0; k < query.keywords.size(); ++k) {
    if (Repeats(query, k)) continue;
    KeywordPattern pattern = CompileKeyword(index, query.keywords[k], variants);
    if (pattern.empty) continue;
    for (KeywordReader& r : pattern.readers) {
      if (skips)
        r.cursor = skips->Seek(index, r.slot, doc);
      else
        index.ReadDocEntry(r.cursor);
    }
    bool shared = true;
    for (KeywordReader& r : pattern.readers) shared = shared && AdvanceTo(index, r.cursor, doc) && r.cursor.doc == doc;
    if (!shared) continue;

    KeywordHits hits = HitsLayoutOf(pattern, k);
    DocumentMatcher matcher(pattern, index);
    TransparentReader(index, query.keywords[k], pattern).Collect(doc, matcher, hits.positions);
    if (hits.Count() > 0) result.keywords.push_back(std::move(hits));
  }
  return result;
}

// A query of the words after "-" inside keyword k ("舍利-舍利弗").
Query InsideQuery(const Query& query, std::size_t k) {
  Query inner;
  inner.check = QueryCheck::kOk;
  for (const std::vector<QueryToken>& tokens : query.keywords[k].notInside) {
    Keyword w;
    for (const QueryToken& t : tokens) {
      if (t.kind == QueryToken::kChar)
        AppendUtf16(t.codePoint, w.text);
      else
        w.text += t.kind == QueryToken::kGap ? u'*' : u'?';
    }
    w.tokens = tokens;
    inner.keywords.push_back(std::move(w));
  }
  return inner;
}

// The first and last document position of hit h.
std::pair<std::uint32_t, std::uint32_t> Extent(const KeywordHits& kh, std::size_t h) {
  std::uint32_t lo = UINT32_MAX, hi = 0;
  for (std::size_t j = 0; j < kh.Readers(); ++j) {
    lo = std::min(lo, kh.At(h, j));
    hi = std::max(hi, kh.At(h, j));
  }
  return {lo, hi};
}

// Keeps the hits h of `kh` for which keep(h) holds.
template <class Keep>
void KeepHits(KeywordHits& kh, Keep keep) {
  std::vector<std::uint32_t> kept;
  const std::size_t m = kh.Readers();
  for (std::size_t h = 0; h < kh.Count(); ++h)
    if (keep(h))
      kept.insert(kept.end(), kh.positions.begin() + static_cast<std::ptrdiff_t>(h * m),
                  kh.positions.begin() + static_cast<std::ptrdiff_t>((h + 1) * m));
  kh.positions = std::move(kept);
}

// The hits entry of keyword k, or of an earlier keyword with its text
// (a keyword typed twice is given once); null when it has no hit.
KeywordHits* HitsOfKeyword(const Query& query, DocumentHits& hits, std::size_t k) {
  for (KeywordHits& kh : hits.keywords)
    if (kh.keyword == k || query.keywords[kh.keyword].text == query.keywords[k].text) return &kh;
  return nullptr;
}

// Counts positions without those a phrase reads through, to measure the
// distance of a NEAR pair as the phrase would.
class NearMeasure {
 public:
  NearMeasure(const CIndex& index, std::uint32_t doc) {
    if (!index.Spans().Has() || !index.Spans().ReadSkips(doc, index.Type() == format::kMainText, true, m_skips))
      m_skips.clear();
  }
  // Characters strictly between the two extents; 0 when they overlap.
  std::uint32_t Between(std::pair<std::uint32_t, std::uint32_t> a, std::pair<std::uint32_t, std::uint32_t> b) const {
    if (b.first < a.first) std::swap(a, b);
    if (b.first <= a.second) return 0;
    return Logical(b.first) - Logical(a.second) - 1;
  }

 private:
  std::uint32_t Logical(std::uint32_t pos) const {
    std::uint32_t skipped = 0;
    for (const PositionSpan& s : m_skips) {
      if (s.begin >= pos) break;
      skipped += std::min(s.end, pos) - s.begin;
    }
    return pos - skipped;
  }
  std::vector<PositionSpan> m_skips;
};

// Applies "A-B" and NEAR to the hits of one document; `inside[k]` holds the
// hits of the words after "-" of keyword k in that document.
void ApplyOperators(const CIndex& index, const Query& query, std::uint32_t doc, const std::vector<DocumentHits>& inside,
                    DocumentHits& hits) {
  for (std::size_t k = 0; k < query.keywords.size(); ++k) {
    if (query.keywords[k].notInside.empty()) continue;
    KeywordHits* kh = HitsOfKeyword(query, hits, k);
    if (!kh) continue;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> around;
    for (const KeywordHits& b : inside[k].keywords)
      for (std::size_t h = 0; h < b.Count(); ++h) around.push_back(Extent(b, h));
    KeepHits(*kh, [&](std::size_t h) {
      const auto e = Extent(*kh, h);
      return std::none_of(around.begin(), around.end(),
                          [&](const auto& o) { return o.first <= e.first && e.second <= o.second; });
    });
  }
  for (std::size_t k = 0; k + 1 < query.keywords.size(); ++k) {
    if (!query.keywords[k].nearNext) continue;
    KeywordHits* a = HitsOfKeyword(query, hits, k);
    KeywordHits* b = HitsOfKeyword(query, hits, k + 1);
    if (!a || !b || a == b) {
      if (a) a->positions.clear();
      if (b) b->positions.clear();
      continue;
    }
    const NearMeasure measure(index, doc);
    const std::uint32_t n = query.keywords[k].nearDistance;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ea, eb;
    for (std::size_t h = 0; h < a->Count(); ++h) ea.push_back(Extent(*a, h));
    for (std::size_t h = 0; h < b->Count(); ++h) eb.push_back(Extent(*b, h));
    auto nearAny = [&](const auto& e, const auto& others) {
      return std::any_of(others.begin(), others.end(), [&](const auto& o) { return measure.Between(e, o) <= n; });
    };
    KeepHits(*a, [&](std::size_t h) { return nearAny(ea[h], eb); });
    KeepHits(*b, [&](std::size_t h) { return nearAny(eb[h], ea); });
  }
  std::erase_if(hits.keywords, [](const KeywordHits& kh) { return kh.Count() == 0; });
}

std::vector<DocumentHits> InsideHits(const CIndex& index, const Query& query, bool variants,
                                     std::span<const std::uint32_t> docs, std::size_t k) {
  if (query.keywords[k].notInside.empty()) return std::vector<DocumentHits>(docs.size());
  return RawHitsInDocuments(index, InsideQuery(query, k), variants, docs);
}

}  // namespace

std::vector<DocumentHits> FindHitsInDocuments(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs) {
  std::vector<DocumentHits> result = RawHitsInDocuments(index, query, variants, docs);
  if (!query.ok() || !query.HasPositionalOperators()) return result;
  std::vector<std::vector<DocumentHits>> inside;
  for (std::size_t k = 0; k < query.keywords.size(); ++k) inside.push_back(InsideHits(index, query, variants, docs, k));
  std::vector<DocumentHits> perDoc(query.keywords.size());
  for (std::size_t i = 0; i < docs.size(); ++i) {
    for (std::size_t k = 0; k < query.keywords.size(); ++k) perDoc[k] = std::move(inside[k][i]);
    ApplyOperators(index, query, docs[i], perDoc, result[i]);
  }
  return result;
}

DocumentHits FindDocumentHits(const CIndex& index, const Query& query, bool variants, std::uint32_t doc,
                              PostingSkips* skips) {
  DocumentHits result = RawDocumentHits(index, query, variants, doc, skips);
  if (!query.ok() || !query.HasPositionalOperators()) return result;
  std::vector<DocumentHits> inside(query.keywords.size());
  for (std::size_t k = 0; k < query.keywords.size(); ++k)
    if (!query.keywords[k].notInside.empty())
      inside[k] = RawDocumentHits(index, InsideQuery(query, k), variants, doc, nullptr);
  ApplyOperators(index, query, doc, inside, result);
  return result;
}

namespace {

// One term of a query: a keyword, or a NEAR pair, with the operators
// applied. Keywords [first, end) of the query.
SearchResult SearchTerm(const CIndex& index, const Query& query, bool variants, std::size_t first, std::size_t end) {
  SearchResult found;
  for (std::size_t k = first; k < end; ++k)
    LookupKeyword(index, query.keywords[k], k == first ? LookupMode::kReplace : LookupMode::kIntersect, variants,
                  found);
  bool positional = false;
  for (std::size_t k = first; k < end; ++k)
    positional = positional || !query.keywords[k].notInside.empty() || (k + 1 < end && query.keywords[k].nearNext);
  if (!positional || found.docs.empty()) return found;

  Query term = query;
  term.keywords.assign(query.keywords.begin() + static_cast<std::ptrdiff_t>(first),
                       query.keywords.begin() + static_cast<std::ptrdiff_t>(end));
  term.keywords.back().nearNext = false;
  term.excluded.clear();
  const std::vector<DocumentHits> hits = FindHitsInDocuments(index, term, variants, found.docs);
  SearchResult kept;
  for (std::size_t i = 0; i < found.docs.size(); ++i) {
    std::uint32_t count = 0;
    for (const KeywordHits& kh : hits[i].keywords) count += static_cast<std::uint32_t>(kh.Count());
    if (count == 0) continue;
    kept.docs.push_back(found.docs[i]);
    kept.hits.push_back(count);
  }
  return kept;
}

// The documents of `result` whose unit holds every term.
SearchResult InCommonUnits(const std::vector<SearchResult>& terms, std::span<const std::uint32_t> unitOfDoc) {
  auto unit = [&](std::uint32_t doc) { return doc < unitOfDoc.size() ? unitOfDoc[doc] : UINT32_MAX - 1 - doc; };
  std::unordered_map<std::uint32_t, std::uint32_t> termsIn;  // unit -> terms seen (the last term counted)
  for (std::size_t t = 0; t < terms.size(); ++t)
    for (std::uint32_t doc : terms[t].docs) {
      std::uint32_t& seen = termsIn[unit(doc)];
      if (seen == t) seen = static_cast<std::uint32_t>(t + 1);
    }
  std::map<std::uint32_t, std::uint32_t> hitsOf;
  for (const SearchResult& r : terms)
    for (std::size_t i = 0; i < r.docs.size(); ++i)
      if (termsIn[unit(r.docs[i])] == terms.size()) hitsOf[r.docs[i]] += r.hits[i];
  SearchResult result;
  for (const auto& [doc, hits] : hitsOf) {
    result.docs.push_back(doc);
    result.hits.push_back(hits);
  }
  return result;
}

void LeaveOutPages(const CIndex& index, const Query& query, bool variants, SearchResult& result) {
  for (const Keyword& k : query.excluded) {
    if (result.docs.empty()) return;
    SearchResult pages;
    LookupKeyword(index, k, LookupMode::kReplace, variants, pages);
    SearchResult kept;
    for (std::size_t i = 0; i < result.docs.size(); ++i) {
      if (std::binary_search(pages.docs.begin(), pages.docs.end(), result.docs[i])) continue;
      kept.docs.push_back(result.docs[i]);
      kept.hits.push_back(result.hits[i]);
    }
    result = std::move(kept);
  }
}

}  // namespace

SearchResult Search(const CIndex& index, const Query& query, bool variants, std::span<const std::uint32_t> unitOfDoc) {
  const bool byUnit = query.mode == MatchMode::kAll && query.unit != MatchUnit::kPage && !unitOfDoc.empty();
  if (!query.ok()) return {};
  if (!byUnit && query.excluded.empty() && !query.HasPositionalOperators())
    return query.mode == MatchMode::kAny ? SearchAny(index, query, variants) : SearchAll(index, query, variants);

  std::vector<SearchResult> terms;
  for (std::size_t k = 0; k < query.keywords.size();) {
    const std::size_t end = query.keywords[k].nearNext && k + 1 < query.keywords.size() ? k + 2 : k + 1;
    terms.push_back(SearchTerm(index, query, variants, k, end));
    k = end;
  }
  SearchResult result;
  if (byUnit) {
    result = InCommonUnits(terms, unitOfDoc);
  } else {
    for (std::size_t t = 0; t < terms.size(); ++t) {
      const LookupMode mode = t == 0                          ? LookupMode::kReplace
                              : query.mode == MatchMode::kAny ? LookupMode::kUnite
                                                              : LookupMode::kIntersect;
      Merge(std::move(terms[t]), mode, result);
      if (result.docs.empty() && query.mode == MatchMode::kAll) break;
    }
  }
  LeaveOutPages(index, query, variants, result);
  return result;
}

}  // namespace nadr
