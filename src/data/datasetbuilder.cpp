#include "data/datasetbuilder.h"
#include "data/pagespans.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/atomicoutput.h"
#include "text/codeconverter.h"
#include "data/contents.h"
#include "data/corpustree.h"
#include "data/datafile.h"
#include "data/format.h"
#include "page/indexedtext.h"
#include "data/postingwriter.h"
#include "data/renumberedlists.h"
#include "data/slotoccurrences.h"
#include "data/variants.h"

namespace fs = std::filesystem;

namespace nadr {

namespace {

// Pages keep only their file name: a path object per page would take more
// memory than the rest of the build together on a large corpus.
struct PageFile {
  std::string fileName;  // "0001.htm"
  int number = 0;
  const std::string* folder = nullptr;  // the volume's path

  std::string Path() const { return *folder + "/" + fileName; }
};

struct Folder {
  fs::path path;
  std::string pathString;
  std::u16string displayName;
  int level = 0;
  bool isVolume = false;         // holds page files; every other folder holds folders
  std::vector<Folder> children;  // categories hold books (or deeper categories), books hold volumes
  std::vector<PageFile> pages;   // volumes only
};

// The corpus tree as names, read before any page so that the name field
// width and the contents records are known up front.
struct CorpusPlan {
  std::vector<Folder> categories;
  std::uint32_t documentCount = 0;
  std::size_t contentsRecords = 0;
  std::size_t longestName = 0;
};

// The names of the folders (or of the files) in `folder`, in the byte
// order of the names, as the corpus format fixes it. Names, not paths: a
// path built and split again for every comparison made this sort of a
// corpus's page files the larger part of its planning.
std::vector<std::string> SortedEntries(const fs::path& folder, bool directories) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    std::error_code ec;
    if (directories ? e.is_directory(ec) : e.is_regular_file(ec)) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A folder with page files is a volume: its pages are read and any
// sub-folders are ignored, as other files are. Every other folder is a
// category or book whose sub-folders are read, down to the 19 levels a
// contents record holds; "01_經部/01_易類/01_周易/01_卷一" is four levels.
Status PlanFolder(const fs::path& path, int level, CorpusPlan& plan, Folder& folder) {
  folder.path = path;
  folder.pathString = path.string();
  folder.level = level;
  folder.displayName = Utf8ToUtf16(corpustree::DisplayName(path.filename().string()));
  if (folder.displayName.size() > format::kContentsNameUnits - 1)
    return Status::Limit(path.string() + ": name of " + std::to_string(folder.displayName.size()) +
                         " UTF-16 units, above the 99 that a contents record holds");
  ++plan.contentsRecords;
  if (plan.contentsRecords > static_cast<std::size_t>(format::kMaxContentsRecords))
    return Status::Limit(path.string() + ": more than " + std::to_string(format::kMaxContentsRecords) +
                         " contents records (categories, books and volumes)");
  for (std::string& name : SortedEntries(path, false)) {
    PageFile page{std::move(name), 0, nullptr};  // folder set once the tree stands
    auto file = [&] { return path / page.fileName; };
    const std::optional<int> number = corpustree::PageNumberOfFile(page.fileName);
    if (!number) continue;  // other files are ignored
    page.number = *number;
    if (page.number > corpustree::kMaxPageNumber)
      return Status::Limit(file().string() + ": page number " + std::to_string(page.number) +
                           " is above 65535, the largest a contents record holds");
    if (!folder.pages.empty() && page.number != folder.pages.back().number + 1)
      return Status::Limit(file().string() + ": page " + std::to_string(page.number) + " follows page " +
                           std::to_string(folder.pages.back().number) +
                           "; the pages of a volume must be numbered consecutively");
    folder.pages.push_back(page);
  }
  if (!folder.pages.empty()) {
    folder.isVolume = true;
    plan.documentCount += static_cast<std::uint32_t>(folder.pages.size());
    return {};
  }
  const std::vector<std::string> children = SortedEntries(path, true);
  // A folder of neither pages nor folders: an empty volume at the usual
  // volume depth, as the three-level tree always read it.
  if (children.empty()) {
    folder.isVolume = level >= 3;
    return {};
  }
  if (level >= format::kMaxContentsLevel)
    return Status::Limit((path / children.front()).string() + ": level " + std::to_string(level + 1) + ", below the " +
                         std::to_string(format::kMaxContentsLevel) + " levels that contents records hold");
  for (const std::string& child : children) {
    folder.children.emplace_back();
    if (Status s = PlanFolder(path / child, level + 1, plan, folder.children.back()); !s.ok()) return s;
  }
  return {};
}

// The volumes of the tree in tree order.
void CollectVolumes(std::vector<Folder>& folders, std::vector<Folder*>& volumes) {
  for (Folder& folder : folders) {
    if (folder.isVolume) volumes.push_back(&folder);
    CollectVolumes(folder.children, volumes);
  }
}

std::string RecordName(std::size_t volumeOrdinal, const std::string& fileName) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "v%05zu\\", volumeOrdinal);
  return prefix + fileName;
}

