/*
 * Reads, checks and writes the text file that lists a library's members: a first line with magic
 * and version, then one row per member with its name, a tab and its folder. Open remembers the
 * folder and passes the file's text to Parse, which puts each row through CheckMemberName and
 * CheckMemberFolder and stops at the first bad one. MemberPath builds on the folder that Open
 * stored, so Open must come before it. InMember puts a member's description in front of an error
 * met while working on it.
 */
#include "data/library.h"

#include <algorithm>
#include <filesystem>

#include "data/datafile.h"
#include "data/format.h"
#include "text/codeconverter.h"

namespace nadr {

namespace {

// Parse compares with this line and Encode writes it, so the two cannot drift apart.
std::string FirstLine() { return std::string(format::kLibraryMagic) + " " + std::to_string(format::kLibraryVersion); }

// The first character that is no valid UTF-8, as a byte offset; npos when
// the text is all valid.
std::size_t FirstInvalidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Read read = NextUtf8(text, pos);
    // A U+FFFD that really stands in the text takes three bytes, so one read from a single byte
    // marks a byte that could not be decoded.
    if (read.codePoint == 0xFFFD && read.bytes == 1) return pos;
    pos += static_cast<std::size_t>(read.bytes);
  }
  return std::string_view::npos;
}

Status LineError(const std::string& fileName, int line, const std::string& what) {
  return Status::Corrupt("line " + std::to_string(line) + ": " + what).InFile(fileName);
}

}  // namespace

std::string CLibrary::LibraryFileName() { return std::string(format::kLibraryFileName); }

bool CLibrary::IsLibrary(const std::string& folder) {
  // The error_code overload does not throw; a folder that is missing or cannot be examined simply
  // counts as no library.
  std::error_code ec;
  return std::filesystem::is_regular_file(JoinPath(folder, format::kLibraryFileName), ec);
}

// Returns the reason for a refusal, or an empty string when the name will do. Tab, CR and LF fall
// under the control characters; within a name they would break up the row that Encode writes.
std::string CLibrary::CheckMemberName(std::string_view name) {
  if (name.empty()) return "the member has no name";
  // Read as unsigned, UTF-8 bytes from 0x80 up stay above 0x20; as negative chars they would be
  // refused as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return "the name holds a control character";
  if (FirstInvalidUtf8(name) != std::string_view::npos) return "the name is not UTF-8";
  return {};
}

// A member folder is one plain name inside the library folder, so that no
// line of the file can make a reader open a data set elsewhere: no "..",
// no absolute path, no separator. Names starting with "." are what a build
// stages its work in, never a member.
std::string CLibrary::CheckMemberFolder(std::string_view folder) {
  if (folder.empty()) return "the member has no folder";
  // Tested before the leading dot below, which would also refuse both names but with a less
  // telling message.
  if (folder == "." || folder == "..") return "the folder \"" + std::string(folder) + "\" leaves the library folder";
  if (folder.find('/') != std::string_view::npos || folder.find('\\') != std::string_view::npos)
    return "the folder \"" + std::string(folder) +
           "\" holds a separator; a member folder is a plain name inside "
           "the library folder";
  if (folder.front() == '.') return "the folder \"" + std::string(folder) + "\" starts with \".\"";
  for (unsigned char c : folder)
    if (c < 0x20 || c == 0x7F) return "the folder name holds a control character";
  if (FirstInvalidUtf8(folder) != std::string_view::npos) return "the folder name is not UTF-8";
  return {};
}

