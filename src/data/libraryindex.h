// A library (library.h) or a single data set opened for searching: every
// member's index of one type and its contents, side by side. A data set is
// opened as a library of one unnamed member, so that callers have one path.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/contents.h"
#include "data/error.h"
#include "data/index.h"
#include "data/library.h"

namespace nadr {

class OpenedMember {
 public:
  std::string name;    // empty for a data set opened alone
  std::string folder;  // the data set's folder
  std::unique_ptr<CIndex> index = std::make_unique<CIndex>();

  // The contents, read on first use (once, from any thread): parsing 9 999
  // records costs more than opening the index, and a search reads only the
  // contents of the members it finds something in. Open has made sure the
  // file is there; a file that cannot be read after all gives the empty
  // table, and ContentsStatus() says why.
  const ContentsTable& Contents() const;
  const Status& ContentsStatus() const {
    Contents();
    return m_ContentsStatus;
  }
  // The member as the library file lists it, for messages that name it.
  LibraryMember Listed() const;

 private:
  mutable std::once_flag m_ContentsRead;
  mutable ContentsTable m_Contents;
  mutable Status m_ContentsStatus;
};

// One line of the library's contents: a member's own node (slot 0) or a
// record of its contents file, in the order the reader shows them under
// 全書: each member, then its records.
struct LibraryContentsEntry {
  std::size_t member = 0;
  int slot = 0;                           // in the member's contents; 0: the member itself
  int level = 1;                          // 1 for a member; a record's level + 1 in a library
  const ContentsNodeTag* node = nullptr;  // the record's node; null for a member
};

class CLibraryIndex {
 public:
  // Opens `folder`: a library when it holds a library file, else a data
  // set. Every member is opened with index `type`, in parallel; the first
  // in library order that fails makes the whole open fail with a message
  // naming the member ("member 史部 (folder 02): ..."). Each member opens
  // in constant time, whatever its size: its contents are read when first
  // used.
  Status Open(const std::string& folder, int type, int scrambleOverride = -1);

  bool IsLibrary() const { return m_bLibrary; }
  std::size_t size() const { return m_Members.size(); }
  const OpenedMember& Member(std::size_t i) const { return *m_Members[i]; }
  // Notes from opening (a variant table or spans file not used), each
  // naming its member.
  const std::vector<std::string>& Notes() const { return m_Notes; }

  // The contents as one list (see LibraryContentsEntry), made on first use
  // with every member's contents read side by side. For a data set opened
  // alone the list is its records, slot for slot, without a member line.
  const std::vector<LibraryContentsEntry>& Contents() const;

 private:
  bool m_bLibrary = false;
  std::vector<std::unique_ptr<OpenedMember>> m_Members;
  std::vector<std::string> m_Notes;
  mutable std::mutex m_ContentsLock;  // guards the two below
  mutable bool m_bListed = false;
  mutable std::vector<LibraryContentsEntry> m_Contents;
};

}  // namespace nadr
