/*
 * Turns document numbers that run across a whole library into a member and a number within it, and
 * back again. Open fills m_vecOffsets with running document counts; PlaceOf searches them, and
 * reads, searches and marked pages use the place or the offsets to ask the right member's index.
 * Results on their way out get the offset added again. A data set opened alone takes the short way
 * through m_Index, with its numbers unchanged. Open starts with Close, so offsets, status and skip
 * points of one folder do not outlast it.
 */
#include "session/readerdata.h"

#include "data/format.h"
#include "data/indexset.h"
#include "data/libraryworkers.h"
#include "render/resultpage.h"
#include "render/similarpage.h"
#include "session/searchquery.h"
#include "text/codeconverter.h"

#include <algorithm>

bool CReaderData::Open(const std::string& strFolder, int nIndexType)
{
    Close();
    m_bLibrary = nadr::CLibrary::IsLibrary(strFolder);
    if (!m_bLibrary) {
        // On failure m_bLibrary is already false, so LastError() reports the status of m_Index,
        // and the offsets stay at the {0, 0} that Close set.
        if (!m_Index.Open(strFolder, "Index", nIndexType))
            return false;
        m_vecOffsets = {0, m_Index.GetDocCount()};
        return true;
    }
    m_status = m_pLibrary->Open(strFolder, nIndexType);
    if (!m_status.ok())
        return false;
    // Running totals: members of 3, 0 and 5 documents give {0, 3, 3, 8}. Entry m is where member m
    // starts, and the last one is the document count.
    m_vecOffsets.assign(1, 0);
    for (std::size_t m = 0; m < m_pLibrary->size(); ++m)
        m_vecOffsets.push_back(m_vecOffsets.back() + m_pLibrary->Member(m).index->GetDocCount());
    m_vecSkips = std::vector<nadr::PostingSkips>(m_pLibrary->size());
    return true;
}

void CReaderData::Close()
{
    m_Index.Close();
    // A library's members are closed with it; Open makes them anew.
    m_pLibrary = std::make_unique<nadr::CLibraryIndex>();
    m_status = {};
    // With a total of 0, PlaceOf finds no document in a closed library, for m_bLibrary keeps its
    // value here until the next Open.
    m_vecOffsets = {0, 0};
    m_vecSkips = std::vector<nadr::PostingSkips>(1);
}

const nadr::CIndex& CReaderData::Index() const
{
    return m_bLibrary && m_pLibrary->size() > 0 ? *m_pLibrary->Member(0).index : m_Index;
}

std::uint32_t CReaderData::GetDocCount() const
{
    return m_bLibrary ? m_vecOffsets.back() : m_Index.GetDocCount();
}

std::optional<CReaderData::Place> CReaderData::PlaceOf(std::uint32_t nDoc) const
{
    if (!m_bLibrary)
        return Place{0, nDoc};
    if (nDoc >= m_vecOffsets.back())
        return std::nullopt;
    // The last member starting at or before nDoc; members without documents
    // start where the next one does and are passed over.
    const auto it = std::upper_bound(m_vecOffsets.begin(), m_vecOffsets.end() - 1, nDoc);
    // With offsets {0, 3, 3, 8} document 3 gives index 3, the end of the starts, so member 2 and
    // number 0; document 2 gives index 1, so member 0 and number 2. The first offset is 0, so the
    // index is at least 1 and the subtraction cannot wrap.
    const std::size_t nMember = static_cast<std::size_t>(it - m_vecOffsets.begin()) - 1;
    return Place{nMember, nDoc - m_vecOffsets[nMember]};
}

std::u16string CReaderData::MemberName(std::uint32_t nDoc) const
{
    const std::optional<Place> place = m_bLibrary ? PlaceOf(nDoc) : std::nullopt;
    return place ? nadr::Utf8ToUtf16(m_pLibrary->Member(place->nMember).name) : std::u16string();
}

