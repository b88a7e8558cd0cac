/*
 * The builder's thread fills batches of pages in AddPage and hands them over through m_queue; one
 * worker, running WriteAll, turns them into entries of three PostingWriters. m_mutex guards the
 * queue, the free batches, the flags and, while the worker runs, m_error; the writers need no lock
 * because the worker alone uses them between Open and the join. After Finish has succeeded,
 * Sections gives the sizes and AppendSections copies the files, in that order, since the latter
 * removes them.
 */
#include "data/renumberedlists.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/datafile.h"
#include "data/format.h"

namespace nadr {

namespace {

// Sections and AppendSections both walk this order, so the sizes announced match the bytes that
// follow.
constexpr int kTypes[] = {format::kWholeText, format::kAnnotations, format::kMainText};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Copies the file at `path` to the end of `out`.
Status AppendFile(const std::string& path, std::FILE* out) {
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) return Status::Io(path + ": cannot read: " + std::strerror(errno));
  std::vector<char> buffer(1 << 20);
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get()))
    if (std::fwrite(buffer.data(), 1, n, out) != n)
      return Status::Io(std::string(format::kSpansFileName) + ": cannot write: " + std::strerror(errno));
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
  if (std::ferror(in.get())) return Status::Io(path + ": cannot read: " + std::strerror(errno));
  return {};
}

}  // namespace

RenumberedListsWriter::~RenumberedListsWriter() {
  // Still joinable means Finish was not reached. Destroying a running std::thread would end the
  // program, so the worker is told to stop and waited for; a batch in hand is written first.
  if (m_thread.joinable()) {
    {
      std::lock_guard lock(m_mutex);
      m_abandoned = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }
}

std::string RenumberedListsWriter::PathOf(int type, bool postings) const {
  return JoinPath(m_folder, format::kRenumberedListsFiles[type][postings ? 1 : 0]);
}

Status RenumberedListsWriter::Open(const std::string& folder) {
  m_folder = folder;
  for (int type : kTypes)
    if (Status s = m_writers[type].Open(PathOf(type, false), PathOf(type, true)); !s.ok()) return s;
  m_thread = std::thread([this] { WriteAll(); });
  return {};
}

void RenumberedListsWriter::AddPage(std::uint32_t doc, const std::vector<SlotOccurrence>& occurrences,
                                    const std::vector<std::uint32_t>& slots, PageSpans&& spans,
                                    const std::string& where) {
  if (m_filled == m_filling.size()) m_filling.emplace_back();
  // Pages of a recycled batch are overwritten in place, and assign keeps their buffers' capacity.
  Page& page = m_filling[m_filled++];
  page.doc = doc;
  page.occurrences.assign(occurrences.begin(), occurrences.end());
  page.slots.assign(slots.begin(), slots.end());
  page.spans = std::move(spans);
  page.where.assign(where);
  if (m_filled == kBatchPages) QueueBatch();
}

void RenumberedListsWriter::QueueBatch() {
  // A recycled batch may hold 32 old pages. If only 5 were refilled, the other 27 must go, or the
  // worker would add them a second time.
  m_filling.resize(m_filled);
  std::unique_lock lock(m_mutex);
  // A full queue holds the builder back, which bounds memory. The error is part of the condition
  // because a failed worker has left and would never make room.
  m_changed.wait(lock, [this] { return m_queue.size() < kBatchesQueued || !m_error.ok(); });
  if (m_error.ok()) m_queue.push_back(std::move(m_filling));  // else Finish reports it
  m_filling.clear();
  if (!m_free.empty()) {
    m_filling = std::move(m_free.back());
    m_free.pop_back();
  }
  m_filled = 0;
  lock.unlock();
  m_changed.notify_all();
}

void RenumberedListsWriter::WriteAll() {
  for (;;) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done || m_abandoned || !m_queue.empty(); });
    if (m_abandoned) return;
    // With the queue empty, only m_done can have ended the wait. Testing the queue rather than the
    // flag gets the batches still waiting written before the lists are finished.
    if (m_queue.empty()) {
      lock.unlock();
      Status status = FinishLists();
      lock.lock();
      m_error = std::move(status);
      return;
    }
    Batch batch = std::move(m_queue.front());
    m_queue.pop_front();
    // The lock is dropped while pages are written, so the builder can queue its next batch
    // meanwhile.
    lock.unlock();
    m_changed.notify_all();
    Status status;
    for (const Page& page : batch)
      if (status = WritePage(page); !status.ok()) break;
    lock.lock();
    if (!status.ok()) {
      // Setting the error and notifying under the lock releases a builder waiting for room; later
      // batches are then dropped in QueueBatch.
      m_error = std::move(status);
      m_queue.clear();
      m_changed.notify_all();
      return;
    }
    m_free.push_back(std::move(batch));
  }
}

