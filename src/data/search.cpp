// Term lookup: the posting lists of a keyword's characters are walked side
// by side to the documents they share; inside such a document every part of
// the keyword is found where its characters line up, and the parts are
// chained across their "*" gaps.
#include "data/search.h"

#include <algorithm>
#include <unordered_map>

#include "data/codeconverter.h"

namespace nadr {

std::uint64_t SearchResult::TotalHits() const {
  std::uint64_t total = 0;
  for (std::uint32_t h : hits) total += h;
  return total;
}

KeywordPattern CompileKeyword(const CIndex& index, const Keyword& keyword, bool variants) {
  KeywordPattern pattern;
  if (!index.IsOpen()) return pattern;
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
      if (!index.HasPostings(slot)) return KeywordPattern{};
      KeywordReader reader;
      reader.slot = static_cast<std::uint32_t>(slot);
      reader.place = place++;
      reader.cursor = index.StartCursor(reader.slot);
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
      : m_p(pattern), m_r(reader), m_m(static_cast<std::uint32_t>(pattern.readers.size())),
        m_k(static_cast<std::uint32_t>(pattern.segEnd.size())) {}

  // Returns the number of hits in the document.
  std::uint32_t Run() {
    if (m_m == 1) return CountOccurrences(m_p.readers[0].cursor);
    for (KeywordReader& r : m_p.readers)
      r.cursor.pos = (m_p.length - 1 - r.place) + m_r.ReadPositionDelta(r.cursor);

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

      const std::uint32_t first = gapFailure || failedSegment == 0
                                      ? 0
                                      : m_p.segEnd[failedSegment] - m_p.segReaders[failedSegment];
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


// Matches a compiled keyword inside one document on which all its readers
// stand. Buffers are kept from one document to the next.
class DocumentMatcher {
 public:
  DocumentMatcher(KeywordPattern& pattern, const CIndex& index)
      : m_p(pattern), m_index(index), m_passes(pattern, index), m_streams(pattern.readers.size()),
        m_ends(pattern.segEnd.size()), m_alive(pattern.segEnd.size()) {}

  // The number of hits; reads every position of the readers' entries.
  std::uint32_t Count() {
    if (m_ends.size() <= 2) return m_passes.Run();
    Match();
    return static_cast<std::uint32_t>(m_alive[0].size());
  }

  // Appends, hit by hit, where each reader stands.
  void Collect(std::vector<std::uint32_t>& positions) {
    Match();
    const std::size_t k = m_ends.size();
    std::vector<std::uint32_t> chain(k);
    std::vector<std::size_t> next(k, 0);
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
        positions.push_back(chain[s] - Tail(j));
      }
    }
  }

 private:
  // Places after reader j's character: its position plus this is where the
  // keyword would end, the same for every reader of a part that lines up.
  std::uint32_t Tail(std::size_t j) const { return m_p.length - 1 - m_p.readers[j].place; }


  // One reader's aligned positions in the document, read as they are
  // needed. Positions ascend; a damaged entry that does not is cut there.
  struct AlignedStream {
    PostingCursor* cursor = nullptr;
    std::uint32_t tail = 0;
    std::uint32_t pos = 0;
    std::uint32_t value = 0;
  };

  void StartStream(std::size_t j) {
    AlignedStream& st = m_streams[j];
    st.cursor = &m_p.readers[j].cursor;
    st.tail = Tail(j);
    st.pos = m_index.ReadPositionDelta(*st.cursor);  // an entry holds at least one
    st.value = st.pos + st.tail;
  }

  // False when the reader has no further position.
  bool Advance(AlignedStream& st) const {
    if (st.cursor->bytesLeft == 0) return false;
    st.pos += m_index.ReadPositionDelta(*st.cursor);
    if (st.pos + st.tail <= st.value) return false;
    st.value = st.pos + st.tail;
    return true;
  }

  // Calls found(end) for every aligned position that all readers of part s
  // share, ascending: the readers leapfrog to the largest value among them.
  template <class Found>
  void LineUp(std::size_t s, Found found) {
    const std::size_t first = m_p.segEnd[s] - m_p.segReaders[s];
    const std::size_t end = m_p.segEnd[s];
    for (std::size_t j = first; j < end; ++j) StartStream(j);
    for (;;) {
      std::uint32_t target = m_streams[first].value;
      for (std::size_t j = first + 1; j < end; ++j) target = std::max(target, m_streams[j].value);
      bool agree = true;
      for (std::size_t j = first; j < end; ++j) {
        AlignedStream& st = m_streams[j];
        while (st.value < target)
          if (!Advance(st)) return;
        agree = agree && st.value == target;
      }
      if (!agree) continue;
      found(target);
      if (!Advance(m_streams[first])) return;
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
  void NextDocument() { m_matched = false; }

 private:
  KeywordPattern& m_p;
  const CIndex& m_index;
  PassCounter m_passes;
  std::vector<AlignedStream> m_streams;               // per reader
  std::vector<std::vector<std::uint32_t>> m_ends;     // per part
  std::vector<std::vector<std::uint32_t>> m_alive;    // per part
  bool m_matched = false;
};

// Moves every reader to the first document that all of them may share, at
// or after `n`. False when some list ends before it. Inline: the search
// takes this step once per document of the lists it walks.
[[gnu::always_inline]] inline bool AdvanceTo(const CIndex& index, KeywordPattern& pattern, std::uint32_t n) {
  for (KeywordReader& r : pattern.readers) {
    PostingCursor& c = r.cursor;
    while (c.doc < n) {
      if (CIndex::AtLastDoc(c)) return false;
      index.SkipPositions(c);
      index.ReadDocEntry(c);
    }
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
    if (!AdvanceTo(index, pattern, n)) return;
  }
}

// Finds documents among a result's entries as they were before a merge:
// by a walk along them when they ascend (after every replace and intersect,
// and after the first keyword of a union), by a hash map otherwise. Found
// lists ascend, so the walk only moves forward.
class EntryFinder {
 public:
  explicit EntryFinder(const std::vector<std::uint32_t>& docs)
      : m_docs(docs), m_size(docs.size()),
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

}  // namespace

std::size_t LookupKeyword(const CIndex& index, const Keyword& keyword, LookupMode mode, bool variants,
                          SearchResult& result) {
  KeywordPattern pattern = CompileKeyword(index, keyword, variants);
  SearchResult found;
  if (!pattern.empty) {
    ForEachSharedDocument(index, pattern, [&](std::uint32_t doc, DocumentMatcher& matcher) {
      if (std::uint32_t hits = matcher.Count()) {
        found.docs.push_back(doc);
        found.hits.push_back(hits);
      }
    });
  }
  Merge(std::move(found), mode, result);
  return result.size();
}

SearchResult SearchAll(const CIndex& index, const Query& query, bool variants) {
  SearchResult result;
  if (!query.ok()) return result;
  for (std::size_t i = 0; i < query.keywords.size(); ++i) {
    LookupKeyword(index, query.keywords[i], i == 0 ? LookupMode::kReplace : LookupMode::kIntersect, variants,
                  result);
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

SearchResult Search(const CIndex& index, const Query& query, bool variants) {
  return query.mode == MatchMode::kAny ? SearchAny(index, query, variants) : SearchAll(index, query, variants);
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

std::vector<DocumentHits> FindHitsInDocuments(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs) {
  std::vector<DocumentHits> result(docs.size());
  if (!query.ok() || docs.empty()) return result;
  for (std::size_t k = 0; k < query.keywords.size(); ++k) {
    if (Repeats(query, k)) continue;
    KeywordPattern pattern = CompileKeyword(index, query.keywords[k], variants);
    if (pattern.empty) continue;
    const KeywordHits layout = HitsLayoutOf(pattern, k);
    std::size_t next = 0;
    ForEachSharedDocument(index, pattern, [&](std::uint32_t doc, DocumentMatcher& matcher) {
      while (next < docs.size() && docs[next] < doc) ++next;
      if (next == docs.size() || docs[next] != doc) return;
      KeywordHits hits = layout;
      matcher.Collect(hits.positions);
      if (hits.Count() > 0) result[next].keywords.push_back(std::move(hits));
    });
  }
  return result;
}

DocumentHits FindDocumentHits(const CIndex& index, const Query& query, bool variants, std::uint32_t doc,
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
    if (!AdvanceTo(index, pattern, doc)) continue;
    bool shared = true;
    for (const KeywordReader& r : pattern.readers) shared = shared && r.cursor.doc == doc;
    if (!shared) continue;

    KeywordHits hits = HitsLayoutOf(pattern, k);
    DocumentMatcher matcher(pattern, index);
    matcher.Collect(hits.positions);
    if (hits.Count() > 0) result.keywords.push_back(std::move(hits));
  }
  return result;
}

}  // namespace nadr
