/*
 * Serves page names, text ranges and unscrambled page text by record number from a record file and
 * a text file. OpenFolder opens the two files and hands their bytes to OpenBytes, which parses the
 * header and sets the state the reads share: two byte spans, the name size, the record count and
 * the scramble byte. A read goes from the record number through RecordAt to the record's bytes,
 * and must pass TextInside before it touches text. RecordAt, TextInside and NameAt check no record
 * number, so callers compare it with m_RecordCount first.
 */
#include "data/filelist.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "page/pagesections.h"

namespace nadr {

using format::LoadU32;

// Close leaves m_LastError alone, so LastError() still gives the reason after a failed open has
// closed the list.
Status CFileList::Fail(Status status) {
  Close();
  m_LastError = status;
  return status;
}

bool CFileList::Open(const std::string& folder, std::string_view baseName) { return OpenFolder(folder, baseName).ok(); }

Status CFileList::OpenFolder(const std::string& folder, std::string_view baseName, Damage damage) {
  Close();
  std::string base(baseName);
  if (Status s = m_RecordFile.Open(JoinPath(folder, base + std::string(format::kRecordFileSuffix))); !s.ok())
    return Fail(std::move(s));
  if (Status s = m_TextFile.Open(JoinPath(folder, base + std::string(format::kTextFileSuffix))); !s.ok())
    return Fail(std::move(s));
  // OpenBytes starts with Close, which would close the member files while their bytes are being
  // parsed, so locals hold them meanwhile. The spans it stores point into those bytes, so this
  // relies on a move leaving them where they are.
  DataFile records = std::move(m_RecordFile), texts = std::move(m_TextFile);
  Status s = OpenBytes(records.bytes(), texts.bytes(), damage, records.path(), texts.path());
  // OpenBytes closed the list first; the mapped files now stay with it.
  m_RecordFile = std::move(records);
  m_TextFile = std::move(texts);
  // After a failed parse the move back has left open files in a closed list. This second Close
  // lets go of them, and the stored error survives it.
  if (!s.ok()) Close();
  return s;
}

Status CFileList::OpenBytes(std::span<const unsigned char> bytes, std::span<const unsigned char> texts, Damage damage,
                            std::string recordName, std::string textName) {
  Close();
  m_LastError = {};
  m_RecordName = std::move(recordName);
  m_TextName = std::move(textName);
  // The 268 bytes cover the two numbers at 0 and 4 and the 260-byte block copied from offset 8, so
  // those reads need no checks of their own.
  if (bytes.size() < format::kFileListHeaderSize)
    return Fail(Status::Corrupt(std::to_string(bytes.size()) + " bytes, shorter than the 268-byte header")
                    .InFile(m_RecordName)
                    .Advise(kAdviseRebuild));
  std::uint32_t nameSize = LoadU32(bytes.data() + 4);
  if (nameSize > format::kMaxNameSize)
    return Fail(Status::Corrupt("name size " + std::to_string(nameSize) + " is above 260")
                    .InFile(m_RecordName)
                    .AtOffset(4)
                    .Advise(kAdviseRebuild));
  m_Records = bytes;
  m_Texts = texts;
  m_DocCount = LoadU32(bytes.data());
  m_NameSize = nameSize;
  std::memcpy(m_HeaderBlock.data(), bytes.data() + 8, m_HeaderBlock.size());
  // The stride is at least 8 even for name size 0, so the divisions below never divide by zero.
  // With name size 100, a file of 1000 bytes has a body of 732: 6 records of 108 bytes and 84
  // stray bytes.
  const std::size_t stride = std::size_t{nameSize} + 8;
  const std::size_t body = bytes.size() - format::kFileListHeaderSize;
  m_RecordCount = static_cast<std::uint32_t>(std::min<std::size_t>(body / stride, 0xFFFFFFFFu));
  m_StrayBytes = body % stride;

  // A record file cut short still opens cleanly at a record boundary or
  // inside a record; only the stated count tells that records are lost.
  // That is a size comparison. The records themselves are checked where
  // they are read (TextInside), so that opening costs the same whatever
  // the size of the data set.
  if (damage == Damage::kRefuse)
    if (Status s = CheckRecordCount(); !s.ok()) return Fail(std::move(s));

  // Empty and out-of-range records are passed over, because the detection below reads a text's
  // first byte, which must exist and lie inside m_Texts.
  int firstText = -1;
  for (std::uint32_t i = 0; i < m_RecordCount && firstText < 0; ++i) {
    const unsigned char* r = RecordAt(i) + m_NameSize;
    if (LoadU32(r + 4) > 0 && TextInside(i)) firstText = static_cast<int>(i);
  }
  // An override of 0 or more wins over detection, 0 included; a negative one means detect. It is
  // read here alone, so setting it on an open list changes nothing until the next open.
  if (m_nScrambleOverride >= 0) {
    m_nScramble = static_cast<unsigned char>(m_nScrambleOverride);
  } else if (firstText >= 0) {
    const unsigned char* r = RecordAt(static_cast<std::uint32_t>(firstText)) + m_NameSize;
    // XOR undoes itself, so a stored byte XOR-ed with its known plain value gives the constant: a
    // stored 0x66 ^ 0x3C ('<') gives 0x5A.
    m_nScramble = static_cast<unsigned char>(m_Texts[LoadU32(r) - LoadU32(r + 4)] ^ '<');
  } else {
    m_nScramble = 0;
  }
  m_Opened = true;
  return {};
}

// A closed list has a record count of 0, so every number fails the first test and no bytes are
// read.
Status CFileList::CheckRecord(std::uint32_t doc) const {
  if (doc >= m_RecordCount)
    return Status::Corrupt("not a record (the file holds " + std::to_string(m_RecordCount) + ")")
        .InFile(m_RecordName)
        .AtRecord(doc);
  if (TextInside(doc)) return {};
  const unsigned char* r = RecordAt(doc) + m_NameSize;
  const std::uint32_t end = LoadU32(r), length = LoadU32(r + 4);
  // The start is computed in signed 64 bits, so a length above the end shows as negative: end 10
  // with length 30 prints -20..10. A text name without a slash is printed whole, since npos + 1 is
  // 0.
  return Status::Corrupt("\"" + std::string(NameAt(doc)) + "\" names text bytes " +
                         std::to_string(std::int64_t{end} - length) + ".." + std::to_string(end) +
                         " outside the text file " + m_TextName.substr(m_TextName.rfind('/') + 1) + " (" +
                         std::to_string(m_Texts.size()) + " bytes)")
      .InFile(m_RecordName)
      .AtRecord(doc)
      .AtOffset(static_cast<std::int64_t>(r - m_Records.data()))
      .Advise(kAdviseRebuild);
}

// More records than stated pass; only a shortfall is an error.
Status CFileList::CheckRecordCount() const {
  if (m_RecordCount >= m_DocCount) return {};
  return Status::Corrupt("holds " + std::to_string(m_RecordCount) + " records but its header states " +
                         std::to_string(m_DocCount) + "; the file is cut short")
      .InFile(m_RecordName)
      .Advise(kAdviseRebuild);
}

// The header values and the scramble byte keep their old contents. Reads fail afterwards because
// of m_Opened and the zero record count.
void CFileList::Close() {
  m_RecordFile.Close();
  m_TextFile.Close();
  m_Records = {};
  m_Texts = {};
  m_Opened = false;
  m_RecordCount = 0;
  m_StrayBytes = 0;
}

// Widening to size_t before the multiplication keeps large files from wrapping at 32 bits: record
// 40000000 with a stride of 108 starts beyond 4294967295.
const unsigned char* CFileList::RecordAt(std::uint32_t doc) const {
  return m_Records.data() + format::kFileListHeaderSize + std::size_t{doc} * (std::size_t{m_NameSize} + 8);
}

// The first test keeps end - length from wrapping below zero, the second keeps the range within
// the file. An empty text passes if its end does.
bool CFileList::TextInside(std::uint32_t doc) const {
  const unsigned char* r = RecordAt(doc) + m_NameSize;
  const std::uint32_t end = LoadU32(r), length = LoadU32(r + 4);
  return length <= end && end <= m_Texts.size();
}

// A name that fills its field has no NUL, so the field width bounds the search. The view points
// into the record bytes and must not outlive the open.
std::string_view CFileList::NameAt(std::uint32_t doc) const {
  const char* p = reinterpret_cast<const char*>(RecordAt(doc));
  return {p, strnlen(p, m_NameSize)};
}

bool CFileList::ReadRecord(std::uint32_t doc, std::string& name, std::uint32_t& textEnd,
                           std::uint32_t& textLength) const {
  if (!m_Opened || doc >= m_RecordCount) return false;
  name.assign(NameAt(doc));
  const unsigned char* r = RecordAt(doc) + m_NameSize;
  textEnd = LoadU32(r);
  textLength = LoadU32(r + 4);
  return true;
}

bool CFileList::GetTextLength(std::uint32_t doc, std::uint32_t& length) const {
  if (!m_Opened || doc >= m_RecordCount || !TextInside(doc)) return false;
  length = LoadU32(RecordAt(doc) + m_NameSize + 4);
  return true;
}

bool CFileList::ReadText(std::uint32_t doc, std::string& buffer) const {
  // Open does not walk the records: this test is what keeps a damaged
  // record from being read, and it costs nothing next to the copy.
  if (!m_Opened || doc >= m_RecordCount || !TextInside(doc)) return false;
  const unsigned char* r = RecordAt(doc) + m_NameSize;
  std::uint32_t end = LoadU32(r), length = LoadU32(r + 4);
  const unsigned char* text = m_Texts.data() + (end - length);
  buffer.resize(length);
  const unsigned char key = m_nScramble;
  std::transform(text, text + length, buffer.begin(), [key](unsigned char b) { return static_cast<char>(b ^ key); });
  return true;
}

// A range that is empty, reversed or past the end is ignored whole, not trimmed.
void CFileList::ReleaseTexts(std::uint64_t begin, std::uint64_t end) const {
  if (m_TextFile.IsOpen() && begin < end && end <= m_Texts.size())
    m_TextFile.Release(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

bool CFileList::ReadPage(std::uint32_t doc, std::string& page, int& cellParity) const {
  if (!ReadText(doc, page)) return false;
  const NamedPageNumber number = PageNumber(NameAt(doc));
  cellParity = number.hasPage ? CellParityOf(number.value) : 0;
  return true;
}

// A linear scan. `doc` is set before the loop, so with 3 records and startDoc 5 it comes back as
// 4; a closed list leaves it untouched.
bool CFileList::FindPage(std::int64_t startDoc, int page, std::int64_t& doc) const {
  if (!m_Opened) return false;
  doc = startDoc - 1;
  if (startDoc < 0) return false;
  for (std::int64_t i = startDoc; i < std::int64_t{m_RecordCount}; ++i) {
    doc = i;
    NamedPageNumber p = PageNumber(NameAt(static_cast<std::uint32_t>(i)));
    if (p.hasPage && p.value == page) return true;
  }
  return false;
}

// A name needs a backslash and a dot after it to carry a page. The part between need not hold
// digits: "v1\cover.htm" gives page 0 with hasPage true.
NamedPageNumber CFileList::PageNumber(std::string_view name) {
  std::size_t slash = name.rfind('\\');
  if (slash == std::string_view::npos) return {};
  std::string_view last = name.substr(slash + 1);
  std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) return {};
  // The original buffer holds at most 11 characters of the number part.
  std::string_view digits = last.substr(0, std::min<std::size_t>(dot, 11));
  std::size_t i = 0;
  while (i < digits.size() && (digits[i] == ' ' || (digits[i] >= '\t' && digits[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  std::int64_t value = 0;
  // Capping at INT_MAX + 1 at every digit prevents overflow and still lets a negative number reach
  // INT_MIN. Eleven nines stop at 2147483648, which the clamp below turns into 2147483647.
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (digits[i] - '0'), std::int64_t{INT_MAX} + 1);
  if (negative) value = -value;
  value = std::clamp<std::int64_t>(value, INT_MIN, INT_MAX);
  return {true, static_cast<int>(value)};
}

}  // namespace nadr