// Each slot's positions in the three indexes, renumbered as a phrase of
// that index counts them.
Status RenumberedListsWriter::WritePage(const Page& page) {
  // Both skip lists are worked out once per page and serve all its slots.
  SkipsOf(page.spans, false, true, m_punctuationSkips);
  SkipsOf(page.spans, true, true, m_mainSkips);
  const std::vector<SlotOccurrence>& occ = page.occurrences;
  for (const PostingWriter& writer : m_writers) writer.Prefetch(page.slots);
  for (std::size_t i = 0; i < occ.size();) {
    // Occurrences i up to j belong to one slot, split by kind into the three position lists.
    const std::size_t j = SplitSlot(occ, i, m_whole, m_main, m_notes);
    const std::pair<int, const std::vector<std::uint32_t>*> lists[] = {
        {format::kWholeText, &m_whole}, {format::kMainText, &m_main}, {format::kAnnotations, &m_notes}};
    for (const auto& [type, positions] : lists) {
      RenumberPositions(*positions, ListsLeaveOutNotes(type) ? m_mainSkips : m_punctuationSkips, m_renumbered);
      // A list without positions gets no entry, so it does not raise the slot's document count.
      if (m_renumbered.empty()) continue;
      if (Status s = m_writers[type].AddEntry(occ[i].slot, page.doc, m_renumbered, page.where); !s.ok()) return s;
    }
    i = j;
  }
  return {};
}

void RenumberedListsWriter::EndPages() {
  // The last, partly filled batch must be queued before m_done is set, or the worker could finish
  // the lists without it. A second call, as from Finish, finds m_filled at 0 and queues nothing.
  if (m_filled > 0) QueueBatch();
  {
    std::lock_guard lock(m_mutex);
    m_done = true;
  }
  m_changed.notify_all();
}

Status RenumberedListsWriter::FinishLists() {
  for (PostingWriter& writer : m_writers)
    if (Status s = writer.Finish(); !s.ok()) return s;
  return {};
}

Status RenumberedListsWriter::Finish() {
  EndPages();
  if (m_thread.joinable()) m_thread.join();
  // The join makes the worker's last write to m_error visible, so no lock is needed.
  return m_error;
}

Status RenumberedListsWriter::Sections(std::vector<SpansSectionSize>& out) const {
  std::error_code ec;
  for (int type : kTypes) {
    const std::uint64_t header = std::filesystem::file_size(PathOf(type, false), ec);
    if (ec) return Status::Io(PathOf(type, false) + ": " + ec.message());
    const std::uint64_t postings = std::filesystem::file_size(PathOf(type, true), ec);
    if (ec) return Status::Io(PathOf(type, true) + ": " + ec.message());
    out.push_back({format::kSpansSectionLists, format::kSpansListsPrefixSize + header + postings});
  }
  return {};
}

Status RenumberedListsWriter::AppendSections(std::FILE* out) const {
  for (int type : kTypes) {
    const std::string header = PathOf(type, false);
    std::error_code ec;
    const std::uint64_t headerSize = std::filesystem::file_size(header, ec);
    if (ec) return Status::Io(header + ": " + ec.message());
    // The prefix holds the index type and the header's size, which marks where the postings start
    // within the section.
    unsigned char prefix[format::kSpansListsPrefixSize];
    format::StoreU32(prefix, static_cast<std::uint32_t>(type));
    format::StoreU32(prefix + 4, static_cast<std::uint32_t>(headerSize));
    if (std::fwrite(prefix, 1, sizeof prefix, out) != sizeof prefix)
      return Status::Io(std::string(format::kSpansFileName) + ": cannot write: " + std::strerror(errno));
    if (Status s = AppendFile(header, out); !s.ok()) return s;
    if (Status s = AppendFile(PathOf(type, true), out); !s.ok()) return s;
  }
  RemoveFiles();
  return {};
}

void RenumberedListsWriter::RemoveFiles() const {
  // Errors are ignored here: a file already gone is no failure.
  std::error_code ec;
  for (int type : kTypes) {
    std::filesystem::remove(PathOf(type, false), ec);
    std::filesystem::remove(PathOf(type, true), ec);
  }
}

}  // namespace nadr
