/*
 * Walks a data set from the file list outwards and gathers what it finds into one CheckReport,
 * where problems stand for data that reads wrong and notes for the rest. The file list comes first
 * because it fills DocumentBounds and leaves the CFileList open; the indexes, the contents and the
 * spans file are then measured against both. Files on disk, bytes in memory and the renumbered
 * lists inside the spans file all go through CheckIndexSpans, which hands the opened index to
 * PostingsCheck. The renumbered lists are compared with their index entry by entry only when that
 * walk added no problem. A part that cannot be opened is reported and left, and the checks of the
 * other parts still run.
 */
#include "data/checker.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "data/contents.h"
#include "data/datafile.h"
#include "data/filelist.h"
#include "data/format.h"
#include "data/index.h"
#include "data/pagespans.h"
#include "page/indexedtext.h"
#include "page/pagesections.h"
#include "data/variants.h"

namespace nadr {

namespace {

using format::kBlockSize;

// Past this many records with the same fault, the rest are counted.
constexpr std::size_t kNamedRecords = 10;

// What the checker knows of the file list once it has looked at it.
struct DocumentBounds {
  // Held and stated differ when the record file was cut short: documents from held up to stated
  // were once there and are lost, while those from limit() on never existed. The checks treat the
  // two ranges differently, so that one short file does not turn into a fault in each posting
  // list.
  std::uint32_t held = 0;    // records the record file holds
  std::uint32_t stated = 0;  // documents its header states
  bool known = false;        // false: the file list could not be read
  std::uint32_t limit() const { return std::max(held, stated); }
};

// Fills bounds only once the folder has opened. On failure bounds.known stays false, and the later
// checks take that as the sign to skip comparisons with the file list.
void CheckFileList(CFileList& files, const std::string& folder, DocumentBounds& bounds, CheckReport& report) {
  const std::string recordName = CFileList::RecordFileName(), textName = CFileList::TextFileName();
  if (Status s = files.OpenFolder(folder, format::kBaseName, CFileList::Damage::kKeep); !s.ok())
    return report.problems.push_back(s);
  bounds = {files.GetRecordCount(), files.GetDocCount(), true};

  if (Status s = files.CheckRecordCount(); !s.ok()) report.problems.push_back(s);
  // A header that states fewer documents than the file holds is only noted, and limit() then
  // follows the held count. The opposite case, a header that states more, matters to the posting
  // lists and is picked up there through held and stated.
  if (files.GetDocCount() < files.GetRecordCount())
    report.notes.push_back(recordName + ": header states " + std::to_string(files.GetDocCount()) +
                           " documents, the file holds " + std::to_string(files.GetRecordCount()) + " records");
  if (files.StrayBytes())
    report.notes.push_back(recordName + ": " + std::to_string(files.StrayBytes()) +
                           " bytes after the last whole record, which no read uses");

  std::size_t damaged = 0, unterminated = 0;
  bool firstText = true;
  std::string name, text;
  for (std::uint32_t doc = 0; doc < files.GetRecordCount(); ++doc) {
    // CheckRecord has to pass before the name and text are read: a record that fails is counted
    // and skipped, so its text range is not used by ReadText below.
    if (Status s = files.CheckRecord(doc); !s.ok()) {
      if (++damaged <= kNamedRecords) report.problems.push_back(s);
      continue;
    }
    std::uint32_t end, length;
    files.ReadRecord(doc, name, end, length);
    // A name as long as its whole field left no room for a terminator. The count goes up only for
    // such names, because the increment stands behind the length test.
    if (name.size() >= files.NameSize() && ++unterminated <= kNamedRecords)
      report.problems.push_back(
          Status::Corrupt("name has no terminator inside its " + std::to_string(files.NameSize()) + " bytes")
              .InFile(recordName)
              .AtRecord(doc)
              .Advise(kAdviseRebuild));
    // One text is enough to judge the scramble constant, since a single constant serves the whole
    // file list. Empty texts are passed over because they have no first character to look at, and
    // the flag drops before the test, so a wrong constant gives one problem and not one per
    // record.
    if (firstText && length > 0) {
      firstText = false;
      files.ReadText(doc, text);
      if (text[0] != '<')
        report.problems.push_back(Status::Corrupt("text does not unscramble to a page starting with \"<\"")
                                      .InFile(recordName)
                                      .AtRecord(doc)
                                      .Advise("give the scramble constant with --xor, or rebuild the data set"));
    }
  }
  // With 13 damaged records, ten are named in the loop and this line reports the other 3.
  if (damaged > kNamedRecords)
    report.problems.push_back(Status::Corrupt("and " + std::to_string(damaged - kNamedRecords) +
                                              " more records name text outside " + textName)
                                  .InFile(recordName)
                                  .Advise(kAdviseRebuild));
  if (unterminated > kNamedRecords)
    report.problems.push_back(
        Status::Corrupt("and " + std::to_string(unterminated - kNamedRecords) + " more record names have no terminator")
            .InFile(recordName));
  report.notes.push_back(recordName + ": " + std::to_string(files.GetRecordCount()) + " records, scramble constant " +
                         std::to_string(files.Scramble()));
}

// Walks every posting list of one index with CIndex's cursor, exactly as
// the search reads it, and says where each list first goes wrong.
class PostingsCheck {
 public:
  // Keeps references to the index, the bounds and the report, so all three must outlive the check;
  // only the name is its own. Each block starts without an owner.
  PostingsCheck(const CIndex& index, std::string postingsName, const DocumentBounds& bounds, CheckReport& report)
      : m_index(index),
        m_name(std::move(postingsName)),
        m_bounds(bounds),
        m_report(report),
        m_owner(index.BlockCount(), format::kNoBlock) {}

