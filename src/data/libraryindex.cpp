#include "data/libraryindex.h"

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
  m_Members.reserve(library.Members().size());
  for (std::size_t i = 0; i < library.Members().size(); ++i) {
    const LibraryMember& listed = library.Members()[i];
    OpenedMember& member = m_Members.emplace_back();
    member.name = listed.name;
    const std::string where = DescribeMember(listed);
    if (Status s = OpenMember(library.MemberPath(i), type, scrambleOverride, member); !s.ok())
      return InMember(s, listed);
    if (!member.index->VariantStatus().ok()) m_Notes.push_back(where + ": " + member.index->VariantStatus().message());
    if (!member.index->SpanStatus().ok()) m_Notes.push_back(where + ": " + member.index->SpanStatus().message());
    m_Contents.push_back({i, 0, 1, nullptr});
    AppendRecords(i, member.contents, true, m_Contents);
  }
  return {};
}

}  // namespace nadr
