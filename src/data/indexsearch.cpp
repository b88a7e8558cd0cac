// Query parsing and term lookup of CIndex: keywords are compiled into
// readers on the characters' posting lists, the lists are walked side by
// side to the documents they share, and inside such a document the
// readers' positions are moved forward until they line up as the keyword
// asks.
#include <algorithm>
#include <unordered_map>

#include "data/codeconverter.h"
#include "data/index.h"
#include "data/keywordpattern.h"

namespace nadr {

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr char16_t kStar = u'*';
constexpr char16_t kQuestion = u'?';
constexpr char16_t kFullWidthQuestion = u'\uFF1F';
// Characters that "*" may skip between two segments.
constexpr std::uint32_t kMaxGap = 300;

bool IsOneCharWildcard(std::uint32_t c) { return c == kQuestion || c == kFullWidthQuestion; }

// The documents one keyword was found in, ascending, with hit counts.
struct FoundList {
  std::vector<std::uint32_t> docs;
  std::vector<std::uint32_t> hits;
};

// Walks the readers of a pattern through one document and counts the
// places where they line up. All readers stand on the document when it is
// called; on return some reader below the last target has no occurrence
// left in it.
class DocumentScan {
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
  DocumentScan(KeywordPattern& pattern, const CIndex& reader)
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

// True when `docs` ascends strictly, so that a sorted walk can find entries.
bool IsAscending(const std::vector<std::uint32_t>& docs) {
  return std::adjacent_find(docs.begin(), docs.end(),
                            [](std::uint32_t x, std::uint32_t y) { return x >= y; }) == docs.end();
}

// Finds documents among the result arrays as they were before a merge:
// by a walk along them when they ascend (as after every replace and
// intersect, and after the first keyword of a union), by a hash map
// otherwise. Found lists ascend, so the walk only moves forward.
class EntryFinder {
 public:
  explicit EntryFinder(const std::vector<std::uint32_t>& docs)
      : m_docs(docs), m_size(docs.size()), m_sorted(IsAscending(docs)) {
    if (!m_sorted) {
      m_map.reserve(docs.size());
      for (std::size_t i = 0; i < docs.size(); ++i) m_map.emplace(docs[i], i);  // the first entry counts
    }
  }