Status CLibrary::Parse(std::string_view text, const std::string& fileName) {
  // Cleared first and filled only at the end, so a failed parse leaves no members rather than some
  // of them.
  m_Members.clear();
  std::vector<LibraryMember> members;
  int line = 0;
  bool sawHeader = false;
  std::size_t pos = 0;
  // A byte-order mark, as an editor may write one.
  if (text.starts_with("\xEF\xBB\xBF")) pos = 3;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(pos, end - pos);
    // A last row without a newline puts `pos` past the end and ends the loop; a text ending in a
    // newline yields no extra empty row.
    pos = end + 1;
    // Blank rows and the header count too, so the number matches what an editor shows.
    ++line;
    if (row.ends_with('\r')) row.remove_suffix(1);
    if (!sawHeader) {
      if (row != FirstLine())
        return LineError(
            fileName, line,
            "the file does not start with \"" + FirstLine() + "\" (it is not a library file of this version)");
      sawHeader = true;
      continue;
    }
    if (row.empty()) continue;
    const std::size_t tab = row.find('\t');
    if (tab == std::string_view::npos)
      return LineError(fileName, line, "no tab between the member's name and its folder");
    const std::string_view name = row.substr(0, tab);
    const std::string_view folder = row.substr(tab + 1);
    // The row is cut at its first tab, so "A", "b" and "c" joined by tabs would give a folder
    // still holding one.
    if (folder.find('\t') != std::string_view::npos)
      return LineError(fileName, line, "more than one tab; a line is a name, a tab and a folder");
    if (std::string why = CheckMemberName(name); !why.empty()) return LineError(fileName, line, why);
    if (std::string why = CheckMemberFolder(folder); !why.empty()) return LineError(fileName, line, why);
    // Names must differ because FindMember returns the first match. The stored line number lets
    // the message point to the earlier row.
    for (const LibraryMember& m : members) {
      if (m.name == name)
        return LineError(fileName, line,
                         "the name \"" + std::string(name) + "\" is taken by line " + std::to_string(m.line));
      if (m.folder == folder)
        return LineError(fileName, line,
                         "the folder \"" + std::string(folder) + "\" is taken by line " + std::to_string(m.line));
    }
    members.push_back({std::string(name), std::string(folder), line});
  }
  // Reached only when there was no row at all, as in an empty file or a lone byte-order mark; a
  // wrong first row has already returned.
  if (!sawHeader)
    return Status::Corrupt("the file is empty; it should start with \"" + FirstLine() + "\"").InFile(fileName);
  if (members.empty()) return Status::Corrupt("the library lists no member").InFile(fileName);
  m_Members = std::move(members);
  return {};
}

Status CLibrary::Open(const std::string& folder) {
  m_strFolder = folder;
  m_Members.clear();
  const std::string path = JoinPath(folder, format::kLibraryFileName);
  std::string text;
  if (!ReadWholeFile(path, text)) return Status::Io("cannot read the library file").InFile(path);
  return Parse(text, path);
}

// at() throws std::out_of_range for an index past the last member.
std::string CLibrary::MemberPath(std::size_t i) const { return JoinPath(m_strFolder, m_Members.at(i).folder); }

int CLibrary::FindMember(std::string_view name) const {
  for (std::size_t i = 0; i < m_Members.size(); ++i)
    if (m_Members[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string DescribeMember(const LibraryMember& member) {
  return "member " + member.name + " (folder " + member.folder + ")";
}

Status InMember(const Status& status, const LibraryMember& member) {
  std::string what = DescribeMember(member) + ": " + status.message();
  // The kind of the error is kept and only its message grows; a status without error comes back
  // unchanged.
  switch (status.kind()) {
    case ErrorKind::kNone:
      return status;
    case ErrorKind::kIo:
      return Status::Io(std::move(what));
    case ErrorKind::kLimit:
      return Status::Limit(std::move(what));
    case ErrorKind::kUsage:
      return Status::Usage(std::move(what));
    case ErrorKind::kCorrupt:
      break;
  }
  return Status::Corrupt(std::move(what));
}

// Nothing is checked here: names and folders must already satisfy the two checks and be unique, or
// Parse will refuse the result.
std::string CLibrary::Encode(const std::vector<LibraryMember>& members) {
  std::string out = FirstLine() + "\n";
  for (const LibraryMember& m : members) out += m.name + "\t" + m.folder + "\n";
  return out;
}

}  // namespace nadr
