// Writes the renumbered posting lists of the spans file (format.h, section
// 2) on a thread of their own while the builder indexes the next pages:
// they hold as many entries again as the index, and a second core writes
// them in the time the first spends on the pages.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/error.h"
#include "data/pagespans.h"
#include "data/postingwriter.h"

namespace nadr {

// One indexed character of a page under one of its slots.
struct SlotOccurrence {
  std::uint32_t slot;
  std::uint32_t position;
  std::uint32_t inAnnotation;  // 1 inside an annotation
};

// The positions of the slot that starts at `from` in `occurrences` (ordered
// by slot): all of them, those of the main text and those of the
// annotations. Returns where the next slot starts.
std::size_t SplitSlot(const std::vector<SlotOccurrence>& occurrences, std::size_t from,
                      std::vector<std::uint32_t>& whole, std::vector<std::uint32_t>& main,
                      std::vector<std::uint32_t>& notes);
// The slots of `occurrences` (ordered by slot), each once.
void DistinctSlots(const std::vector<SlotOccurrence>& occurrences, std::vector<std::uint32_t>& out);

class RenumberedListsWriter {
 public:
  RenumberedListsWriter() = default;
  ~RenumberedListsWriter();
  RenumberedListsWriter(const RenumberedListsWriter&) = delete;
  RenumberedListsWriter& operator=(const RenumberedListsWriter&) = delete;

  // Starts writing the lists of the three indexes into files of their own
  // in `folder` (format::kRenumberedListsFiles).
  Status Open(const std::string& folder);
  // Page `doc` (ascending), its occurrences ordered by slot and its spans.
  // `where` names the page in messages.
  void AddPage(std::uint32_t doc, std::vector<SlotOccurrence> occurrences, PageSpans spans, std::string where);
  // Waits for every page and finishes the lists; the first error met.
  Status Finish();

  // The sections the lists make, in the order AppendSections writes them.
  Status Sections(std::vector<SpansSectionSize>& out) const;
  // Writes the sections to `out`, then removes the files written aside.
  Status AppendSections(std::FILE* out) const;
  // Removes the files written aside (the spans file goes without them).
  void RemoveFiles() const;

 private:
  struct Page {
    std::uint32_t doc = 0;
    std::vector<SlotOccurrence> occurrences;
    PageSpans spans;
    std::string where;
  };
  static constexpr std::size_t kQueued = 64;  // pages waiting, at most

  std::string PathOf(int type, bool postings) const;
  void WriteAll();
  Status WritePage(const Page& page);

  std::string m_folder;
  PostingWriter m_writers[3];  // by index type
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Page> m_queue;
  bool m_done = false;
  Status m_error;
  std::thread m_thread;
  // The worker's buffers.
  std::vector<PositionSpan> m_punctuationSkips, m_mainSkips;
  std::vector<std::uint32_t> m_whole, m_main, m_notes, m_renumbered, m_slots;
};

}  // namespace nadr
