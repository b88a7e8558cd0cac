/*
 * Gathers the characters of a stretch of text that may cross page breaks. Leaves of the contents
 * tree become sorted half-open runs of documents, and the reader consults these before each step
 * to a neighbouring page. A page is loaded on first use and kept, already filtered by scope and
 * mapped through the equality, so later windows only copy from it. Offsets count every index
 * position of a page, including those filtered out.
 */
#include "stats/passagewindow.h"

#include <algorithm>

#include "stats/passagetext.h"

namespace nadr {

VolumeRuns VolumeRuns::FromContents(const ContentsNodeTag& root) {
  VolumeRuns runs;
  Collect(root, runs.m_runs);
  // RunsOn searches by bisection, so the runs must ascend whatever order the tree lists them in.
  std::sort(runs.m_runs.begin(), runs.m_runs.end());
  return runs;
}

void VolumeRuns::Collect(const ContentsNodeTag& node, std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) {
  for (const auto& child : node.children) {
    if (child->children.empty()) {
      if (child->docID > 0 && child->docNo > 0) {
        // docID counts from 1: docID 5 with docNo 3 becomes [4, 7).
        const auto first = static_cast<std::uint32_t>(child->docID - 1);
        out.emplace_back(first, first + static_cast<std::uint32_t>(child->docNo));
      }
    } else {
      Collect(*child, out);
    }
  }
}

bool VolumeRuns::RunsOn(std::uint32_t doc) const {
  // The last run that starts at or before `doc`.
  auto it = std::upper_bound(m_runs.begin(), m_runs.end(), std::make_pair(doc, UINT32_MAX));
  if (it == m_runs.begin()) return false;
  --it;
  // In [4, 7), 5 runs on but 6 does not. The 64-bit sum keeps UINT32_MAX from wrapping to 0.
  return doc >= it->first && std::uint64_t{doc} + 1 < it->second;
}

VolumeRuns VolumeRuns::Within(std::uint32_t first, std::uint32_t end) const {
  VolumeRuns runs;
  // A run crossing either bound is dropped whole, not cut.
  for (const auto& [begin, stop] : m_runs)
    if (begin >= first && stop <= end) runs.m_runs.emplace_back(begin - first, stop - first);
  return runs;
}

PassageWindowReader::PassageWindowReader(const CIndex& index, Scope scope, const CharEquality& equality,
                                         const VolumeRuns& volumes)
    : m_index(index), m_scope(scope), m_equality(equality), m_volumes(volumes) {}

const PassageWindowReader::Page& PassageWindowReader::PageOf(std::uint32_t doc) {
  // Failed reads are kept too, so they are not retried. References into the map survive its
  // growth, which lets Read hold one page while loading others.
  auto [it, added] = m_pages.try_emplace(doc);
  Page& page = it->second;
  if (!added) return page;
  page.readable = m_reader.Read(m_index, doc);
  page.positions = static_cast<std::uint32_t>(m_reader.chars.size());
  for (const IndexedChar& c : m_reader.chars) {
    const bool inScope = m_scope == Scope::kWhole || (m_scope == Scope::kNotes) == c.inAnnotation;
    if (inScope && CountsInPassage(c.codePoint)) page.chars.push_back({m_equality.Char(c.codePoint), doc, c.position});
  }
  return page;
}

void PassageWindowReader::Append(const Page& page, std::int64_t from, std::int64_t to, std::vector<WindowChar>& out) {
  for (const WindowChar& c : page.chars)
    if (c.position >= from && c.position < to) out.push_back(c);
}

bool PassageWindowReader::Read(std::uint32_t doc, std::int64_t from, std::int64_t to, std::vector<WindowChar>& out) {
  out.clear();
  const Page& page = PageOf(doc);
  if (!page.readable) return false;
  // Back: the pages before, last first, each taking what `from` reaches.
  std::vector<std::pair<std::uint32_t, std::int64_t>> before;  // page, from in its positions
  // With `from` -5 and a previous page of 3 positions, reach becomes -2: that page is taken whole,
  // and a 10-position page before it from 8.
  std::int64_t reach = from;
  for (std::uint32_t d = doc; reach < 0 && d > 0 && m_volumes.RunsOn(d - 1);) {
    --d;
    const Page& previous = PageOf(d);
    if (!previous.readable) break;
    reach += previous.positions;
    before.emplace_back(d, reach);
  }
  // Pages were collected nearest first; reversing restores reading order.
  for (auto it = before.rbegin(); it != before.rend(); ++it) Append(m_pages.at(it->first), it->second, INT64_MAX, out);
  Append(page, from, to, out);
  // On: the pages after, while `to` reaches past the page read.
  std::int64_t left = to - page.positions;
  for (std::uint32_t d = doc; left > 0 && d < UINT32_MAX && m_volumes.RunsOn(d);) {
    ++d;
    const Page& next = PageOf(d);
    if (!next.readable) break;
    Append(next, 0, left, out);
    left -= next.positions;
  }
  return true;
}

}  // namespace nadr
