/*
 * Numbers the documents of several indexes as one run and converts between that numbering and each
 * member's own. The constructors give the members their offsets, DocCount and MemberOf read them
 * back, and FindHitsInDocuments uses them to ask each index only about its own documents.
 * LibraryContentsTable builds the same running offsets for contents records, so both must walk the
 * members in library order.
 */
#include "data/indexset.h"

#include <algorithm>

#include "data/format.h"
#include "data/search.h"
#include "text/codeconverter.h"

namespace nadr {

IndexSet::IndexSet(const CIndex& index) : m_members{{&index, 0}}, m_docs(index.GetDocCount()) {}

IndexSet::IndexSet(const CLibraryIndex& library) {
  for (std::size_t m = 0; m < library.size(); ++m) {
    // The offset is the total before this member is added: members of 3, 0 and 5 documents get 0,
    // 3 and 3, and m_docs ends at 8.
    m_members.push_back({library.Member(m).index.get(), m_docs});
    m_docs += library.Member(m).index->GetDocCount();
  }
}

std::uint32_t IndexSet::DocCount(std::size_t member) const {
  const std::uint32_t end = member + 1 < m_members.size() ? m_members[member + 1].offset : m_docs;
  return end - m_members[member].offset;
}

std::size_t IndexSet::MemberOf(std::uint32_t doc) const {
  // The last member starting at or before `doc`: one without documents
  // starts where the next one does.
  const auto it = std::upper_bound(m_members.begin() + 1, m_members.end(), doc,
                                   [](std::uint32_t d, const Member& m) { return d < m.offset; });
  // With offsets 0, 3 and 3, document 3 finds no offset above it and gives member 2, past the
  // empty member 1. The search starts at the second member, so the set must hold at least one.
  return static_cast<std::size_t>(it - m_members.begin()) - 1;
}

std::vector<DocumentHits> FindHitsInDocuments(const IndexSet& set, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs) {
  if (set.Members().size() == 1) return FindHitsInDocuments(set.First(), query, variants, docs);
  std::vector<DocumentHits> hits;
  hits.reserve(docs.size());
  // Members are visited in order and `docs` ascends, so appending keeps the hits parallel to
  // `docs`.
  set.ForEachMemberDocs(docs, [&](std::size_t m, std::span<const std::uint32_t> local) {
    for (DocumentHits& h : FindHitsInDocuments(*set.Members()[m].index, query, variants, local))
      hits.push_back(std::move(h));
  });
  return hits;
}

Status LibraryContentsTable(const CLibraryIndex& library, ContentsTable& table) {
  if (library.size() == 0) return Status::Usage("no data set is open");
  library.Contents();  // reads every member's file side by side
  std::string bytes;
  std::uint32_t offset = 0;
  for (std::size_t m = 0; m < library.size(); ++m) {
    const OpenedMember& member = library.Member(m);
    if (!member.ContentsStatus().ok())
      return library.IsLibrary() ? InMember(member.ContentsStatus(), member.Listed()) : member.ContentsStatus();
    const std::uint32_t docs = member.index->GetDocCount();
    const int shift = library.IsLibrary() ? 1 : 0;
    if (shift) {
      ContentsRecord own;
      own.name = Utf8ToUtf16(member.name);
      own.level = 1;
      // Document numbers here count from 1: a member at offset 3 starts at 4, where its own record
      // for document 1 lands too.
      own.docID = static_cast<std::int32_t>(offset + 1);
      own.docNo = static_cast<std::int32_t>(docs);
      bytes += EncodeContentsRecord(own);
    }
    const ContentsTable& contents = member.Contents();
    for (std::size_t s = 1; s < contents.m_NodeItem.size(); ++s) {
      ContentsRecord r = contents.m_NodeItem[s];
      // The library's slots follow its contents list (CLibraryIndex::
      // Contents) record for record: one that cannot stand a level deeper
      // would shift them.
      if (r.level + shift > format::kMaxContentsLevel)
        return InMember(Status::Limit("contents record " + std::to_string(s) + " at level " + std::to_string(r.level) +
                                      " cannot stand one level below its member"),
                        member.Listed());
      r.level += shift;
      r.docID += static_cast<std::int32_t>(offset);
      bytes += EncodeContentsRecord(r);
    }
    offset += docs;
  }
  // The caller's table is assigned only here, so every error return above leaves it as it was.
  table = ParseContents(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  return {};
}

}  // namespace nadr