bool CReaderData::FindPage(std::int64_t nStartDoc, int nPage, std::int64_t& nDoc) const
{
    if (!m_bLibrary)
        return m_Index.FindPage(nStartDoc, nPage, nDoc);
    // A negative start is turned away before the cast, which would make a large document number of
    // it.
    const std::optional<Place> place = nStartDoc < 0 ? std::nullopt : PlaceOf(static_cast<std::uint32_t>(nStartDoc));
    if (!place)
        return false;
    // The page is looked for in the member of the volume only: the next
    // member's first pages are no pages of this volume.
    std::int64_t nLocal = -1;
    if (!m_pLibrary->Member(place->nMember).index->FindPage(place->nDoc, nPage, nLocal) || nLocal < 0)
        return false;
    nDoc = nLocal + m_vecOffsets[place->nMember];
    return true;
}

bool CReaderData::ReadText(std::uint32_t nDoc, std::string& strText) const
{
    if (!m_bLibrary)
        return m_Index.ReadText(nDoc, strText);
    const std::optional<Place> place = PlaceOf(nDoc);
    return place && m_pLibrary->Member(place->nMember).index->ReadText(place->nDoc, strText);
}

nadr::Status CReaderData::CheckRecord(std::uint32_t nDoc) const
{
    if (!m_bLibrary)
        return m_Index.FileList().CheckRecord(nDoc);
    const std::optional<Place> place = PlaceOf(nDoc);
    if (!place)
        return nadr::Status::Usage("document " + std::to_string(nDoc) + " is not in the library");
    const nadr::OpenedMember& member = m_pLibrary->Member(place->nMember);
    const nadr::Status s = member.index->FileList().CheckRecord(place->nDoc);
    return s.ok() ? s : nadr::InMember(s, member.Listed());
}

bool CReaderData::ReadContents(const std::string& strFolder, nadr::ContentsTable& table, nadr::Status* pError) const
{
    if (!m_bLibrary)
        return nadr::ReadContentsFile(strFolder, table, pError);
    if (m_pLibrary->size() == 0) {
        if (pError)
            *pError = m_status;
        return false;
    }
    const nadr::Status status = nadr::LibraryContentsTable(*m_pLibrary, table);
    if (!status.ok() && pError)
        *pError = status;
    return status.ok();
}

nadr::SearchResult CReaderData::Search(const nadr::Query& query, bool bVariants,
                                       std::span<const std::uint32_t> unitOfDoc) const
{
    if (!m_bLibrary)
        return nadr::Search(m_Index, query, bVariants, unitOfDoc);
    std::vector<nadr::SearchResult> parts(m_pLibrary->size());
    // Each call writes its own slot of parts, sized beforehand, so the slots need no lock and the
    // order in which members finish does not show in the result.
    nadr::RunOnCores(m_pLibrary->size(), [&](std::size_t m) {
        std::span<const std::uint32_t> units;
        // unitOfDoc is numbered through the library and each member gets its own stretch: with
        // offsets {0, 3, 3, 8} member 2 gets the 5 entries from 3 on. It must hold an entry per
        // document, since subspan does not check its bounds. An empty one means no unit and stays
        // empty.
        if (!unitOfDoc.empty())
            units = unitOfDoc.subspan(m_vecOffsets[m], m_vecOffsets[m + 1] - m_vecOffsets[m]);
        parts[m] = nadr::Search(*m_pLibrary->Member(m).index, query, bVariants, units);
    });
    // Members follow each other in document order: their results joined
    // are in document order too.
    nadr::SearchResult found;
    for (std::size_t m = 0; m < parts.size(); ++m) {
        for (std::uint32_t nDoc : parts[m].docs)
            found.docs.push_back(nDoc + m_vecOffsets[m]);
        // Hits are appended in the order of their documents and take no offset: hits[i] goes with
        // docs[i], which Rows relies on.
        found.hits.insert(found.hits.end(), parts[m].hits.begin(), parts[m].hits.end());
    }
    return found;
}