  // The entry of `doc` among the first entries (as many as there were when
  // the finder was made, so a union may append), or npos; calls must come
  // in ascending `doc` order.
  std::size_t Find(std::uint32_t doc) {
    if (m_sorted) {
      while (m_next < m_size && m_docs[m_next] < doc) ++m_next;
      return m_next < m_size && m_docs[m_next] == doc ? m_next : npos;
    }
    auto it = m_map.find(doc);
    return it == m_map.end() ? npos : it->second;
  }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  const std::vector<std::uint32_t>& m_docs;
  const std::size_t m_size;
  const bool m_sorted;
  std::size_t m_next = 0;
  std::unordered_map<std::uint32_t, std::size_t> m_map;
};

}  // namespace

int CIndex::CountKeywords(std::u16string_view query) {
  if (query.empty()) return 0;
  int count = 0;
  bool inKeyword = false;
  for (char16_t u : query) {
    if (u == kSpace || u == kIdeographicSpace) {
      inKeyword = false;
    } else if (u >= 0x100 || u == kStar || u == kQuestion) {
      if (!inKeyword) ++count;
      inKeyword = true;
    } else {
      return 0;
    }
  }
  return count;
}

KeywordPattern CIndex::CompileKeyword(std::u16string_view keyword, bool bVariants) const {
  KeywordPattern pattern;

  // Leading stars go; a run of stars is one; the copy ends with a star.
  std::u16string buffer;
  buffer.reserve(keyword.size() + 1);
  std::size_t i = 0;
  while (i < keyword.size() && keyword[i] == kStar) ++i;
  for (; i < keyword.size(); ++i) {
    if (keyword[i] == kStar && !buffer.empty() && buffer.back() == kStar) continue;
    buffer.push_back(keyword[i]);
  }
  if (!buffer.empty() && buffer.back() != kStar) buffer.push_back(kStar);

  // Characters without a slot take no place: 一、二 searches 一二.
  std::u16string kept;
  kept.reserve(buffer.size());
  for (std::size_t at = 0; at < buffer.size();) {
    CodePointRead r = NextCodePoint(buffer, at);
    if (r.codePoint == kStar || r.codePoint == kQuestion || SlotOfCodePoint(r.codePoint) >= 0)
      kept.append(buffer, at, static_cast<std::size_t>(r.units));
    at += static_cast<std::size_t>(r.units);
  }

  std::uint32_t place = 0;
  std::uint32_t inSegment = 0;
  for (std::size_t at = 0; at < kept.size();) {
    CodePointRead r = NextCodePoint(kept, at);
    at += static_cast<std::size_t>(r.units);
    if (r.codePoint == kStar) {
      if (pattern.readers.empty()) {
        // Parts before the first indexed character hold only "?": they are
        // dropped with their places, as the highlighter drops a leading "?".
        place = 0;
        continue;
      }
      pattern.segReaders.push_back(inSegment);
      pattern.segEnd.push_back(static_cast<std::uint32_t>(pattern.readers.size()));
      inSegment = 0;
    } else if (IsOneCharWildcard(r.codePoint)) {
      ++place;
    } else {
      int slot = SlotOfCodePoint(r.codePoint);
      int variantSlot = 0;
      if (bVariants && m_Variants.FindVariantSlot(r.codePoint, variantSlot)) slot = variantSlot;
      if (!HasPostings(slot)) {
        pattern = KeywordPattern{};
        return pattern;
      }
      KeywordReader reader;
      reader.slot = static_cast<std::uint32_t>(slot);
      reader.place = place;
      reader.cursor = StartCursor(reader.slot);
      pattern.readers.push_back(reader);
      ++inSegment;
      ++place;
    }
  }
  pattern.length = place;
  pattern.empty = pattern.readers.empty();
  if (pattern.empty) pattern = KeywordPattern{};
  return pattern;
}

int CIndex::LookupKeyword(std::u16string_view keyword, int mode, bool bVariants) {
  KeywordPattern pattern = CompileKeyword(keyword, bVariants);
  if (pattern.empty) {
    if (mode != kUnite) {
      m_ResultDocs.clear();
      m_ResultHits.clear();
      m_ResultCount = 0;
    }
    return 0;
  }

  const CIndex& reader = *this;
  std::vector<KeywordReader>& readers = pattern.readers;
  const std::size_t m = readers.size();
  for (KeywordReader& r : readers) reader.ReadDocEntry(r.cursor);

  FoundList found;
  DocumentScan scan(pattern, reader);
  for (bool more = true; more;) {
    // Document step: the largest document any reader stands on is the
    // first that all of them may share.
    std::uint32_t n = readers[0].cursor.doc;
    bool agree = true;
    for (std::size_t j = 1; j < m; ++j) {
      if (readers[j].cursor.doc != n) {
        agree = false;
        n = std::max(n, readers[j].cursor.doc);
      }
    }
    if (agree) {
      if (std::uint32_t hits = scan.Run()) {
        found.docs.push_back(n);
        found.hits.push_back(hits);
      }
      ++n;
    }
    for (std::size_t j = 0; j < m && more; ++j) {
      PostingCursor& c = readers[j].cursor;
      while (c.doc < n) {
        if (AtLastDoc(c)) {
          more = false;
          break;
        }
        reader.SkipPositions(c);
        reader.ReadDocEntry(c);
      }
    }
    // A hit in document 0xFFFFFFFF (damaged data) wraps n to 0; stop there.
    if (agree && n == 0) more = false;
  }

  if (mode == kUnite) {
    EntryFinder finder(m_ResultDocs);
    for (std::size_t i = 0; i < found.docs.size(); ++i) {
      std::size_t at = finder.Find(found.docs[i]);
      if (at != EntryFinder::npos) {
        m_ResultHits[at] += found.hits[i];
      } else {
        m_ResultDocs.push_back(found.docs[i]);
        m_ResultHits.push_back(found.hits[i]);
      }
    }
  } else if (mode == kIntersect) {
    FoundList kept;
    {
      EntryFinder finder(m_ResultDocs);
      for (std::size_t i = 0; i < found.docs.size(); ++i) {
        std::size_t at = finder.Find(found.docs[i]);
        if (at == EntryFinder::npos) continue;
        kept.docs.push_back(found.docs[i]);
        kept.hits.push_back(found.hits[i] + m_ResultHits[at]);
      }
    }
    m_ResultDocs = std::move(kept.docs);
    m_ResultHits = std::move(kept.hits);
  } else {
    m_ResultDocs = std::move(found.docs);
    m_ResultHits = std::move(found.hits);
  }
  m_ResultCount = static_cast<std::uint32_t>(m_ResultDocs.size());
  return static_cast<int>(m_ResultCount);
}

namespace {

// Walks `query`, overwriting each U+0020 with U+3000, and calls
// `lookup(keyword, index)` for every keyword, counted from 0.
template <typename Lookup>
int ForEachKeyword(std::span<char16_t> query, Lookup lookup) {
  int total = 0;
  int index = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < query.size(); ++i) {
    const bool space = query[i] == kSpace;
    if (space) query[i] = kIdeographicSpace;
    const std::size_t end = space ? i : i + 1 == query.size() ? query.size() : start;
    if (end > start) total += lookup(std::u16string_view(query.data() + start, end - start), index++);
    if (space) start = i + 1;
  }
  return total;
}

}  // namespace

int CIndex::SearchAll(std::span<char16_t> query, bool bVariants) {
  m_ResultDocs.clear();
  m_ResultHits.clear();
  m_ResultCount = 0;
  if (CountKeywords(std::u16string_view(query.data(), query.size())) == 0) return 0;
  return ForEachKeyword(query, [&](std::u16string_view keyword, int index) {
    return LookupKeyword(keyword, index == 0 ? kReplace : kIntersect, bVariants);
  });
}

int CIndex::SearchAny(std::span<char16_t> query, bool bVariants) {
  m_ResultDocs.clear();
  m_ResultHits.clear();
  m_ResultCount = 0;
  if (CountKeywords(std::u16string_view(query.data(), query.size())) == 0) return 0;
  return ForEachKeyword(query, [&](std::u16string_view keyword, int) {
    return LookupKeyword(keyword, kUnite, bVariants);
  });
}

}  // namespace nadr