  // Slots are walked in ascending order, so when two lists share a block the lower slot becomes
  // its owner and the higher one is reported. Entries lost with a short record file are summed
  // over all lists and reported once at the end.
  void Run() {
    for (std::uint32_t s = m_index.NextSlotWithPostings(0); s < format::kSlotCount;
         s = m_index.NextSlotWithPostings(s + 1)) {
      ++m_lists;
      Walk(s);
    }
    // An entry counts as lost only when its document lies at or above held and below limit(),
    // which requires stated to be greater than held. The subtraction from stated below therefore
    // cannot wrap.
    if (m_lostEntries > 0)
      m_report.problems.push_back(
          Status::Corrupt(std::to_string(m_lostEntries) + " entries in " + std::to_string(m_lostLists) +
                          " posting lists name documents " + std::to_string(m_bounds.held) + ".." +
                          std::to_string(m_bounds.stated - 1) + ", which follow from the short record file " +
                          CFileList::RecordFileName())
              .InFile(m_name)
              .Advise(kAdviseRebuild));
  }
  std::size_t Lists() const { return m_lists; }
  // Meaningful only after Run, as blocks are claimed during the walk. A list given up at a fault
  // leaves the rest of its chain unclaimed, and those blocks count as unused here.
  std::size_t UnusedBlocks() const {
    return static_cast<std::size_t>(std::count(m_owner.begin(), m_owner.end(), format::kNoBlock));
  }

 private:
  // Follows one list to its last document or its first fault and then returns, so a list adds at
  // most one problem of its own. Nothing after a fault is judged, because the place of each entry
  // depends on the ones read before it.
  void Walk(std::uint32_t slot) {
    m_slot = slot;
    PostingCursor c = m_index.StartCursor(slot);
    if (c.failed)
      return Fault(c, "block " + std::to_string(c.block) + " is past the " + std::to_string(m_index.BlockCount()) +
                          " blocks of the index");
    m_block = format::kNoBlock;
    // Enter compares the cursor's blocksVisited with this value, so the reset makes it claim the
    // first block of the new list instead of comparing with where the previous list ended.
    m_visited = 0;
    if (!Enter(c)) return;
    bool lost = false;
    for (;;) {
      // Reading the next entry overwrites the cursor's document number. The old one is kept for
      // the message about a document listed twice.
      const std::uint32_t previous = c.doc;
      m_index.ReadDocEntry(c);
      // Enter lets a failed cursor through, so that the test after it can name the real cause
      // instead of a block conflict.
      if (!Enter(c)) return;
      if (c.failed) return CursorFailed(c, previous);
      if (c.bytesLeft == 0) return Fault(c, "document " + std::to_string(c.doc) + " has no positions");
      // With 90 records held and 100 stated, document 95 is counted as lost and the walk goes on,
      // while document 100 is a fault that ends it. With unknown bounds neither test is made.
      if (m_bounds.known && c.doc >= m_bounds.held) {
        if (c.doc >= m_bounds.limit())
          return Fault(c, "document " + std::to_string(c.doc) + " is not a record of the file list (" +
                              std::to_string(m_bounds.held) + " records)");
        ++m_lostEntries;
        // The flag makes a list count once among the lost lists, however many of its entries are
        // lost.
        if (!lost) ++m_lostLists;
        lost = true;
      }
      // Both values are taken before any position is read, while bytesLeft still covers the whole
      // entry. An entry of 5 bytes that starts at offset 100 and leaves the cursor at offset 106
      // of the same block gives 106 - 100 - 5, so 1 byte past its end.
      const std::uint32_t length = c.bytesLeft;
      const std::uint64_t start = Stream(c);
      while (c.bytesLeft > 0) {
        m_index.ReadPositionDelta(c);
        // Position data can cross into another block, so the block has to be claimed after each
        // number and not just after each document entry.
        if (!Enter(c)) return;
        if (c.failed) return CursorFailed(c, c.doc);
        if (c.fault == CursorFault::kPositionsOverrun)
          return Fault(c, "document " + std::to_string(c.doc) + ": a position number runs " +
                              std::to_string(Stream(c) - start - length) + " bytes past its " + std::to_string(length) +
                              " bytes of position data");
      }
      // Tested after the positions, so the last document's own position data is checked before the
      // walk ends.
      if (CIndex::AtLastDoc(c)) return;
    }
  }

