#include "data/resultrows.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace nadr {

namespace {

// Finds the first node of a list, in list order, that covers a document.
// In a contents file made by the builder the nodes of one level cover
// disjoint, ascending ranges, and a binary search finds the one; for any
// other list it falls back to trying the nodes in order.
class CoverFinder {
 public:
  explicit CoverFinder(std::vector<const ContentsNodeTag*> nodes) : m_nodes(std::move(nodes)) {
    // Coverage compares d + 1 with docID .. docID + docNo - 1 (unsigned);
    // nodes whose range is empty that way cover nothing.
    for (const ContentsNodeTag* node : m_nodes) {
      Range r{static_cast<std::uint32_t>(node->docID),
              static_cast<std::uint32_t>(node->docID) + static_cast<std::uint32_t>(node->docNo) - 1, node};
      if (r.lo <= r.hi) m_ranges.push_back(r);
    }
    for (std::size_t i = 1; i < m_ranges.size() && m_ascending; ++i) m_ascending = m_ranges[i - 1].hi < m_ranges[i].lo;
  }

  const ContentsNodeTag* Find(std::uint32_t doc) const {
    const std::uint32_t key = doc + 1;
    if (m_ascending) {
      // Documents mostly come in ascending order, many to a node: the node
      // found last is tried first.
      if (m_last < m_ranges.size() && m_ranges[m_last].lo <= key && key <= m_ranges[m_last].hi)
        return m_ranges[m_last].node;
      auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), key,
                                 [](std::uint32_t k, const Range& r) { return k < r.lo; });
      if (it == m_ranges.begin()) return nullptr;
      --it;
      if (key > it->hi) return nullptr;
      m_last = static_cast<std::size_t>(it - m_ranges.begin());
      return it->node;
    }
    for (const Range& r : m_ranges)
      if (r.lo <= key && key <= r.hi) return r.node;
    return nullptr;
  }

 private:
  struct Range {
    std::uint32_t lo;
    std::uint32_t hi;
    const ContentsNodeTag* node;
  };
  std::vector<const ContentsNodeTag*> m_nodes;
  std::vector<Range> m_ranges;
  bool m_ascending = true;
  mutable std::size_t m_last = static_cast<std::size_t>(-1);
};

std::vector<const ContentsNodeTag*> ChildrenOf(const ContentsNodeTag& node) {
  std::vector<const ContentsNodeTag*> out;
  for (const auto& child : node.children) out.push_back(child.get());
  return out;
}

std::vector<const ContentsNodeTag*> GrandchildrenOf(const ContentsNodeTag& node) {
  std::vector<const ContentsNodeTag*> out;
  for (const auto& child : node.children)
    for (const auto& grandchild : child->children) out.push_back(grandchild.get());
  return out;
}

// The node with no children below `node` that covers `doc`, or null.
const ContentsNodeTag* LeafCovering(const ContentsNodeTag& node, std::uint32_t doc) {
  const ContentsNodeTag* at = &node;
  while (at && !at->children.empty()) {
    const auto& children = at->children;
    // Children in ascending document order, as the builder writes them;
    // any other order falls back to a scan.
    auto it = std::upper_bound(children.begin(), children.end(), doc + 1,
                               [](std::uint32_t key, const std::unique_ptr<ContentsNodeTag>& c) {
                                 return key < static_cast<std::uint32_t>(c->docID);
                               });
    const ContentsNodeTag* next = nullptr;
    if (it != children.begin() && (*(it - 1))->Covers(doc)) next = (it - 1)->get();
    for (std::size_t i = 0; !next && i < children.size(); ++i)
      if (children[i]->Covers(doc)) next = children[i].get();
    at = next;
  }
  return at;
}

// Labels the rows of one range node; the finders are made once per range.
class RowLabeler {
 public:
  explicit RowLabeler(const ContentsNodeTag& range) : m_range(range) {
    if (range.level == 1) {
      m_books = std::make_unique<CoverFinder>(ChildrenOf(range));
      m_volumes = std::make_unique<CoverFinder>(GrandchildrenOf(range));
    } else if (range.level == 2) {
      m_volumes = std::make_unique<CoverFinder>(ChildrenOf(range));
    }
  }

  ResultRowRef Label(std::uint32_t doc, std::uint32_t hits) const {
    const ContentsNodeTag& r = m_range;
    const ContentsNodeTag* parent = r.parent;
    const ContentsNodeTag* grandparent = parent ? parent->parent : nullptr;
    ResultRowRef row;
    row.category = r.level == 1 ? &r : r.level == 2 ? parent : grandparent;
    row.book = r.level == 1 ? m_books->Find(doc) : r.level == 2 ? &r : r.level == 3 ? parent : nullptr;
    row.volume = m_volumes ? m_volumes->Find(doc) : &r;
    // Below a catalog's section and class the node found as the volume is
    // a book or a class: the volume is the node with none below it, the
    // book its parent.
    if (row.volume && !row.volume->children.empty()) {
      row.volume = LeafCovering(*row.volume, doc);
      row.book = row.volume ? row.volume->parent : nullptr;
    }
    if (row.volume) row.page = row.volume->PageOf(doc);
    row.doc = doc;
    row.hits = hits;
    return row;
  }

