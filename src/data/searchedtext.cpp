#include "data/searchedtext.h"

#include <algorithm>
#include <string>
#include <thread>

#include "page/annotationsplitter.h"
#include "page/pagesections.h"

namespace nadr {

bool SearchedTextReader::Read(const CIndex& index, std::uint32_t doc, std::uint32_t limit) {
  runs.clear();
  chars.clear();
  m_sections.clear();
  int cellParity = 0;
  if (!index.FileList().ReadPage(doc, m_page, cellParity)) return false;
  Stream(index, doc);
  SplitSearchedSection(m_page, cellParity, m_sections, runs);
  ExtractIndexedRuns(runs, chars, limit);
  return true;
}

void SearchedTextReader::Stream(const CIndex& index, std::uint32_t doc) {
  // A tool that reads a hundred thousand pages would otherwise keep the
  // whole mapped text file resident: every so many bytes read, the extent
  // of the text file they came from is let go (our builder stores texts in
  // document order, and the tools read documents in ascending order).
  constexpr std::uint64_t kReleaseBytes = 2u << 20;
  std::uint32_t end = 0, length = 0;
  if (!index.FileList().ReadRecord(doc, m_recordName, end, length)) return;
  m_nStreamBegin = std::min<std::uint64_t>(m_nStreamBegin, end - length);
  m_nStreamEnd = std::max<std::uint64_t>(m_nStreamEnd, end);
  m_nStreamed += length;
  if (m_nStreamed < kReleaseBytes) return;
  // Out of document order the extent may cover pages not read, even the
  // whole file: letting go of those costs nothing but reading them again.
  index.FileList().ReleaseTexts(m_nStreamBegin, m_nStreamEnd);
  m_nStreamed = 0;
  m_nStreamBegin = UINT64_MAX;
  m_nStreamEnd = 0;
}

void ForEachPart(std::size_t count, std::size_t parts,
                 const std::function<void(std::size_t begin, std::size_t end, std::size_t part)>& work) {
  // Below this many items a thread costs more than it saves.
  constexpr std::size_t kWorthAThread = 256;
  if (parts <= 1 || count < kWorthAThread) {
    work(0, count, 0);
    return;
  }
  std::vector<std::thread> threads;
  for (std::size_t p = 1; p < parts; ++p) threads.emplace_back(work, count * p / parts, count * (p + 1) / parts, p);
  work(0, count / parts, 0);
  for (std::thread& t : threads) t.join();
}

}  // namespace nadr