  // A measure of how far the cursor has read, for lengths across blocks.
  static std::uint64_t Stream(const PostingCursor& c) { return std::uint64_t{c.blocksVisited} * kBlockSize + c.offset; }

  // Claims the cursor's block for this list when it has just moved there
  // (which may be back to the same block number, in a chain that loops).
  bool Enter(const PostingCursor& c) {
    // An unchanged blocksVisited means that the cursor is still in the block claimed last, and
    // there is nothing to do.
    if (c.failed || c.blocksVisited == m_visited) return true;
    m_visited = c.blocksVisited;
    if (c.block < m_owner.size()) {
      // Finds blocks shared between lists as well as loops. In a chain 4, 7, 4 the third step
      // finds block 4 owned by this same slot and reports that the chain continues from block 7.
      if (m_owner[c.block] != format::kNoBlock) {
        Fault(c,
              "block " + std::to_string(c.block) + " already belongs to slot " + std::to_string(m_owner[c.block]) +
                  (m_block == format::kNoBlock ? std::string()
                                               : " (the chain continues from block " + std::to_string(m_block) + ")"));
        return false;
      }
      m_owner[c.block] = m_slot;
    }
    // Updated only after the ownership test, because the message there needs the block the chain
    // came from. It is kNoBlock for a list's first block, and the message then leaves that part
    // out.
    m_block = c.block;
    return true;
  }

  // Turns the cursor's fault code into a message. The previous document is used only for a
  // repeated document; the other cases take their numbers from the cursor and the index.
  void CursorFailed(const PostingCursor& c, std::uint32_t previous) {
    switch (c.fault) {
      case CursorFault::kChainOutside:
        return Fault(c, "block " + std::to_string(m_index.NextBlock(c.block)) + " is past the " +
                            std::to_string(m_index.BlockCount()) +
                            " blocks of the index (the chain continues from block " + std::to_string(c.block) + ")");
      case CursorFault::kChainLoops:
        return Fault(c, "the chain visits more blocks than the index has");
      case CursorFault::kDocRepeated:
        return Fault(c, "document " + std::to_string(previous) + " listed twice");
      case CursorFault::kDocPastLast:
        return Fault(c, "document " + std::to_string(c.doc) + " passes lastDoc " + std::to_string(c.lastDoc));
      default:
        return Fault(c, "the list reads wrong");
    }
  }

  // Relies on m_slot, which Walk sets first. The block number is widened to 64 bits before the
  // multiplication, so the file offset does not wrap for a large postings file.
  void Fault(const PostingCursor& c, const std::string& what) {
    m_report.problems.push_back(Status::Corrupt("slot " + std::to_string(m_slot) + ", block " +
                                                std::to_string(c.block) + " byte " + std::to_string(c.offset) + ": " +
                                                what)
                                    .InFile(m_name)
                                    .AtOffset(static_cast<std::int64_t>(std::uint64_t{c.block} * kBlockSize + c.offset))
                                    .Advise(kAdviseRebuild));
  }