 private:
  const ContentsNodeTag& m_range;
  std::unique_ptr<CoverFinder> m_books;
  std::unique_ptr<CoverFinder> m_volumes;
};

// Stable by page: equal pages keep result order. Page numbers are small
// (a volume's first page number is 16-bit), so a counting sort does it in
// two passes; rows with larger numbers fall back to a merge sort.
void SortByPage(std::vector<ResultRowRef>& rows) {
  constexpr std::uint32_t kCountingLimit = 1u << 18;
  std::uint32_t maxPage = 0;
  for (const ResultRowRef& row : rows) maxPage = std::max(maxPage, row.page);
  if (maxPage >= kCountingLimit || rows.size() < 64) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ResultRowRef& a, const ResultRowRef& b) { return a.page < b.page; });
    return;
  }
  std::vector<std::uint32_t> start(std::size_t{maxPage} + 2, 0);
  for (const ResultRowRef& row : rows) ++start[std::size_t{row.page} + 1];
  for (std::size_t p = 1; p < start.size(); ++p) start[p] += start[p - 1];
  // Each row's place, then the rows moved there along the cycles of that
  // permutation: a second array of rows would be ten times the memory, and
  // fresh memory is what a large result costs most.
  std::vector<std::uint32_t> place(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) place[i] = start[rows[i].page]++;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    while (place[i] != i) {
      const std::uint32_t to = place[i];
      std::swap(rows[i], rows[to]);
      std::swap(place[i], place[to]);
    }
  }
}

ResultRowSet ToSearchNodes(const ResultRowRefs& refs) {
  ResultRowSet result;
  result.total = refs.total;
  result.rows.reserve(refs.rows.size());
  for (const ResultRowRef& ref : refs.rows) {
    SearchNodeTag& row = result.rows.emplace_back();
    if (ref.category) row.category = ref.category->name;
    if (ref.book) row.bookName = ref.book->name;
    if (ref.volume) row.volume = ref.volume->name;
    row.doc = ref.doc;
    row.page = ref.page;
    row.hits = ref.hits;
  }
  return result;
}

}  // namespace

ResultRowRefs BuildResultRowRefs(const ContentsNodeTag& range, std::span<const std::uint32_t> docs,
                                 std::span<const std::uint32_t> hits) {
  ResultRowRefs result;
  const RowLabeler labeler(range);
  const std::size_t count = std::min(docs.size(), hits.size());
  result.rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!range.Covers(docs[i])) continue;
    result.rows.push_back(labeler.Label(docs[i], hits[i]));
    result.total += hits[i];
  }
  SortByPage(result.rows);
  return result;
}

ResultRowRefs BuildResultRowRefsWhole(const ContentsNodeTag& root, std::span<const std::uint32_t> docs,
                                      std::span<const std::uint32_t> hits) {
  ResultRowRefs result;
  const CoverFinder categories(ChildrenOf(root));
  std::unordered_map<const ContentsNodeTag*, std::unique_ptr<RowLabeler>> labelers;
  const ContentsNodeTag* lastCategory = nullptr;
  const RowLabeler* lastLabeler = nullptr;
  const std::size_t count = std::min(docs.size(), hits.size());
  result.rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    ResultRowRef row;
    if (const ContentsNodeTag* category = categories.Find(docs[i])) {
      if (category != lastCategory) {
        auto& labeler = labelers[category];
        if (!labeler) labeler = std::make_unique<RowLabeler>(*category);
        lastCategory = category;
        lastLabeler = labeler.get();
      }
      row = lastLabeler->Label(docs[i], hits[i]);
    } else {
      row.doc = docs[i];
      row.hits = hits[i];
    }
    result.rows.push_back(row);
    result.total += hits[i];
  }
  SortByPage(result.rows);
  return result;
}

ResultRowSet BuildResultRows(const ContentsNodeTag& range, std::span<const std::uint32_t> docs,
                             std::span<const std::uint32_t> hits) {
  return ToSearchNodes(BuildResultRowRefs(range, docs, hits));
}

ResultRowSet BuildResultRowsWhole(const ContentsNodeTag& root, std::span<const std::uint32_t> docs,
                                  std::span<const std::uint32_t> hits) {
  return ToSearchNodes(BuildResultRowRefsWhole(root, docs, hits));
}

}  // namespace nadr
