#include "data/renumberedlists.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/datafile.h"
#include "data/format.h"

namespace nadr {

namespace {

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
  if (std::ferror(in.get())) return Status::Io(path + ": cannot read: " + std::strerror(errno));
  return {};
}

}  // namespace

std::size_t SplitSlot(const std::vector<SlotOccurrence>& occurrences, std::size_t from,
                      std::vector<std::uint32_t>& whole, std::vector<std::uint32_t>& main,
                      std::vector<std::uint32_t>& notes) {
  whole.clear();
  main.clear();
  notes.clear();
  std::size_t i = from;
  for (; i < occurrences.size() && occurrences[i].slot == occurrences[from].slot; ++i) {
    whole.push_back(occurrences[i].position);
    (occurrences[i].inAnnotation ? notes : main).push_back(occurrences[i].position);
  }
  return i;
}

void DistinctSlots(const std::vector<SlotOccurrence>& occurrences, std::vector<std::uint32_t>& out) {
  out.clear();
  for (const SlotOccurrence& o : occurrences)
    if (out.empty() || out.back() != o.slot) out.push_back(o.slot);
}

RenumberedListsWriter::~RenumberedListsWriter() {
  if (m_thread.joinable()) {
    {
      std::lock_guard lock(m_mutex);
      m_done = true;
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

void RenumberedListsWriter::AddPage(std::uint32_t doc, std::vector<SlotOccurrence> occurrences, PageSpans spans,
                                    std::string where) {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_queue.size() < kQueued || !m_error.ok(); });
  if (!m_error.ok()) return;  // Finish reports it
  m_queue.push_back({doc, std::move(occurrences), std::move(spans), std::move(where)});
  lock.unlock();
  m_changed.notify_all();
}

void RenumberedListsWriter::WriteAll() {
  for (;;) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done || !m_queue.empty(); });
    if (m_queue.empty()) return;
    Page page = std::move(m_queue.front());
    m_queue.pop_front();
    lock.unlock();
    m_changed.notify_all();
    if (Status s = WritePage(page); !s.ok()) {
      std::lock_guard hold(m_mutex);
      m_error = std::move(s);
      m_queue.clear();
      m_changed.notify_all();
      return;
    }
  }
}

// Each slot's positions in the three indexes, renumbered as a phrase of
// that index counts them.
Status RenumberedListsWriter::WritePage(const Page& page) {
  SkipsOf(page.spans, false, true, m_punctuationSkips);
  SkipsOf(page.spans, true, true, m_mainSkips);
  const std::vector<SlotOccurrence>& occ = page.occurrences;
  DistinctSlots(occ, m_slots);
  for (const PostingWriter& writer : m_writers) writer.Prefetch(m_slots);
  for (std::size_t i = 0; i < occ.size();) {
    const std::size_t j = SplitSlot(occ, i, m_whole, m_main, m_notes);
    const std::pair<int, const std::vector<std::uint32_t>*> lists[] = {
        {format::kWholeText, &m_whole}, {format::kMainText, &m_main}, {format::kAnnotations, &m_notes}};
    for (const auto& [type, positions] : lists) {
      RenumberPositions(*positions, ListsLeaveOutNotes(type) ? m_mainSkips : m_punctuationSkips, m_renumbered);
      if (m_renumbered.empty()) continue;
      if (Status s = m_writers[type].AddEntry(occ[i].slot, page.doc, m_renumbered, page.where); !s.ok()) return s;
    }
    i = j;
  }
  return {};
}

Status RenumberedListsWriter::Finish() {
  {
    std::lock_guard lock(m_mutex);
    m_done = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
  if (!m_error.ok()) return m_error;
  for (PostingWriter& writer : m_writers)
    if (Status s = writer.Finish(); !s.ok()) return s;
  return {};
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
  std::error_code ec;
  for (int type : kTypes) {
    std::filesystem::remove(PathOf(type, false), ec);
    std::filesystem::remove(PathOf(type, true), ec);
  }
}

}  // namespace nadr
