#include "data/libraryindex.h"

#include "data/libraryworkers.h"

namespace nadr {

namespace {

// The records of `member` in file order, each one level below its member
// line when `nested`.
void AppendRecords(std::size_t member, const ContentsTable& table, bool nested,
                   std::vector<LibraryContentsEntry>& out) {
  for (int slot = 1; slot < table.m_nNodeCount(); ++slot) {
    const ContentsRecord& r = table.m_NodeItem[static_cast<std::size_t>(slot)];
    out.push_back({member, slot, r.level + (nested ? 1 : 0), table.NodeAt(slot)});
  }
}

Status OpenMember(const std::string& folder, int type, int scrambleOverride, OpenedMember& member) {
  member.folder = folder;
  member.index->SetScrambleOverride(scrambleOverride);
  if (Status s = member.index->OpenFolder(folder, format::kBaseName, type); !s.ok()) return s;
  return LoadContentsFile(folder, member.contents);
}

}  // namespace

Status CLibraryIndex::Open(const std::string& folder, int type, int scrambleOverride) {
  m_Members.clear();
  m_Notes.clear();
  m_Contents.clear();
  m_bLibrary = CLibrary::IsLibrary(folder);
  if (!m_bLibrary) {
    OpenedMember& member = m_Members.emplace_back();
    if (Status s = OpenMember(folder, type, scrambleOverride, member); !s.ok()) return s;
    if (!member.index->VariantStatus().ok()) m_Notes.push_back(member.index->VariantStatus().message());
    if (!member.index->SpanStatus().ok()) m_Notes.push_back(member.index->SpanStatus().message());
    AppendRecords(0, member.contents, false, m_Contents);
    return {};
  }
  CLibrary library;
  if (Status s = library.Open(folder); !s.ok()) return s;
  const std::size_t count = library.Members().size();
  m_Members.resize(count);
  // Each member opens in constant time, but 20 contents files of 9 999
  // records are still worth reading side by side.
  std::vector<Status> opened(count);
  RunOnCores(count, [&](std::size_t i) {
    m_Members[i].name = library.Members()[i].name;
    opened[i] = OpenMember(library.MemberPath(i), type, scrambleOverride, m_Members[i]);
  });
  for (std::size_t i = 0; i < count; ++i) {
    const LibraryMember& listed = library.Members()[i];
    if (!opened[i].ok()) {
      Status s = InMember(opened[i], listed);
      m_Members.clear();
      m_Contents.clear();
      m_Notes.clear();
      return s;
    }
    const std::string where = DescribeMember(listed);
    const OpenedMember& member = m_Members[i];
    if (!member.index->VariantStatus().ok()) m_Notes.push_back(where + ": " + member.index->VariantStatus().message());
    if (!member.index->SpanStatus().ok()) m_Notes.push_back(where + ": " + member.index->SpanStatus().message());
    m_Contents.push_back({i, 0, 1, nullptr});
    AppendRecords(i, member.contents, true, m_Contents);
  }
  return {};
}

}  // namespace nadr