nadr::ResultRowSet CReaderData::Rows(const nadr::ContentsTable& contents, int nRangeItem,
                                     const nadr::SearchResult& found) const
{
    if (!m_bLibrary)
        return CSearchQuery::Rows(contents, nRangeItem, found);
    if (nRangeItem != CSearchQuery::kWholeWork && (nRangeItem <= 0 || nRangeItem >= contents.m_nNodeCount()))
        return {};
    // The range in its member: the member's own line (slot 0 there: the
    // whole member) or one of its records. The library lists them in the
    // order of the table, slot 1 first.
    std::size_t nRangeMember = 0;
    // -1 stands for no range at all, 0 for a whole member, a higher value for a record of that
    // member.
    int nMemberSlot = -1;
    if (nRangeItem != CSearchQuery::kWholeWork) {
        const std::vector<nadr::LibraryContentsEntry>& entries = m_pLibrary->Contents();
        if (static_cast<std::size_t>(nRangeItem) > entries.size())
            return {};
        nRangeMember = entries[static_cast<std::size_t>(nRangeItem) - 1].member;
        nMemberSlot = entries[static_cast<std::size_t>(nRangeItem) - 1].slot;
    }
    nadr::ResultRowSet rows;
    std::size_t nFound = 0;
    for (std::size_t m = 0; m < m_pLibrary->size(); ++m) {
        nadr::SearchResult part;
        while (nFound < found.docs.size() && found.docs[nFound] < m_vecOffsets[m + 1]) {
            part.docs.push_back(found.docs[nFound] - m_vecOffsets[m]);
            part.hits.push_back(found.hits[nFound]);
            ++nFound;
        }
        // Tested only after the loop above has moved nFound past this member. Skipped sooner, its
        // documents would fall to the next member, whose larger offset would make the subtraction
        // wrap.
        if (part.docs.empty() || (nMemberSlot >= 0 && m != nRangeMember))
            continue;
        const nadr::OpenedMember& member = m_pLibrary->Member(m);
        nadr::ResultRowSet own =
            CSearchQuery::Rows(member.Contents(), nMemberSlot <= 0 ? CSearchQuery::kWholeWork : nMemberSlot, part);
        const std::u16string strPrefix = nadr::Utf8ToUtf16(member.name) + u"／";
        for (nadr::SearchNodeTag& row : own.rows) {
            row.doc += m_vecOffsets[m];
            row.category = strPrefix + row.category;
            rows.rows.push_back(std::move(row));
        }
        rows.total += own.total;
    }
    // By page, as a data set's rows; members in order on equal pages.
    std::stable_sort(rows.rows.begin(), rows.rows.end(),
                     [](const nadr::SearchNodeTag& a, const nadr::SearchNodeTag& b) { return a.page < b.page; });
    return rows;
}

int CReaderData::OpenResultPage(const nadr::Query& query, bool bVariants, nadr::Scope scope, std::uint32_t nDoc,
                                std::vector<char>& out, bool bSkips, std::vector<nadr::HitAnchor>* pAnchors,
                                const nadr::FormSet* pExcluded) const
{
    const std::optional<Place> place = PlaceOf(nDoc);
    if (!place)
        return 0;
    const nadr::CIndex& index = m_bLibrary ? *m_pLibrary->Member(place->nMember).index : m_Index;
    // A data set has member 0, and Close leaves one set of skip points for it, so the same lookup
    // serves both cases.
    return nadr::OpenResultPage(index, query, bVariants, scope, place->nDoc, out,
                                bSkips ? &m_vecSkips[place->nMember] : nullptr, pAnchors, pExcluded);
}

int CReaderData::OpenSimilarPage(const nadr::SimilarPassage& place, std::uint32_t nDoc, std::vector<char>& out) const
{
    if (!m_bLibrary)
        return nadr::OpenSimilarPage(m_Index, place, nDoc, out);
    const std::optional<Place> where = PlaceOf(nDoc);
    if (!where)
        return 0;
    // A place never runs on from one member into the next.
    nadr::SimilarPassage own = place;
    // The offset is widened before the minus sign: negating an unsigned 32-bit 3 would give
    // 4294967293 instead of -3. Only the copy moves, so the caller's place keeps its library
    // numbers.
    own.MoveDocs(-std::int64_t(m_vecOffsets[where->nMember]));
    return nadr::OpenSimilarPage(*m_pLibrary->Member(where->nMember).index, own, where->nDoc, out);
}

nadr::IndexSet CReaderData::Indexes() const
{
    return m_bLibrary ? nadr::IndexSet(*m_pLibrary) : nadr::IndexSet(m_Index);
}
