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
#include "data/slotoccurrences.h"

namespace nadr {

class RenumberedListsWriter {
 public:
  RenumberedListsWriter() = default;
  ~RenumberedListsWriter();
  RenumberedListsWriter(const RenumberedListsWriter&) = delete;
  RenumberedListsWriter& operator=(const RenumberedListsWriter&) = delete;

  // Starts writing the lists of the three indexes into files of their own
  // in `folder` (format::kRenumberedListsFiles).
  Status Open(const std::string& folder);
  // Page `doc` (ascending), its occurrences ordered by slot, their slots
  // each once (DistinctSlots) and its spans. `where` names the page in
  // messages.
  void AddPage(std::uint32_t doc, const std::vector<SlotOccurrence>& occurrences,
               const std::vector<std::uint32_t>& slots, PageSpans&& spans, const std::string& where);
  // No more pages: the worker writes those queued and finishes the lists
  // while the caller goes on (with the indexes' own lists, say).
  void EndPages();
  // Waits for the lists to be finished; the first error met.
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
    std::vector<std::uint32_t> slots;
    PageSpans spans;
    std::string where;
  };
  // Pages pass to the worker in batches, whose buffers come back to be
  // filled again: a hand-over per page woke a thread per page.
  using Batch = std::vector<Page>;
  static constexpr std::size_t kBatchPages = 32;
  static constexpr std::size_t kBatchesQueued = 2;  // waiting, at most

  std::string PathOf(int type, bool postings) const;
  void QueueBatch();
  void WriteAll();
  Status WritePage(const Page& page);
  Status FinishLists();

  std::string m_folder;
  PostingWriter m_writers[3];  // by index type
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Batch> m_queue;
  std::vector<Batch> m_free;  // written, their buffers kept
  bool m_done = false;        // no more pages: finish the lists
  bool m_abandoned = false;   // no more pages: stop, the build failed
  Status m_error;
  std::thread m_thread;
  // The builder's: the batch it fills, and how many of its pages are filled.
  Batch m_filling;
  std::size_t m_filled = 0;
  // The worker's buffers.
  std::vector<PositionSpan> m_punctuationSkips, m_mainSkips;
  std::vector<std::uint32_t> m_whole, m_main, m_notes, m_renumbered;
};

}  // namespace nadr