  const CIndex& m_index;
  std::string m_name;
  const DocumentBounds& m_bounds;
  CheckReport& m_report;
  std::vector<std::uint32_t> m_owner;  // the slot whose list fills each block
  std::uint32_t m_slot = 0;
  std::uint32_t m_block = format::kNoBlock;
  // The value of the cursor's blocksVisited at the last claim, not a block number.
  std::uint32_t m_visited = 0;
  std::size_t m_lists = 0;
  std::size_t m_lostEntries = 0, m_lostLists = 0;
};

// The names serve the messages only; the data comes from the two spans. If the index does not
// open, its lists are not walked and no summary note is written.
void CheckIndexSpans(std::span<const unsigned char> header, std::span<const unsigned char> postings,
                     const std::string& headerName, const std::string& postingsName, const DocumentBounds& bounds,
                     CheckReport& report) {
  CIndex index;
  if (Status s = index.OpenIndexBytes(header, postings, headerName, postingsName); !s.ok())
    return report.problems.push_back(s);
  // Spare bytes behind the header tables or the last block are notes, because they do not change
  // what a search reads.
  if (index.HeaderSlack())
    report.notes.push_back(headerName + ": " + std::to_string(index.HeaderSlack()) +
                           " bytes after the block chain table, which no read uses");
  if (index.PostingsSlack())
    report.notes.push_back(postingsName + ": " + std::to_string(index.PostingsSlack()) +
                           " bytes after the last of its " + std::to_string(index.BlockCount()) +
                           " blocks, which no read uses");
  PostingsCheck check(index, postingsName, bounds, report);
  check.Run();
  const std::size_t unused = check.UnusedBlocks();
  report.notes.push_back(headerName + ": " + std::to_string(check.Lists()) + " posting lists in " +
                         std::to_string(index.BlockCount()) + " blocks" +
                         (unused ? ", " + std::to_string(unused) + " blocks unused" : std::string()));
}

// The spans passed on view the data of the two DataFile objects, which therefore have to live
// until CheckIndexSpans returns. A header that fails to open ends the check before the postings
// file is tried.
void CheckIndex(const std::string& folder, int type, const DocumentBounds& bounds, CheckReport& report) {
  DataFile header, postings;
  if (Status s = header.Open(JoinPath(folder, CIndex::HeaderFileName(type))); !s.ok())
    return report.problems.push_back(s);
  if (Status s = postings.Open(JoinPath(folder, CIndex::PostingsFileName(type))); !s.ok())
    return report.problems.push_back(s);
  CheckIndexSpans(header.bytes(), postings.bytes(), CIndex::HeaderFileName(type), CIndex::PostingsFileName(type),
                  bounds, report);
}

void CheckContents(const std::string& folder, const CFileList& files, const DocumentBounds& bounds,
                   CheckReport& report) {
  ContentsTable table;
  if (Status s = LoadContentsFile(folder, table); !s.ok()) return report.problems.push_back(s);
  for (const ContentsProblem& p : table.problems) report.problems.push_back(p.status);
  if (bounds.known) {
    // Coverage is measured against limit() and not against held, so documents lost with a short
    // record file are not reported a second time as contents that point nowhere.
    for (Status& s : CheckContentsCoverage(table, bounds.limit())) report.problems.push_back(std::move(s));
    // Document docID - 1 + k of a volume (a record with no records below
    // it) carries page curFileName + k. Documents lost with a short record
    // file are left to the problem reported for it.
    for (int slot = 1; slot < table.m_nNodeCount(); ++slot) {
      const ContentsNodeTag* n = table.NodeAt(slot);
      // Only volumes whose whole document range fits are compared. With a limit of 3, docID 1 and
      // docNo 3 cover documents 0 to 2 and pass, as 1 - 1 + 3 is 3; docID 2 with the same docNo
      // gives 4 and is skipped. The sum is made in 64 bits so that damaged values cannot overflow
      // it.
      if (!n || !n->children.empty() || n->docID < 1 || n->docNo < 0 ||
          std::int64_t{n->docID} - 1 + n->docNo > std::int64_t{bounds.limit()})
        continue;
      std::string recordName;
      std::uint32_t end, length;
      // A volume with docID 5, docNo 3 and curFileName 1 expects documents 4, 5 and 6 to carry
      // pages 1, 2 and 3.
      for (std::int32_t k = 0; k < n->docNo; ++k) {
        const std::uint32_t doc = static_cast<std::uint32_t>(n->docID - 1 + k);
        if (!files.ReadRecord(doc, recordName, end, length)) break;
        NamedPageNumber page = CFileList::PageNumber(recordName);
        // The loop stops at the first page that does not match, since one missing or extra page
        // shifts all that follow. A volume thus adds at most one problem here.
        if (!page.hasPage || page.value != n->curFileName + k) {
          report.problems.push_back(Status::Corrupt("document " + std::to_string(doc) + " (\"" + recordName +
                                                    "\") should carry page " + std::to_string(n->curFileName + k))
                                        .InFile(std::string(format::kContentsFileName))
                                        .AtRecord(slot)
                                        .Advise(kAdviseRebuild));
          break;
        }
      }
    }
  }
  // The count leaves out slot 0, as the loop above does.
  report.notes.push_back(std::string(format::kContentsFileName) + ": " + std::to_string(table.m_nNodeCount() - 1) +
                         " contents records");
}

// The positions of the entry a cursor stands before; false at the list's
// end or on a damaged list (which the list's own check reports).
bool ReadEntry(const CIndex& index, PostingCursor& c, std::vector<std::uint32_t>& positions) {
  positions.clear();
  // The last-document test applies only to a cursor that has started; before the first entry is
  // read there is no current document to compare.
  if (c.failed || (c.started && CIndex::AtLastDoc(c))) return false;
  index.ReadDocEntry(c);
  if (c.failed) return false;
  // Positions are stored as differences and summed here: 3, 4, 2 become 3, 7, 9.
  std::uint32_t pos = 0;
  while (c.bytesLeft > 0) positions.push_back(pos += index.ReadPositionDelta(c));
  return !c.failed;
}

// Compares the renumbered lists of index `type` in the spans file with
// what the index's own lists and the pages' spans give (format.h), entry
// by entry.
class RenumberedListsCheck {
 public:
  RenumberedListsCheck(const CIndex& index, const CIndex& lists, const CPageSpans& spans, std::string name,
                       CheckReport& report)
      : m_index(index), m_lists(lists), m_spans(spans), m_name(std::move(name)), m_report(report) {}