// Reads the page files in order on a thread of its own, a bounded number
// ahead of the indexing. Pages pass between the threads in batches, and the
// batches' buffers go back to the reader to be filled again: a hand-over
// per page woke a thread per page, which cost more than reading the page.
class PageReader {
 public:
  explicit PageReader(const std::vector<const PageFile*>& pages) : m_pages(pages) {
    m_thread = std::thread([this] { ReadAll(); });
  }
  ~PageReader() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }
  PageReader(const PageReader&) = delete;
  PageReader& operator=(const PageReader&) = delete;

  // The next page's bytes; false when it could not be read.
  bool Next(std::string& bytes) {
    if (m_taken == m_current.size()) TakeBatch();
    Slot& slot = m_current[m_taken++];
    bytes.swap(slot.bytes);
    return slot.ok;
  }

 private:
  struct Slot {
    std::string bytes;
    bool ok = false;
  };
  using Batch = std::vector<Slot>;
  static constexpr std::size_t kBatchPages = 32;
  static constexpr std::size_t kBatchesAhead = 2;

  // Hands the batch just read back for filling and waits for the next one.
  void TakeBatch() {
    std::unique_lock lock(m_mutex);
    if (!m_current.empty()) m_free.push_back(std::move(m_current));
    m_changed.wait(lock, [this] { return !m_ready.empty(); });
    m_current = std::move(m_ready.front());
    m_ready.pop_front();
    m_taken = 0;
    lock.unlock();
    m_changed.notify_all();
  }

  void ReadAll() {
    for (std::size_t first = 0; first < m_pages.size(); first += kBatchPages) {
      Batch batch;
      {
        std::lock_guard lock(m_mutex);
        if (!m_free.empty()) {
          batch = std::move(m_free.back());
          m_free.pop_back();
        }
      }
      batch.resize(std::min(kBatchPages, m_pages.size() - first));
      for (std::size_t i = 0; i < batch.size(); ++i)
        batch[i].ok = ReadWholeFile(m_pages[first + i]->Path(), batch[i].bytes);
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kBatchesAhead; });
      if (m_stop) return;
      m_ready.push_back(std::move(batch));
      lock.unlock();
      m_changed.notify_all();
    }
  }

  const std::vector<const PageFile*>& m_pages;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Batch> m_ready;  // read, in order
  std::vector<Batch> m_free;  // taken, their buffers kept
  bool m_stop = false;
  std::thread m_thread;
  // The indexing thread's own: the batch it takes pages from.
  Batch m_current;
  std::size_t m_taken = 0;
};

class Builder {
 public:
  Builder(const BuildOptions& options, const BuildProgress& progress) : m_options(options), m_progress(progress) {}

