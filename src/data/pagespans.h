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

// The whole file for pages whose entries end at `entryEnds` in `entries`,
// tied to the record file `records` and the text file `texts`.
std::vector<unsigned char> EncodeSpansFile(std::span<const unsigned char> records, std::span<const unsigned char> texts,
                                           std::span<const std::uint32_t> entryEnds,
                                           std::span<const unsigned char> entries);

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

 private:
  std::span<const unsigned char> Entry(std::uint32_t doc) const;

  DataFile m_File;
  std::span<const unsigned char> m_Ends;  // u32 per page
  std::span<const unsigned char> m_Entries;
  std::uint32_t m_nDocs = 0;
  bool m_bHas = false;
};

}  // namespace nadr
