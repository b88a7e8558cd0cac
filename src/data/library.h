// A library: a folder holding several data sets, each in a sub-folder of
// its own exactly as a data set is written, and the library file
// "nadr-library.txt" that lists them in order with a name each (format.h).
// One data set holds at most 9 999 contents records; a library lets a
// canon of several thousand texts be opened and searched as one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/error.h"

namespace nadr {

struct LibraryMember {
  std::string name;    // as shown: "經部", "史部 正史類 2"
  std::string folder;  // a plain name inside the library folder: "01"
  int line = 0;        // line of the library file that lists it (from 1); 0 for one made in code
};

class CLibrary {
 public:
  // Whether `folder` holds a library file (and so is opened as a library,
  // not as a data set).
  static bool IsLibrary(const std::string& folder);

  // Parses the text of a library file. Errors name `fileName` and the line
  // ("nadr-library.txt: line 3: ..."); nothing is kept then.
  Status Parse(std::string_view text, const std::string& fileName = LibraryFileName());
  // Reads folder/nadr-library.txt. Only the file is read: whether each
  // member opens is for its reader to say, naming the member.
  Status Open(const std::string& folder);

  const std::vector<LibraryMember>& Members() const { return m_Members; }
  // The folder of member `i`: the library folder joined with its name.
  std::string MemberPath(std::size_t i) const;
  const std::string& Folder() const { return m_strFolder; }
  // The index of the member called `name`; -1 when there is none.
  int FindMember(std::string_view name) const;

  // The text of a library file listing `members` (names and folders must
  // pass CheckMemberName and CheckMemberFolder).
  static std::string Encode(const std::vector<LibraryMember>& members);
  static std::string LibraryFileName();

  // Why a name or folder cannot stand in a library file; empty when it can.
  static std::string CheckMemberName(std::string_view name);
  static std::string CheckMemberFolder(std::string_view folder);

 private:
  std::string m_strFolder;
  std::vector<LibraryMember> m_Members;
};

// "member 史部 (folder 02)", how a message names a member.
std::string DescribeMember(const LibraryMember& member);
// `status` with its message put after the member's description, its kind kept.
Status InMember(const Status& status, const LibraryMember& member);

}  // namespace nadr
