/*
 * Opens the indexes at once and puts off the contents until they are asked for. Open fills
 * m_Members, in parallel for a library; each member then parses its contents under its own
 * once_flag, and CLibraryIndex::Contents joins the tables into one list under m_ContentsLock. Open
 * discards the members and the list, so references taken from them end with the next Open, which
 * must not run while other threads read.
 */
#include "data/libraryindex.h"

#include <sys/stat.h>

#include "data/datafile.h"
#include "data/libraryworkers.h"

namespace nadr {

namespace {

// The records of `member` in file order, each one level below its member
// line when `nested`.
void AppendRecords(std::size_t member, const ContentsTable& table, bool nested,
                   std::vector<LibraryContentsEntry>& out) {
  // Starts at 1 because slot 0 stands for the member itself in the joined list. A record of level
  // 2 is listed at level 3 when `nested`, at 2 otherwise.
  for (int slot = 1; slot < table.m_nNodeCount(); ++slot) {
    const ContentsRecord& r = table.m_NodeItem[static_cast<std::size_t>(slot)];
    out.push_back({member, slot, r.level + (nested ? 1 : 0), table.NodeAt(slot)});
  }
}

// The index, and that the contents file is there to be read later: what
// cannot be opened is refused now, naming the file, as a reader that read
// the contents at once would refuse it.
Status OpenMember(const std::string& folder, int type, int scrambleOverride, OpenedMember& member) {
  member.folder = folder;
  member.index->SetScrambleOverride(scrambleOverride);
  if (Status s = member.index->OpenFolder(folder, format::kBaseName, type); !s.ok()) return s;
  const std::string contents = JoinPath(folder, format::kContentsFileName);
  struct stat info {};
  if (::stat(contents.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return Status::Io("the contents file is missing").InFile(contents);
  return {};
}

}  // namespace

const ContentsTable& OpenedMember::Contents() const {
  // A failed load also uses up the flag: the file is not tried again, and m_ContentsStatus keeps
  // the error for later callers.
  std::call_once(m_ContentsRead, [this] { m_ContentsStatus = LoadContentsFile(folder, m_Contents); });
  return m_Contents;
}

LibraryMember OpenedMember::Listed() const {
  // "lib/02" gives "02"; a path without a slash is taken whole.
  const std::size_t slash = folder.find_last_of('/');
  return {name, slash == std::string::npos ? folder : folder.substr(slash + 1)};
}

const std::vector<LibraryContentsEntry>& CLibraryIndex::Contents() const {
  std::lock_guard<std::mutex> lock(m_ContentsLock);
  if (m_bListed) return m_Contents;
  // Parses the tables in parallel so that the loop below only appends, in member order. Members
  // use their own once_flag and never take m_ContentsLock, so holding it here cannot deadlock; a
  // second caller waits and then finds the list made.
  RunOnCores(m_Members.size(), [this](std::size_t i) { m_Members[i]->Contents(); });
  for (std::size_t i = 0; i < m_Members.size(); ++i) {
    if (m_bLibrary) m_Contents.push_back({i, 0, 1, nullptr});
    AppendRecords(i, m_Members[i]->Contents(), m_bLibrary, m_Contents);
  }
  m_bListed = true;
  return m_Contents;
}

Status CLibraryIndex::Open(const std::string& folder, int type, int scrambleOverride) {
  m_Members.clear();
  m_Notes.clear();
  {
    std::lock_guard<std::mutex> lock(m_ContentsLock);
    m_Contents.clear();
    // Reset together with the list, or Contents() would take the emptied list for a finished one.
    m_bListed = false;
  }
  m_bLibrary = CLibrary::IsLibrary(folder);
  if (!m_bLibrary) {
    m_Members.push_back(std::make_unique<OpenedMember>());
    OpenedMember& member = *m_Members.back();
    if (Status s = OpenMember(folder, type, scrambleOverride, member); !s.ok()) return s;
    // A variant table or spans file that was not accepted becomes a note and does not fail the
    // open.
    if (!member.index->VariantStatus().ok()) m_Notes.push_back(member.index->VariantStatus().message());
    if (!member.index->SpanStatus().ok()) m_Notes.push_back(member.index->SpanStatus().message());
    return {};
  }
  CLibrary library;
  if (Status s = library.Open(folder); !s.ok()) return s;
  const std::size_t count = library.Members().size();
  // All members exist before the workers start, so the vector does not grow under them; each
  // worker writes only its own member and its own place in `opened`.
  for (std::size_t i = 0; i < count; ++i) {
    m_Members.push_back(std::make_unique<OpenedMember>());
    m_Members.back()->name = library.Members()[i].name;
  }
  std::vector<Status> opened(count);
  RunOnCores(count, [&](std::size_t i) {
    opened[i] = OpenMember(library.MemberPath(i), type, scrambleOverride, *m_Members[i]);
  });
  // Results are read only after all workers are done: if members 2 and 5 both fail, the error
  // names 2, whichever failed first in time. The notes come out in library order for the same
  // reason.
  for (std::size_t i = 0; i < count; ++i) {
    const LibraryMember& listed = library.Members()[i];
    if (!opened[i].ok()) {
      m_Members.clear();
      m_Notes.clear();
      return InMember(opened[i], listed);
    }
    const std::string where = DescribeMember(listed);
    const CIndex& index = *m_Members[i]->index;
    if (!index.VariantStatus().ok()) m_Notes.push_back(where + ": " + index.VariantStatus().message());
    if (!index.SpanStatus().ok()) m_Notes.push_back(where + ": " + index.SpanStatus().message());
  }
  return {};
}

}  // namespace nadr
