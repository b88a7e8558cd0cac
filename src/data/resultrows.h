// Result rows: the documents a search found, labelled through the contents
// tree with their category, book, volume and page, and sorted by page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/contents.h"

namespace nadr {

struct SearchNodeTag {
  std::u16string category;
  std::u16string bookName;
  std::u16string volume;  // empty when no volume node covers the page
  std::uint32_t doc = 0;
  std::uint32_t page = 0;  // 0 when no volume node covers the page
  std::uint32_t hits = 0;
};

// A result row whose labels are the contents nodes themselves (null where
// SearchNodeTag has an empty name); what callers use that print many rows.
struct ResultRowRef {
  const ContentsNodeTag* category = nullptr;
  const ContentsNodeTag* book = nullptr;
  const ContentsNodeTag* volume = nullptr;
  std::uint32_t doc = 0;
  std::uint32_t page = 0;
  std::uint32_t hits = 0;
};

struct ResultRowRefs {
  std::vector<ResultRowRef> rows;  // by page ascending; equal pages keep result order
  std::uint64_t total = 0;
};

struct ResultRowSet {
  std::vector<SearchNodeTag> rows;  // by page ascending; equal pages keep result order
  std::uint64_t total = 0;          // hits of the rows
};

// The rows of the documents `docs` (hit counts `hits`, parallel) that the
// range node `range` covers. A level-1 range labels a row with itself, the
// first book and the first volume below it that cover the document; a
// level-2 range with its parent, itself and its first covering child; any
// other level with its grandparent, its parent and itself. A missing
// parent, grandparent or child leaves that label empty (and the page 0
// when it is the volume). Rows for documents outside the range are left
// out and their hits not counted.
ResultRowSet BuildResultRows(const ContentsNodeTag& range, std::span<const std::uint32_t> docs,
                             std::span<const std::uint32_t> hits);

// The rows of every document, each labelled as BuildResultRows labels it
// for the first category (child of `root`) that covers it. A document no
// category covers still gets its row, with empty labels and page 0: the
// whole work was searched.
ResultRowSet BuildResultRowsWhole(const ContentsNodeTag& root, std::span<const std::uint32_t> docs,
                                  std::span<const std::uint32_t> hits);

// The same rows with their labels as nodes.
ResultRowRefs BuildResultRowRefs(const ContentsNodeTag& range, std::span<const std::uint32_t> docs,
                                 std::span<const std::uint32_t> hits);
ResultRowRefs BuildResultRowRefsWhole(const ContentsNodeTag& root, std::span<const std::uint32_t> docs,
                                      std::span<const std::uint32_t> hits);

}  // namespace nadr
