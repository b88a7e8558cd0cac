// The corpus file list: the record file "Index-fl.h" (one record per
// document) and the scrambled text file "Index-fl.cnt" (format.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/datafile.h"
#include "data/error.h"
#include "data/format.h"

namespace nadr {

struct NamedPageNumber {
  bool hasPage = false;
  int value = 0;
};

class CFileList {
 public:
  // Opens folder/baseName-fl.h and -fl.cnt, at a cost that does not grow
  // with the data set: the header, the name size and the file sizes are
  // checked, and a record file holding fewer records than its header
  // states is refused. Each record's text range is checked where the record
  // is read: a damaged record fails its reads and CheckRecord names it.
  // False (and LastError()) when either file is missing or damaged.
  bool Open(const std::string& folder, std::string_view baseName = format::kBaseName);
  // How much damage an open accepts. The readers refuse a list cut short;
  // the checker keeps it open to look at everything else.
  enum class Damage { kRefuse, kKeep };
  // The same as Open, returning the error value.
  Status OpenFolder(const std::string& folder, std::string_view baseName = format::kBaseName,
                    Damage damage = Damage::kRefuse);
  // Parses a record file and a text file held in memory; the bytes must
  // outlive the open. `recordName` and `textName` name them in errors.
  Status OpenBytes(std::span<const unsigned char> records, std::span<const unsigned char> texts,
                   Damage damage = Damage::kRefuse, std::string recordName = RecordFileName(),
                   std::string textName = TextFileName());
  void Close();
  bool IsOpen() const { return m_Opened; }

  // The stated document count of the header; never used as a bound.
  std::uint32_t GetDocCount() const { return m_DocCount; }
  // The number of records the record file really holds.
  std::uint32_t GetRecordCount() const { return m_RecordCount; }
  std::uint32_t NameSize() const { return m_NameSize; }
  // Bytes after the last whole record (a partial record), which no read uses.
  std::size_t StrayBytes() const { return m_StrayBytes; }
  // Whether record `doc`'s text range lies inside the text file, and if not,
  // where it points.
  Status CheckRecord(std::uint32_t doc) const;
  // Not ok when the file holds fewer records than its header states: the
  // file was cut short and documents are lost.
  Status CheckRecordCount() const;
  // The record file's name as errors give it.
  const std::string& RecordName() const { return m_RecordName; }

  // Reads of one record. False when the list is closed or `doc` is not a
  // record of the file; GetTextLength, ReadText and ReadPage also when the
  // record's text range leaves the text file, and then CheckRecord(doc)
  // gives the message that names the record. ReadRecord gives the fields
  // as stored, unchecked.
  bool ReadRecord(std::uint32_t doc, std::string& name, std::uint32_t& textEnd, std::uint32_t& textLength) const;
  bool GetTextLength(std::uint32_t doc, std::uint32_t& length) const;
  // Writes exactly the record's text, unscrambled.
  bool ReadText(std::uint32_t doc, std::string& buffer) const;
  // Lets go of the text file's pages inside bytes [begin, end) (DataFile::
  // Release): for tools that stream through many pages. Nothing for a list
  // opened from bytes in memory.
  void ReleaseTexts(std::uint64_t begin, std::uint64_t end) const;
  // The record's page and which of its cells is searched: the parity of
  // the page number its name carries (0 when it carries none). False as
  // ReadText.
  bool ReadPage(std::uint32_t doc, std::string& page, int& cellParity) const;

  // The first document at or after `startDoc` whose name carries `page`.
  // When none does, `doc` is the last record examined (startDoc - 1 when
  // startDoc is past the end).
  bool FindPage(std::int64_t startDoc, int page, std::int64_t& doc) const;

  // The page number a record name carries: the digits before the last "."
  // of the part after the last backslash ("v1\0123.htm" carries 123).
  static NamedPageNumber PageNumber(std::string_view name);

  // The one-byte scramble constant. By default it is detected at Open from
  // the first non-empty text, whose page starts with "<".
  void SetScrambleOverride(int value) { m_nScrambleOverride = value; }
  unsigned char Scramble() const { return m_nScramble; }

  static std::string RecordFileName() {
    return std::string(format::kBaseName) + std::string(format::kRecordFileSuffix);
  }
  static std::string TextFileName() { return std::string(format::kBaseName) + std::string(format::kTextFileSuffix); }

  const Status& LastError() const { return m_LastError; }
  // The record and text bytes as opened (empty while closed).
  std::span<const unsigned char> RecordBytes() const { return m_Records; }
  std::span<const unsigned char> TextBytes() const { return m_Texts; }

 private:
  std::string_view NameAt(std::uint32_t doc) const;
  const unsigned char* RecordAt(std::uint32_t doc) const;
  bool TextInside(std::uint32_t doc) const;
  Status Fail(Status status);

  DataFile m_RecordFile;
  DataFile m_TextFile;
  std::span<const unsigned char> m_Records;
  std::span<const unsigned char> m_Texts;
  std::string m_RecordName = RecordFileName();
  std::string m_TextName = TextFileName();
  bool m_Opened = false;
  std::uint32_t m_DocCount = 0;
  std::uint32_t m_NameSize = format::kDefaultNameSize;
  std::uint32_t m_RecordCount = 0;
  std::size_t m_StrayBytes = 0;
  std::array<unsigned char, format::kFileListHeaderBlock> m_HeaderBlock{};
  int m_nScrambleOverride = -1;
  unsigned char m_nScramble = 0;
  Status m_LastError;
};

}  // namespace nadr