  // Looks at each slot in both indexes, because a list may be missing on either side. A list that
  // only the spans file has is wrong at once, and its message gives page 0 because no page was
  // compared.
  void Run() {
    for (std::uint32_t slot = 0; slot < format::kSlotCount; ++slot) {
      const bool has = m_index.HasList(slot), renumbered = m_lists.HasList(slot);
      if (has)
        CompareSlot(slot, renumbered);
      else if (renumbered)
        Wrong(slot, 0, "a list the index does not have");
    }
    if (m_wrong > kNamedRecords)
      m_report.problems.push_back(Status::Corrupt(std::to_string(m_wrong - kNamedRecords) + " more lists like these")
                                      .InFile(m_name)
                                      .Advise(kAdviseRebuild));
  }

 private:
  // Walks both lists side by side, led by the index's own. If the index lists pages 3, 5 and 8 and
  // page 5 renumbers to no positions, the renumbered list must hold exactly 3 and 8. The first
  // difference ends the slot.
  void CompareSlot(std::uint32_t slot, bool renumbered) {
    PostingCursor own = m_index.StartCursor(slot);
    PostingCursor got;
    if (renumbered) got = m_lists.StartCursor(slot);
    // Without a renumbered list the cursor is left unstarted and is never read. That is accepted
    // as long as none of the index's pages keeps a position after renumbering.
    bool gotMore = renumbered && ReadEntry(m_lists, got, m_got);
    while (ReadEntry(m_index, own, m_own)) {
      // The buffer is shared by all pages, so it is emptied when ReadSkips returns false;
      // otherwise the skips of an earlier page could be applied to this one.
      if (!m_spans.ReadSkips(own.doc, ListsLeaveOutNotes(m_index.Type()), true, m_skips)) m_skips.clear();
      RenumberPositions(m_own, m_skips, m_want);
      // Such a page is not expected in the renumbered list, so the other cursor stays where it is.
      if (m_want.empty()) continue;
      if (!gotMore || got.doc != own.doc) return Wrong(slot, own.doc, "page missing");
      if (m_got != m_want) return Wrong(slot, own.doc, "positions differ");
      // Moves on only after a full match, which keeps the two cursors on the same page.
      gotMore = ReadEntry(m_lists, got, m_got);
    }
    // The index's list is used up here, so an entry still waiting has no counterpart.
    if (gotMore) Wrong(slot, got.doc, "a page the index does not list");
  }

