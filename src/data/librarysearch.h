// Searching a library: the existing search run on every member, the
// members on the machine's cores, and the results merged as one data set
// built from the same texts would give them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/concordance.h"
#include "data/libraryindex.h"
#include "data/resultrows.h"
#include "query/query.h"

namespace nadr {

// A result row of a library: the member it was found in and its row there
// (document numbers are the member's).
struct LibraryRowRef {
  std::size_t member = 0;
  ResultRowRef row;
};

struct LibraryRowRefs {
  // By page ascending, as in a data set; rows of equal pages in contents
  // order (member, then as the member's search gave them).
  std::vector<LibraryRowRef> rows;
  std::uint64_t total = 0;
};

// The rows of `query` over the whole library, or over one entry of its
// contents (`range`, from library.Contents(): a member searches that member
// whole; a record, its range inside its member). Members are searched in
// parallel. With "and" the rows are exactly those of one data set made
// from the same texts; with "or", rows of equal pages may stand in another
// order, since a data set orders them by the keyword that found them first.
LibraryRowRefs SearchLibrary(const CLibraryIndex& library, const Query& query, bool variants,
                             const LibraryContentsEntry* range = nullptr);

struct LibraryConcordanceLine {
  std::size_t member = 0;
  ConcordanceLine line;
};

// The concordance of `rows` (SearchLibrary's), built member by member in
// parallel and sorted as BuildConcordance sorts one data set's lines; for
// lines whose keys tie, members stand in library order. With `orders`,
// also the place of every line in each of the three sorts.
std::vector<LibraryConcordanceLine> BuildLibraryConcordance(const CLibraryIndex& library, const Query& query,
                                                            bool variants, const LibraryRowRefs& rows,
                                                            const ConcordanceOptions& options,
                                                            ConcordanceOrders* orders = nullptr);

}  // namespace nadr
