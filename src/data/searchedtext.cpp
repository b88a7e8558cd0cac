#include "data/searchedtext.h"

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
  SplitSearchedSection(m_page, cellParity, m_sections, runs);
  ExtractIndexedRuns(runs, chars, limit);
  return true;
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
