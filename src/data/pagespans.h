// The page spans file (format.h: "Index-spans.x"): for every page, the
// positions that a phrase reads through, its annotations and the
// punctuation that took a position. Our builder writes it; a data set
// without it, or with one made for other files, searches without it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/error.h"
#include "data/format.h"
#include "page/indexedtext.h"

namespace nadr {

class CFileList;

// Positions [begin, end).
struct PositionSpan {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool operator==(const PositionSpan&) const = default;
};

struct PageSpans {
  std::vector<PositionSpan> notes;         // runs of annotation positions, ascending
  std::vector<std::uint32_t> punctuation;  // ascending
  bool operator==(const PageSpans&) const = default;
};

// What a page's indexed characters give: the builder's spans of that page.
PageSpans PageSpansOf(const std::vector<IndexedChar>& chars);

// The positions a page reads through: its annotations when `notes`, its
// punctuation when `punctuation`, as ascending disjoint spans in `out`.
void SkipsOf(const PageSpans& page, bool notes, bool punctuation, std::vector<PositionSpan>& out);

// Appends the entry of one page (format.h) to `entries`.
void AppendPageSpans(const PageSpans& spans, std::vector<unsigned char>& entries);

// Whether the renumbered lists of index `type` (format::IndexType) leave
// out the annotations as well as the punctuation.
inline bool ListsLeaveOutNotes(int type) { return type == format::kMainText; }

// The positions of one entry (ascending) as a phrase counts them: those
// inside `skips` left out, every other lowered by the skipped positions
// before it. The renumbered lists hold exactly these.
void RenumberPositions(std::span<const std::uint32_t> positions, std::span<const PositionSpan> skips,
                       std::vector<std::uint32_t>& out);

// The page position of a renumbered position: RenumberPositions undone.
std::uint32_t PositionBeforeRenumbering(std::uint32_t renumbered, std::span<const PositionSpan> skips);

// A page's annotations in the positions of the whole text's renumbered
// lists (its punctuation left out), ascending; annotations that were
// nothing but punctuation are gone.
void RenumberedNotes(const PageSpans& page, std::vector<PositionSpan>& out);

// Appends page `page`'s entry of the renumbered annotations (format.h,
// section 4): RenumberedNotes of it (`scratch` is a buffer for them).
void AppendRenumberedNotes(const PageSpans& page, std::vector<PositionSpan>& scratch,
                           std::vector<unsigned char>& entries);
// Section 4 for pages whose entries end at `entryEnds` in `entries`.
std::vector<unsigned char> EncodeRenumberedNotesSection(std::span<const std::uint32_t> entryEnds,
                                                        std::span<const unsigned char> entries);

// A section that the caller writes after the bytes EncodeSpansFile gives.
struct SpansSectionSize {
  std::uint32_t id = 0;
  std::uint64_t size = 0;
};

// The file for pages whose entries end at `entryEnds` in `entries`, tied
// to the record file `records` and the text file `texts`: its header, its
// section table and the page spans, then room for the sections `after`,
// which the caller writes in their order right after these bytes. Empty
// when the file would pass the 4 GiB that a section offset reaches.
std::vector<unsigned char> EncodeSpansFile(std::span<const unsigned char> records, std::span<const unsigned char> texts,
                                           std::span<const std::uint32_t> entryEnds,
                                           std::span<const unsigned char> entries,
                                           std::span<const SpansSectionSize> after = {});

// The tie checksum of a record file and a text file (format.h): it reads
// at most 16 KiB whatever their size.
std::uint64_t SpansTieChecksum(std::span<const unsigned char> records, std::span<const unsigned char> texts);

// Why the spans file `bytes` is not used for these page files although it
// is a spans file: made by another version, or for other page files. Empty
// when it is tied to them, or when it is no spans file at all (its header
// cut short or without the magic; CPageSpans::OpenBytes says so).
std::string StaleSpansReason(std::span<const unsigned char> bytes, std::span<const unsigned char> records,
                             std::span<const unsigned char> texts);

class CPageSpans {
 public:
  // Opens the spans file of the data set in `folder` for the file list
  // `files` (open). No file: ok and !Has(). A file that cannot be read, is
  // damaged, stale (StaleSpansReason) or of another version: its Status,
  // and !Has(). The cost does not grow with the data set: the page table
  // and the entries are checked where a page is read.
  Status Open(const std::string& folder, const CFileList& files);
  // The same for bytes held in memory (which must outlive the object).
  Status OpenBytes(std::span<const unsigned char> bytes, std::span<const unsigned char> records,
                   std::span<const unsigned char> texts, std::string name = "Index-spans.x");
  void Close();
  bool Has() const { return m_bHas; }
  std::uint32_t DocCount() const { return m_nDocs; }

  // The spans of page `doc`; false (and `out` empty) when it has no entry
  // or the entry is damaged.
  bool ReadPage(std::uint32_t doc, PageSpans& out) const;
  // The positions page `doc` reads through: its annotations when `notes`,
  // its punctuation when `punctuation`, as ascending disjoint spans. False
  // (and `out` empty) as ReadPage.
  bool ReadSkips(std::uint32_t doc, bool notes, bool punctuation, std::vector<PositionSpan>& out) const;

  // Page `doc`'s annotations as RenumberedNotes gives them: from section 4
  // when the file has it, else from the page's entry without keeping its
  // punctuation; empty when the entry is damaged.
  void ReadRenumberedNotes(std::uint32_t doc, std::vector<PositionSpan>& out) const;
  // Asks the processor to fetch where page `doc`'s entry of section 4
  // lies, ahead of ReadRenumberedNotes.
  void PrefetchRenumberedNotes(std::uint32_t doc) const {
    if (doc < m_nDocs && !m_RenumberedEnds.empty()) __builtin_prefetch(m_RenumberedEnds.data() + 4 * std::size_t{doc});
  }
  // The renumbered lists of index `type` (format.h, section 2): the bytes
  // of their header and of their postings; false when the file has none.
  bool Lists(int type, std::span<const unsigned char>& header, std::span<const unsigned char>& postings) const;
  // Whether page `doc` may have an annotation: false only when section 3
  // says it has none. Inline: a phrase of the whole text asks it for
  // every document its lists share.
  bool MayHaveNotes(std::uint32_t doc) const {
    if (m_Noted.empty() || doc >= m_nDocs) return true;
    return (m_Noted[doc / 8] >> (doc % 8) & 1) != 0;
  }

 private:
  std::span<const unsigned char> Entry(std::uint32_t doc) const;
  // Page `doc`'s entry in a section of u32 entry ends and entries.
  std::span<const unsigned char> EntryOf(std::span<const unsigned char> ends, std::span<const unsigned char> entries,
                                         std::uint32_t doc) const;
  std::string ReadSection(std::uint32_t id, std::span<const unsigned char> body);

  DataFile m_File;
  std::span<const unsigned char> m_Ends;  // u32 per page
  std::span<const unsigned char> m_Entries;
  std::span<const unsigned char> m_ListHeaders[3], m_ListPostings[3];
  std::span<const unsigned char> m_Noted;                                // a bit per page
  std::span<const unsigned char> m_RenumberedEnds, m_RenumberedEntries;  // section 4, when there
  std::uint32_t m_nRenumberedDocs = 0;
  std::uint32_t m_nDocs = 0;
  bool m_bHas = false;
};

}  // namespace nadr
