#pragma once
// What the reader reads: one data set, or a library (data/library.h) shown
// as one data set. The library's documents are numbered on through its
// members (a member's document d is document offset + d), and its contents
// are one table: each member a record of level 1 covering its documents,
// its records one level below with their documents moved as far. The
// session works on these numbers alone; every read, search and marked page
// goes through here to the member that holds the document. A data set
// opened alone is read exactly as before, through its own index. No Qt.

#include "data/contents.h"
#include "data/error.h"
#include "data/index.h"
#include "data/indexset.h"
#include "data/libraryindex.h"
#include "data/librarysearch.h"
#include "data/postingskips.h"
#include "data/resultrows.h"
#include "data/search.h"
#include "query/query.h"
#include "render/hitpage.h"
#include "stats/similarpassages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CReaderData {
public:
    // Opens the index of type nIndexType in strFolder: a library when the
    // folder holds a library file, else a data set. A library opens only
    // when every member does; LastError() then names the first member that
    // failed ("member 史部 (folder 02): ...").
    bool Open(const std::string& strFolder, int nIndexType);
    void Close();
    bool IsOpen() const { return m_bLibrary ? m_pLibrary->size() > 0 : m_Index.IsOpen(); }
    bool IsLibrary() const { return m_bLibrary; }
    const nadr::Status& LastError() const { return m_bLibrary ? m_status : m_Index.LastError(); }
    // The index of the data set; for a library, its first member's, whose
    // variant table the members share.
    const nadr::CIndex& Index() const;
    const nadr::CLibraryIndex& Library() const { return *m_pLibrary; }

    std::uint32_t GetDocCount() const;
    bool FindPage(std::int64_t nStartDoc, int nPage, std::int64_t& nDoc) const;
    bool ReadText(std::uint32_t nDoc, std::string& strText) const;
    // Why document nDoc cannot be read: its record, named in its member.
    nadr::Status CheckRecord(std::uint32_t nDoc) const;

    // The member holding document nDoc and nDoc in it; nothing outside the
    // documents. A data set is its own member 0 at offset 0.
    struct Place {
        std::size_t nMember = 0;
        std::uint32_t nDoc = 0;
    };
    std::optional<Place> PlaceOf(std::uint32_t nDoc) const;
    std::uint32_t Offset(std::size_t nMember) const { return m_vecOffsets[nMember]; }
    // The index of member nMember (of a data set, its own).
    const nadr::CIndex& IndexOf(std::size_t nMember) const
    {
        return m_bLibrary ? *m_pLibrary->Member(nMember).index : m_Index;
    }
    // Every member's index with its offset (a data set's own index alone),
    // for the tools that read the documents as one.
    nadr::IndexSet Indexes() const;
    // The name of the member holding nDoc; empty for a data set.
    std::u16string MemberName(std::uint32_t nDoc) const;

    // The contents: the data set's file, or the library's table made from
    // its members' files. False with *pError naming the file (and member)
    // that could not be read.
    bool ReadContents(const std::string& strFolder, nadr::ContentsTable& table, nadr::Status* pError) const;

    // Search over every document; with a unit, unitOfDoc numbers the unit
    // of every document. A library searches its members side by side.
    nadr::SearchResult Search(const nadr::Query& query, bool bVariants, std::span<const std::uint32_t> unitOfDoc) const;
    // The rows of `found` inside the range record nRangeItem of `contents`
    // (CSearchQuery::Rows). In a library each member labels its own rows
    // from its own contents, as the member searched alone would, with the
    // member's name before the category; rows are merged by page, members
    // in order on equal pages.
    nadr::ResultRowSet Rows(const nadr::ContentsTable& contents, int nRangeItem, const nadr::SearchResult& found) const;

    // The marked page of document nDoc (render/resultpage.h); bSkips
    // enters the posting lists where the last page of this query left them.
    int OpenResultPage(const nadr::Query& query, bool bVariants, nadr::Scope scope, std::uint32_t nDoc,
                       std::vector<char>& out, bool bSkips, std::vector<nadr::HitAnchor>* pAnchors = nullptr,
                       const nadr::FormSet* pExcluded = nullptr) const;
    // The page of a similar place (render/similarpage.h), both numbered
    // as the session numbers documents.
    int OpenSimilarPage(const nadr::SimilarPassage& place, std::uint32_t nDoc, std::vector<char>& out) const;

private:
    bool m_bLibrary = false;
    nadr::CIndex m_Index; // a data set opened alone
    // A library's members; made anew at each open (it keeps its contents
    // list once made).
    std::unique_ptr<nadr::CLibraryIndex> m_pLibrary = std::make_unique<nadr::CLibraryIndex>();
    nadr::Status m_status; // why the library did not open
    // The first document of every member, then the document count.
    std::vector<std::uint32_t> m_vecOffsets{0, 0};
    // Where result pages enter the posting lists, one per member: they
    // belong to the member's index.
    mutable std::vector<nadr::PostingSkips> m_vecSkips{1};
};
