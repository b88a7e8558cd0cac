// The indexes of one scope that the tools read as one: a data set's own, or
// every member's of a library, the library's documents numbered on through
// its members (a member's document d is document offset + d), as the reader
// numbers them. A view: the indexes belong to whoever opened them and must
// outlive it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/contents.h"
#include "data/error.h"
#include "data/index.h"
#include "data/libraryindex.h"
#include "query/documenthits.h"
#include "query/query.h"

namespace nadr {

class IndexSet {
 public:
  struct Member {
    const CIndex* index = nullptr;
    std::uint32_t offset = 0;  // its first document in the set's numbering
  };

  // A data set is a set of one, numbered as itself: every tool that takes
  // a set takes an index as it always did.
  IndexSet(const CIndex& index);  // NOLINT(google-explicit-constructor)
  // Every member of `library` in library order.
  explicit IndexSet(const CLibraryIndex& library);

  std::span<const Member> Members() const { return m_members; }
  // The first member's index: the scope's type and the variant table that
  // the members of a library share (they are built with one).
  const CIndex& First() const { return *m_members.front().index; }
  std::uint32_t DocCount() const { return m_docs; }
  std::uint32_t DocCount(std::size_t member) const;
  // The member holding `doc` (< DocCount()); members without documents are
  // passed over.
  std::size_t MemberOf(std::uint32_t doc) const;

  // Calls visit(member, local) for each member that holds some of `docs`
  // (ascending, numbered in the set), in order, with those documents
  // numbered in the member.
  template <class Visit>
  void ForEachMemberDocs(std::span<const std::uint32_t> docs, const Visit& visit) const {
    std::vector<std::uint32_t> local;
    for (std::size_t i = 0; i < docs.size();) {
      const std::size_t m = MemberOf(docs[i]);
      const std::uint32_t offset = m_members[m].offset, end = offset + DocCount(m);
      local.clear();
      for (; i < docs.size() && docs[i] < end; ++i) local.push_back(docs[i] - offset);
      visit(m, std::span<const std::uint32_t>(local));
    }
  }

  // Calls visit(member, first, end) with the documents [first, end) of
  // each member that [first, end) of the set reaches, numbered in the
  // member, in order.
  template <class Visit>
  void ForEachShare(std::uint32_t first, std::uint32_t end, const Visit& visit) const {
    for (std::size_t m = 0; m < m_members.size(); ++m) {
      const std::uint32_t begin = m_members[m].offset, stop = begin + DocCount(m);
      if (stop <= first || begin >= end || begin == stop) continue;
      visit(m, std::max(first, begin) - begin, std::min(end, stop) - begin);
    }
  }

 private:
  std::vector<Member> m_members;
  std::uint32_t m_docs = 0;
};

// The hits of `query` in each of `docs` (ascending, numbered in the set),
// parallel to them, each member's read from its own index.
std::vector<DocumentHits> FindHitsInDocuments(const IndexSet& set, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs);

// The contents of `library` as one table in the set's numbering, as the
// reader shows them under 全書: each member a record of level 1 covering its
// documents, its own records one level below with their documents moved
// by its offset. A data set opened alone gives its own table. Every
// member's file is read side by side; the first that cannot be read
// refuses the table, naming its member.
Status LibraryContentsTable(const CLibraryIndex& library, ContentsTable& table);

}  // namespace nadr