  // Called at most once per slot, so m_wrong counts lists and not pages. Lists after the tenth are
  // only counted, and Run reports their number.
  void Wrong(std::uint32_t slot, std::uint32_t doc, const std::string& what) {
    if (++m_wrong <= kNamedRecords)
      m_report.problems.push_back(Status::Corrupt("renumbered list of slot " + std::to_string(slot) + ", page " +
                                                  std::to_string(doc) + ": " + what)
                                      .InFile(m_name)
                                      .Advise(kAdviseRebuild));
  }

  const CIndex& m_index;
  const CIndex& m_lists;
  const CPageSpans& m_spans;
  const std::string m_name;
  CheckReport& m_report;
  std::size_t m_wrong = 0;
  // Buffers kept between entries and slots to reuse their memory; their contents mean nothing from
  // one comparison to the next.
  std::vector<std::uint32_t> m_own, m_got, m_want;
  std::vector<PositionSpan> m_skips;
};

// The renumbered lists of index `type`: readable as an index, and holding
// what the index's own lists give.
void CheckListsOfIndex(const std::string& folder, const CPageSpans& spans, int type, const DocumentBounds& bounds,
                       CheckReport& report) {
  std::span<const unsigned char> header, postings;
  if (!spans.Lists(type, header, postings)) return;
  const std::string what =
      std::string(format::kSpansFileName) + " (renumbered lists of " + CIndex::HeaderFileName(type) + ")";
  // Remembering the count shows whether the walk found damage. If it did, the comparison is
  // skipped, since it would report the same damage again as differing positions.
  const std::size_t problems = report.problems.size();
  CheckIndexSpans(header, postings, what, what, bounds, report);
  if (report.problems.size() != problems) return;
  auto index = std::make_unique<CIndex>();
  auto lists = std::make_unique<CIndex>();
  if (!index->OpenFolder(folder, format::kBaseName, type).ok()) return;  // reported with the index
  if (!lists->OpenIndexBytes(header, postings, what, what).ok()) return;
  RenumberedListsCheck check(*index, *lists, spans, std::string(format::kSpansFileName), report);
  check.Run();
}

// The spans file, when there is one: tied to these page files, readable
// for every page, and holding what each page's text gives.
void CheckSpans(const std::string& folder, const CFileList& files, const DocumentBounds& bounds, CheckReport& report) {
  const std::string name(format::kSpansFileName);
  // Both the tie to the page files and the walk over the pages need a file list that could be
  // read.
  if (!bounds.known) return;
  // A spans file made for other page files is not used by the readers:
  // nothing reads wrong, so it is a note, not a problem.
  // The header ties the file to the page files through their sizes and
  // their ends only; the walk over every page below covers the rest.
  DataFile file;
  // A file that does not open is passed over without a word here; the CPageSpans calls below tell
  // a damaged file from an absent one.
  if (file.Open(JoinPath(folder, name)).ok())
    if (std::string stale = StaleSpansReason(file.bytes(), files.RecordBytes(), files.TextBytes()); !stale.empty())
      return report.notes.push_back(name + ": " + stale +
                                    ", not used; rebuild to read phrases through annotations and punctuation");
  CPageSpans spans;
  if (Status s = spans.Open(folder, files); !s.ok()) return report.problems.push_back(s);
  if (!spans.Has())
    return report.notes.push_back(name +
                                  ": absent; phrases stop at annotations and at punctuation that takes a "
                                  "position (rebuild with nadr-cli build to read through them)");
  if (spans.DocCount() != files.GetRecordCount())
    report.problems.push_back(Status::Corrupt("spans of " + std::to_string(spans.DocCount()) +
                                              " pages, the file list holds " + std::to_string(files.GetRecordCount()))
                                  .InFile(name)
                                  .Advise(kAdviseRebuild));
  std::size_t wrong = 0;
  std::string page;
  std::vector<HTMLNode> sections;
  std::vector<FilterItem> runs;
  std::vector<IndexedChar> chars;
  PageSpans stored;
  std::vector<PositionSpan> expectedNotes, storedNotes;
  // A difference in page counts has just been reported, so the walk covers only the pages that
  // both sides have.
  const std::uint32_t pages = std::min(spans.DocCount(), files.GetRecordCount());
  for (std::uint32_t doc = 0; doc < pages; ++doc) {
    int parity = 0;
    if (!files.ReadPage(doc, page, parity)) continue;  // reported with the file list
    // The vectors are reused from page to page and must be emptied, or characters of one page
    // would be counted into the next.
    sections.clear();
    runs.clear();
    chars.clear();
    SplitSearchedSection(page, parity, sections, runs);
    ExtractIndexedRuns(runs, chars);
    const bool readable = spans.ReadPage(doc, stored);
    // The order matters: the stored spans are compared only when the entry could be read. The
    // other side of the comparison is worked out afresh from the page text through the same
    // section and run steps.
    const char* problem = !readable                         ? "the entry runs past its end or is damaged"
                          : !(stored == PageSpansOf(chars)) ? "the spans differ from what the page's text gives"
                                                            : nullptr;
    // The expected annotations are derived from the stored spans, so they prove something only
    // once those spans have matched the page's text.
    if (!problem) {
      // The renumbered annotations (section 4) are read where the file has
      // them; they must be what the page's spans give.
      RenumberedNotes(stored, expectedNotes);
      spans.ReadRenumberedNotes(doc, storedNotes);
      if (storedNotes == expectedNotes) continue;
      problem = "the renumbered annotations differ from what the page's spans give";
    }
    if (++wrong <= kNamedRecords)
      report.problems.push_back(Status::Corrupt(problem).InFile(name).AtRecord(doc).Advise(kAdviseRebuild));
  }
  if (wrong > kNamedRecords)
    report.problems.push_back(Status::Corrupt(std::to_string(wrong - kNamedRecords) + " more pages like these")
                                  .InFile(name)
                                  .Advise(kAdviseRebuild));
  report.notes.push_back(name + ": annotations and punctuation of " + std::to_string(spans.DocCount()) + " pages");
  for (int type : {format::kWholeText, format::kMainText, format::kAnnotations})
    CheckListsOfIndex(folder, spans, type, bounds, report);
}

}  // namespace

CheckReport CheckIndexBytes(std::span<const unsigned char> header, std::span<const unsigned char> postings, int type,
                            std::uint32_t records, std::uint32_t documents) {
  CheckReport report;
  // Bounds count as unknown only when both numbers are 0xFFFFFFFF; a single one at that value
  // still leaves the checks on.
  DocumentBounds bounds{records, documents, records != 0xFFFFFFFFu || documents != 0xFFFFFFFFu};
  CheckIndexSpans(header, postings, CIndex::HeaderFileName(type), CIndex::PostingsFileName(type), bounds, report);
  return report;
}

// The override has to be set before CheckFileList, which opens the files and reads the first text
// with it.
CheckReport CheckDataSet(const std::string& folder, int scrambleOverride) {
  CheckReport report;
  CFileList files;
  files.SetScrambleOverride(scrambleOverride);
  DocumentBounds bounds;
  CheckFileList(files, folder, bounds, report);
  if (!bounds.known) report.notes.push_back("posting lists not checked against the file list, which could not be read");
  // The indexes are walked even when the file list failed: chains, blocks and position data can be
  // judged without it.
  for (int type : {format::kWholeText, format::kMainText, format::kAnnotations})
    CheckIndex(folder, type, bounds, report);
  CheckContents(folder, files, bounds, report);
  CheckSpans(folder, files, bounds, report);

  VariantTable variants;
  // A variant table that does not load is a note and not a problem, and the lines after it then
  // report on whatever groups the table holds.
  if (Status s = variants.LoadVariantTable(folder); !s.ok()) report.notes.push_back(s.message());
  if (variants.Groups().size() > format::kMaxVariantGroups)
    report.problems.push_back(Status::Corrupt(std::to_string(variants.Groups().size()) +
                                              " groups; those from 11935 on have no slot in the index")
                                  .InFile(std::string(format::kVariantFileName)));
  report.notes.push_back(std::string(format::kVariantFileName) + ": " + std::to_string(variants.Groups().size()) +
                         " variant groups");
  // The report is about one folder: its files go by their own names.
  const std::string prefix = JoinPath(folder, "");
  // Only names that begin with the folder's path are shortened. Problems that were given a bare
  // file name do not match the prefix and stay as they are.
  for (Status& p : report.problems)
    if (p.file().starts_with(prefix)) p = std::move(p).InFile(p.file().substr(prefix.size()));
  return report;
}

}  // namespace nadr
