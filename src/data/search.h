// The search: a parsed query looked up in the posting lists of an open
// index. Results are values that the caller owns; nothing is kept on the
// index and the query is never rewritten.
//
// A keyword is cut at "*" into parts. Inside a part the indexed characters
// stand at the distances of their places ("?" lets exactly one indexed
// character stand between); from one part to the next, the next part starts
// after the previous one ends with 0 to kMaxGap indexed characters between.
// A hit is an occurrence of the first part from which such a chain runs
// through every later part: 一一 in 一一一 has two hits, 一*二 in 一一二 two
// (both 一 reach the one 二).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/index.h"
#include "data/postingskips.h"
#include "query/documenthits.h"
#include "query/query.h"

namespace nadr {

// Documents in ascending order (after "or", each keyword's new documents
// follow those of the keywords before it) with their hit counts, parallel.
struct SearchResult {
  std::vector<std::uint32_t> docs;
  std::vector<std::uint32_t> hits;

  std::size_t size() const { return docs.size(); }
  std::uint64_t TotalHits() const;
};

// How one keyword's documents merge into a result.
enum class LookupMode {
  kReplace,    // the keyword's documents become the result
  kUnite,      // hits of documents already there add up; new documents are appended
  kIntersect,  // only documents already there stay, with the hits added up
};

struct KeywordReader {
  std::uint32_t slot = 0;   // character slot, or 88065 + g for variant group g
  std::uint32_t place = 0;  // 0-based place in the keyword
  PostingCursor cursor;     // started on `slot`
};

// One keyword compiled against an open index.
struct KeywordPattern {
  // Places in the keyword: every indexed character and every "?" takes one.
  std::uint32_t length = 0;
  // The indexed characters in keyword order.
  std::vector<KeywordReader> readers;
  // The parts between "*" that hold readers: part s has segReaders[s]
  // readers, the last of them at segEnd[s] - 1. Parts without a reader
  // ("?" between two "*") only add their places to `length`.
  std::vector<std::uint32_t> segReaders;
  std::vector<std::uint32_t> segEnd;
  // Nothing can match: no indexed character, or one absent from the index.
  bool empty = true;
};

// With `variants`, a character of a variant group is looked up under the
// group's slot, which holds the occurrences of every member. With `lists`
// (the renumbered lists of `index`), the readers walk those instead of the
// index's own.
KeywordPattern CompileKeyword(const CIndex& index, const Keyword& keyword, bool variants,
                              const CIndex* lists = nullptr);

// Finds the documents holding `keyword` and merges them into `result` by
// `mode`. A keyword that cannot match merges an empty list (kUnite keeps
// the result, the others empty it). Returns the result's size.
std::size_t LookupKeyword(const CIndex& index, const Keyword& keyword, LookupMode mode, bool variants,
                          SearchResult& result);

// Documents holding every keyword of `query`, or any of them; the hits of
// a document are the sum over its keywords. A query that is not ok()
// finds nothing. These two combine the keywords alone (no operators, no
// unit); Search does everything a query says.
SearchResult SearchAll(const CIndex& index, const Query& query, bool variants);
SearchResult SearchAny(const CIndex& index, const Query& query, bool variants);

// The whole query. Its terms are the keywords, a NEAR pair being one term
// (its hits those of its two keywords that have a partner near), a keyword
// with "A-B" keeping the hits not inside B. Terms combine by the query's
// mode; with "all" and a unit other than the page, a page is found when it
// holds a term and the unit it lies in (unitOfDoc[doc], see UnitsOfDocs)
// holds every term. Then the pages that hold a "-B" keyword are left out.
// Without unitOfDoc the unit is the page.
SearchResult Search(const CIndex& index, const Query& query, bool variants,
                    std::span<const std::uint32_t> unitOfDoc = {});

// Where the hits of every keyword of `query` stand in document `doc`, in
// the order the search counts them, as Search counts them ("A-B" and NEAR
// applied). A keyword typed twice is given once.
// With `skips`, the lists are entered near the document instead of at
// their starts.
DocumentHits FindDocumentHits(const CIndex& index, const Query& query, bool variants, std::uint32_t doc,
                              PostingSkips* skips = nullptr);

// The hits of `query` in each of `docs` (ascending), parallel to them: one
// walk along the keywords' lists for all documents at once, for tools that
// need the hits of many documents (a concordance, the written forms).
std::vector<DocumentHits> FindHitsInDocuments(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs);

}  // namespace nadr