  Status Run() {
    if (Status s = Plan(); !s.ok()) return s;
    if (Status s = PrepareOutput(); !s.ok()) return s;
    if (Status s = WriteContents(); !s.ok()) return s;
    std::vector<const PageFile*> pages;
    std::vector<std::size_t> volumes;
    std::vector<Folder*> volumeFolders;
    CollectVolumes(m_plan.categories, volumeFolders);
    for (std::size_t volume = 0; volume < volumeFolders.size(); ++volume)
      for (const PageFile& page : volumeFolders[volume]->pages) {
        pages.push_back(&page);
        volumes.push_back(volume);
      }
    // Reading the page files overlaps with indexing them.
    PageReader reader(pages);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      bool readable = reader.Next(m_page);
      if (!readable) return Status::Io(pages[i]->Path() + ": cannot read");
      if (Status s = AddPage(RecordName(volumes[i], pages[i]->fileName), *pages[i]); !s.ok()) return s;
    }
    return Finish();
  }

 private:
  Status Plan() {
    std::error_code ec;
    if (!fs::is_directory(m_options.corpusDir, ec)) return Status::Io(m_options.corpusDir + ": not a folder");
    try {
      const fs::path corpus = m_options.corpusDir;
      for (const std::string& name : SortedEntries(corpus, true)) {
        m_plan.categories.emplace_back();
        if (Status s = PlanFolder(corpus / name, 1, m_plan, m_plan.categories.back()); !s.ok()) return s;
      }
    } catch (const fs::filesystem_error& e) {
      return Status::Io(e.what());
    }
    std::vector<Folder*> volumes;
    CollectVolumes(m_plan.categories, volumes);
    for (std::size_t volume = 0; volume < volumes.size(); ++volume)
      for (PageFile& page : volumes[volume]->pages) {
        page.folder = &volumes[volume]->pathString;
        std::string name = RecordName(volume, page.fileName);
        if (name.size() > format::kMaxNameSize - 1)
          return Status::Limit(page.Path() + ": record name of " + std::to_string(name.size()) +
                               " bytes, above the 259 that a record holds");
        m_plan.longestName = std::max(m_plan.longestName, name.size());
      }
    // Room for the terminator, rounded up to keep records 4-byte aligned.
    m_nameSize =
        static_cast<std::uint32_t>(std::min<std::size_t>((m_plan.longestName + 1 + 3) / 4 * 4, format::kMaxNameSize));
    m_nameSize = std::max<std::uint32_t>(m_nameSize, 16);
    return {};
  }

  Status PrepareOutput() {
    std::error_code ec;
    fs::create_directories(m_options.outDir, ec);
    if (ec) return Status::Io(m_options.outDir + ": cannot create: " + ec.message());

    std::string variants;
    if (!m_options.variantsFile.empty() && !ReadWholeFile(m_options.variantsFile, variants))
      return Status::Io(m_options.variantsFile + ": cannot read the variant table");
    m_variants.Parse(variants);
    if (m_variants.Groups().size() > format::kMaxVariantGroups)
      return Status::Limit(m_options.variantsFile + ": " + std::to_string(m_variants.Groups().size()) +
                           " variant groups, above the 11935 that the index has slots for");
    m_variantSlots = VariantSlotTable(m_variants);
    if (Status s = WriteBytes(JoinPath(m_options.outDir, format::kVariantFileName), variants); !s.ok()) return s;
    if (m_options.renumberedLists)
      if (Status s = m_lists.Open(m_options.outDir); !s.ok()) return s;

    for (int type : {format::kWholeText, format::kAnnotations, format::kMainText}) {
      std::string base =
          JoinPath(m_options.outDir, std::string(format::kBaseName) + std::string(format::IndexSuffix(type)));
      if (Status s = m_writers[type].Open(base + std::string(format::kHeaderSuffix),
                                          base + std::string(format::kPostingsSuffix));
          !s.ok())
        return s;
    }

    m_recordPath = JoinPath(m_options.outDir, std::string(format::kBaseName) + std::string(format::kRecordFileSuffix));
    m_textPath = JoinPath(m_options.outDir, std::string(format::kBaseName) + std::string(format::kTextFileSuffix));
    m_records.reset(OpenForWriting(m_recordPath, m_recordBuffer));
    m_texts.reset(OpenForWriting(m_textPath, m_textBuffer));
    if (!m_records) return WriteError(m_recordPath);
    if (!m_texts) return WriteError(m_textPath);
    unsigned char header[format::kFileListHeaderSize] = {};
    format::StoreU32(header, m_plan.documentCount);
    format::StoreU32(header + 4, m_nameSize);
    if (std::fwrite(header, 1, sizeof header, m_records.get()) != sizeof header) return WriteError(m_recordPath);
    return {};
  }

  Status WriteContents() {
    std::string bytes;
    std::uint32_t nextDoc = 0;
    // Appends a folder's record and those below it; returns the documents covered.
    auto append = [&](auto& self, const Folder& folder) -> void {
      ContentsRecord record;
      record.name = folder.displayName;
      record.level = folder.level;
      record.docID = static_cast<std::int32_t>(nextDoc + 1);
      std::size_t at = bytes.size();
      bytes += EncodeContentsRecord(record);
      std::uint32_t first = nextDoc;
      std::uint16_t firstPage = 0;
      if (folder.isVolume) {
        if (!folder.pages.empty()) firstPage = static_cast<std::uint16_t>(folder.pages.front().number);
        nextDoc += static_cast<std::uint32_t>(folder.pages.size());
      } else {
        for (const Folder& child : folder.children) self(self, child);
      }
      record.docNo = static_cast<std::int32_t>(nextDoc - first);
      if (!folder.isVolume) firstPage = FirstPageOf(folder);
      record.curFileName = firstPage;
      bytes.replace(at, format::kContentsRecordSize, EncodeContentsRecord(record));
    };
    for (const Folder& category : m_plan.categories) append(append, category);
    return WriteBytes(JoinPath(m_options.outDir, format::kContentsFileName), bytes);
  }

  static std::uint16_t FirstPageOf(const Folder& folder) {
    if (folder.isVolume) return folder.pages.empty() ? 0 : static_cast<std::uint16_t>(folder.pages.front().number);
    for (const Folder& child : folder.children) {
      bool hasPages = false;
      CountPages(child, hasPages);
      if (hasPages) return FirstPageOf(child);
    }
    return 0;
  }

  static void CountPages(const Folder& folder, bool& any) {
    if (!folder.pages.empty()) any = true;
    for (const Folder& child : folder.children) CountPages(child, any);
  }

  Status AddPage(const std::string& recordName, const PageFile& page) {
    const std::string where = page.Path();
    if (m_textOffset + m_page.size() > 0xFFFFFFFFull)
      return Status::Limit(where + ": the text file would pass 4 GiB, the largest offset a record holds");
    if (!m_sawText && !m_page.empty()) {
      m_sawText = true;
      if (m_page[0] != '<')
        return Status::Corrupt(where +
                               ": the first non-empty page must begin with \"<\"; readers detect "
                               "the scramble constant from it");
    }
    const std::uint32_t doc = m_doc++;

    // Record and scrambled text.
    std::vector<unsigned char> record(m_nameSize + 8, 0);
    std::memcpy(record.data(), recordName.data(), recordName.size());
    format::StoreU32(record.data() + m_nameSize, static_cast<std::uint32_t>(m_textOffset + m_page.size()));
    format::StoreU32(record.data() + m_nameSize + 4, static_cast<std::uint32_t>(m_page.size()));
    if (std::fwrite(record.data(), 1, record.size(), m_records.get()) != record.size()) return WriteError(m_recordPath);
    const unsigned char key = static_cast<unsigned char>(m_options.scramble);
    for (char& c : m_page) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    if (std::fwrite(m_page.data(), 1, m_page.size(), m_texts.get()) != m_page.size()) return WriteError(m_textPath);
    m_textOffset += m_page.size();
    for (char& c : m_page) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);

    // Postings: every (slot, position) of the page, grouped by slot.
    ExtractIndexedText(m_page, page.number, m_chars);
    m_pageSpans = PageSpansOf(m_chars);
    AppendPageSpans(m_pageSpans, m_spanEntries);
    m_noted.push_back(!m_pageSpans.notes.empty());
    if (m_spanEntries.size() > 0xFFFFFFFFull) return Status::Limit(where + ": the page spans would pass 4 GiB");
    m_spanEnds.push_back(static_cast<std::uint32_t>(m_spanEntries.size()));
    AppendRenumberedNotes(m_pageSpans, m_renumberedScratch, m_renumberedEntries);
    if (m_renumberedEntries.size() > 0xFFFFFFFFull)
      return Status::Limit(where + ": the renumbered annotations would pass 4 GiB");
    m_renumberedEnds.push_back(static_cast<std::uint32_t>(m_renumberedEntries.size()));
    SlotOccurrencesOf(m_chars, m_variantSlots, m_occurrenceKeys, m_occurrences);
    DistinctSlots(m_occurrences, m_pageSlots);
    for (const PostingWriter& writer : m_writers) writer.Prefetch(m_pageSlots);
    for (std::size_t i = 0; i < m_occurrences.size();) {
      const std::size_t j = SplitSlot(m_occurrences, i, m_whole, m_main, m_notes);
      const std::uint32_t slot = m_occurrences[i].slot;
      if (Status s = m_writers[format::kWholeText].AddEntry(slot, doc, m_whole, where); !s.ok()) return s;
      if (!m_main.empty())
        if (Status s = m_writers[format::kMainText].AddEntry(slot, doc, m_main, where); !s.ok()) return s;
      if (!m_notes.empty())
        if (Status s = m_writers[format::kAnnotations].AddEntry(slot, doc, m_notes, where); !s.ok()) return s;
      i = j;
    }
    if (m_options.renumberedLists) m_lists.AddPage(doc, m_occurrences, m_pageSlots, std::move(m_pageSpans), where);
    if (m_progress && (m_doc % 4096 == 0 || m_doc == m_plan.documentCount)) m_progress(m_doc, m_plan.documentCount);
    return {};
  }

  Status Finish() {
    // The renumbered lists are finished on their own thread meanwhile.
    if (m_options.renumberedLists) m_lists.EndPages();
    if (std::fclose(m_records.release()) != 0) return WriteError(m_recordPath);
    if (std::fclose(m_texts.release()) != 0) return WriteError(m_textPath);
    for (PostingWriter& writer : m_writers)
      if (Status s = writer.Finish(); !s.ok()) return s;
    if (m_options.renumberedLists)
      if (Status s = m_lists.Finish(); !s.ok()) return s;
    if (Status s = WriteSpans(); !s.ok()) return s;
    if (m_progress) m_progress(m_doc, m_plan.documentCount);
    return {};
  }

  // The spans file is tied to the page files by their bytes, read back once
  // they are complete. The renumbered lists, written aside as the pages
  // came, follow the page spans; a file that would pass what a section
  // offset reaches goes without them.
  Status WriteSpans() {
    DataFile records, texts;
    if (Status s = records.Open(m_recordPath); !s.ok()) return s;
    if (Status s = texts.Open(m_textPath); !s.ok()) return s;
    std::vector<unsigned char> noted(4 + (m_noted.size() + 7) / 8, 0);
    format::StoreU32(noted.data(), static_cast<std::uint32_t>(m_noted.size()));
    for (std::size_t d = 0; d < m_noted.size(); ++d)
      if (m_noted[d]) noted[4 + d / 8] |= static_cast<unsigned char>(1u << (d % 8));
    const std::vector<unsigned char> renumbered = EncodeRenumberedNotesSection(m_renumberedEnds, m_renumberedEntries);
    std::vector<SpansSectionSize> after = {{format::kSpansSectionNoted, noted.size()},
                                           {format::kSpansSectionRenumberedNotes, renumbered.size()}};
    if (m_options.renumberedLists)
      if (Status s = m_lists.Sections(after); !s.ok()) return s;
    std::vector<unsigned char> head = EncodeSpansFile(records.bytes(), texts.bytes(), m_spanEnds, m_spanEntries, after);
    const bool withLists = !head.empty() && m_options.renumberedLists;
    if (head.empty()) {
      after.resize(2);
      head = EncodeSpansFile(records.bytes(), texts.bytes(), m_spanEnds, m_spanEntries, after);
      if (head.empty()) return Status::Limit(std::string(format::kSpansFileName) + ": the page spans pass 4 GiB");
    }
    if (m_options.renumberedLists && !withLists) m_lists.RemoveFiles();
    const std::string path = JoinPath(m_options.outDir, format::kSpansFileName);
    std::vector<char> buffer;
    std::unique_ptr<std::FILE, FileCloser> out(OpenForWriting(path, buffer));
    if (!out) return WriteError(path);
    bool ok = std::fwrite(head.data(), 1, head.size(), out.get()) == head.size();
    ok = ok && std::fwrite(noted.data(), 1, noted.size(), out.get()) == noted.size();
    ok = ok && std::fwrite(renumbered.data(), 1, renumbered.size(), out.get()) == renumbered.size();
    if (!ok) return WriteError(path);
    if (withLists)
      if (Status s = m_lists.AppendSections(out.get()); !s.ok()) return s;
    if (std::fclose(out.release()) != 0) return WriteError(path);
    return {};
  }

  static Status WriteError(const std::string& path) {
    return Status::Io(path + ": cannot write: " + std::strerror(errno));
  }

  static Status WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return WriteError(path);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok ? Status() : WriteError(path);
  }

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  const BuildOptions& m_options;
  const BuildProgress& m_progress;
  CorpusPlan m_plan;
  std::uint32_t m_nameSize = 0;
  VariantTable m_variants;
  VariantSlotTable m_variantSlots;
  PostingWriter m_writers[3];
  RenumberedListsWriter m_lists;
  std::string m_recordPath, m_textPath;
  std::vector<char> m_recordBuffer, m_textBuffer;  // outlive the streams below
  std::unique_ptr<std::FILE, FileCloser> m_records, m_texts;
  std::uint64_t m_textOffset = 0;
  std::uint32_t m_doc = 0;
  bool m_sawText = false;
  std::string m_page;
  std::vector<IndexedChar> m_chars;
  std::vector<SlotOccurrence> m_occurrences;
  std::vector<std::uint64_t> m_occurrenceKeys;
  std::vector<std::uint32_t> m_whole, m_main, m_notes, m_pageSlots;
  PageSpans m_pageSpans;
  std::vector<bool> m_noted;  // per page: has an annotation
  std::vector<unsigned char> m_spanEntries;
  std::vector<std::uint32_t> m_spanEnds;
  std::vector<unsigned char> m_renumberedEntries;  // section 4
  std::vector<std::uint32_t> m_renumberedEnds;
  std::vector<PositionSpan> m_renumberedScratch;
};

}  // namespace

Status BuildDataSet(const BuildOptions& options, const BuildProgress& progress) {
  if (options.scramble < 0 || options.scramble > 255)
    return Status::Usage("scramble constant " + std::to_string(options.scramble) + " is not a byte");
  // The set is written beside OUT and put in place only when complete: a
  // failed, refused or interrupted build leaves the previous set as it was.
  AtomicOutput output(options.outDir);
  if (Status s = output.Begin(); !s.ok()) return s;
  BuildOptions staged = options;
  staged.outDir = output.StagingFolder();
  {
    Builder builder(staged, progress);
    if (Status s = builder.Run(); !s.ok()) return s;  // ~AtomicOutput discards the staging folder
  }
  return output.Commit();
}

}  // namespace nadr
