/*
 * Carries out the reader's commands and keeps what stands between them: the search, its rows and
 * forms, the page read and the history. A search goes from typed text through RunSearch to rows;
 * ticking a form or choosing a range makes the rows anew from m_found without searching again.
 * Pages come out as a PageView whose bytes are marked for a similar place, marked for a query, or
 * plain; PageRead tries them in that order. Commands that open a page move m_browse first, then
 * fill the view with FollowPageRead, then record it with VisitPageRead.
 */
#include "session/readersession.h"

#include "data/format.h"
#include "data/search.h"
#include "render/resultpage.h"
#include "render/similarpage.h"

#include <algorithm>
#include <memory>

CReaderSession::CReaderSession()
{
    // The node tree hangs below a root that exists before any contents file
    // is read, so that a range lookup always has a tree to walk.
    m_Contents.m_pRootNode = std::make_unique<nadr::ContentsNodeTag>();
    m_Contents.m_pRootNode->name = u"root";
}

CReaderSession::~CReaderSession()
{
    m_Data.Close();
}

bool CReaderSession::Open(const std::string& strFolder, int nScope)
{
    m_strDataFolder = strFolder;
    m_nScope = nScope;
    return m_Data.Open(m_strDataFolder, nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope)));
}

// Only the index changes: the contents table, rows and query stay until something else replaces
// them.
bool CReaderSession::ChangeScope(int nScope)
{
    return Open(m_strDataFolder, nScope);
}

bool CReaderSession::ReadContents(nadr::Status* pError)
{
    // Read into a local table, so a failed read leaves the old tree in place and only the range is
    // reset.
    nadr::ContentsTable table;
    if (!m_Data.ReadContents(m_strDataFolder, table, pError)) {
        // Without contents there is no tree to choose a range from.
        m_nRangeItem = 0;
        return false;
    }
    m_Contents = std::move(table);
    m_nRangeItem = CSearchQuery::kWholeWork;
    return true;
}

// ---- search ----

CReaderSession::SearchRun CReaderSession::RunSearch(std::u16string_view typed, int nMatchMode, bool bVariants,
                                                    int nRangeItem, nadr::MatchUnit unit)
{
    // Two checks can stop the search: one on the range and the typed text, one on the parsed
    // query. m_arrDocs and m_arrHits are written only after both, so a query turned away leaves
    // the last documents standing for Search to keep or clear.
    SearchRun run;
    run.strQuery = CSearchQuery::Normalize(typed);
    run.check = CSearchQuery::Validate(nRangeItem, m_Contents.m_nNodeCount(), run.strQuery);
    if (run.check != CSearchQuery::Check::Ok)
        return run;
    run.query = nadr::ParseQuery(run.strQuery, nMatchMode == 0 ? nadr::MatchMode::kAll : nadr::MatchMode::kAny, unit);
    run.check = CSearchQuery::CheckParsed(run.query);
    if (run.check != CSearchQuery::Check::Ok)
        return run;
    // The volume or book of every document, when "and" meets there.
    std::vector<std::uint32_t> unitOfDoc;
    if (unit != nadr::MatchUnit::kPage && m_Contents.m_pRootNode)
        unitOfDoc =
            nadr::UnitOfDocuments(*m_Contents.m_pRootNode, unit == nadr::MatchUnit::kBook, m_Data.GetDocCount());
    nadr::SearchResult found = m_Data.Search(run.query, bVariants, unitOfDoc);
    run.rows = m_Data.Rows(m_Contents, nRangeItem, found);
    m_arrDocs = std::move(found.docs);
    m_arrHits = std::move(found.hits);
    return run;
}

// Marks the page for the standing query, passing on the forms the reader unticked and entering the
// posting lists by the skip points. Empty bytes mean there is nothing to show, and NoteUnreadable
// then checks the record for a reason.
CReaderSession::RowPage CReaderSession::BuildRowPage(std::uint32_t nDoc, std::vector<nadr::HitAnchor>* pAnchors) const
{
    RowPage page;
    page.nAnchors = m_Data.OpenResultPage(m_query, m_bVariants, static_cast<nadr::Scope>(m_nScope), nDoc, page.vecBytes,
                                          true, pAnchors, &m_excludedForms);
    page.bShown = !page.vecBytes.empty();
    page.bMarked = page.bShown;
    page.nDoc = nDoc;
    NoteUnreadable(page, nDoc);
    return page;
}

void CReaderSession::NoteUnreadable(PageView& page, std::uint32_t nDoc) const
{
    if (page.bShown)
        return;
    if (nadr::Status s = m_Data.CheckRecord(nDoc); !s.ok())
        page.strReadError = s.message();
}

CReaderSession::PageView CReaderSession::BuildSimilarPage(std::uint32_t nDoc) const
{
    PageView page;
    // Both ends count: a place from document 10 to 12 is marked on 12 but not on 13. Outside it
    // the view comes back unshown and PageRead tries the next kind of page.
    if (!m_similarPlace || nDoc < m_similarPlace->doc || nDoc > m_similarPlace->endDoc)
        return page;
    page.nAnchors = std::max(0, m_Data.OpenSimilarPage(*m_similarPlace, nDoc, page.vecBytes));
    page.bShown = !page.vecBytes.empty();
    // A marked page: it goes to a result file and its anchor is shown.
    page.bMarked = page.bShown;
    page.nDoc = nDoc;
    NoteUnreadable(page, nDoc);
    return page;
}

CReaderSession::PageView CReaderSession::OpenSimilarPlace(const nadr::SimilarPassage& place)
{
    // BuildSimilarPage reads m_similarPlace, so it has to stand before the page is built. If no
    // page comes of it, it is dropped before the browse position, hits or history have moved.
    m_similarPlace = place;
    PageView page = BuildSimilarPage(place.doc);
    if (!page.bShown) {
        m_similarPlace.reset();
        return page;
    }
    m_browse.FollowDocument(Records(), place.doc);
    m_hits.m_nHitCount = page.nAnchors;
    m_hits.m_nCurHit = 0;
    FollowPageRead(page);
    // Recorded as a page browsed: coming back to it reads it again, with
    // the place marked while it stands.
    VisitPageRead(page, place.doc, false);
    return page;
}

void CReaderSession::LeaveResultPage()
{
    m_hits.m_nHitCount = 0;
    m_hits.m_nCurHit = 0;
    m_hits.m_nShownDoc = -1;
}

void CReaderSession::ClearResults()
{
    m_vecResults.clear();
    m_arrDocs.clear();
    m_arrHits.clear();
    m_found = {};
    m_vecRangeDocs.clear();
    m_pager.Reset(0);
}

void CReaderSession::ResetWrittenForms()
{
    m_formFilter = {};
    m_vecForms.clear();
    m_excludedForms.clear();
}

// Commits a search in steps: RunSearch looks, the switch settles the rows, then query, forms,
// order and hit position are replaced. The page on screen is read again last, because PageRead
// marks it from m_query, m_excludedForms and m_similarPlace, which must be the new ones by then.
CReaderSession::SearchOutcome CReaderSession::Search(std::u16string_view typed, int nMatchMode, bool bVariants,
                                                     int nRangeItem, nadr::MatchUnit unit)
{
    m_hits.m_nCurHit = 0;
    SearchRun run = RunSearch(typed, nMatchMode, bVariants, nRangeItem, unit);
    SearchOutcome outcome;
    outcome.check = run.check;
    outcome.strMessage = CSearchQuery::RefusalMessage(run.check, run.query);
    switch (run.check) {
    case CSearchQuery::Check::NoRange:
    case CSearchQuery::Check::Empty:
        // Nothing was searched: the rows on show stay, and so does the
        // query they are marked with.
        return outcome;
    case CSearchQuery::Check::Refused:
    case CSearchQuery::Check::Syntax:
    case CSearchQuery::Check::NoCharacter:
        // Nothing can match: no rows, and none of the last search's either.
        ClearResults();
        break;
    case CSearchQuery::Check::Ok:
        m_vecResults = std::move(run.rows.rows);
        m_pager.Reset(m_vecResults.size());
        // The full result is kept apart from m_arrDocs, which SetFormTicked narrows; later choices
        // of form or range start from this copy.
        m_found.docs = m_arrDocs;
        m_found.hits = m_arrHits;
        m_vecRangeDocs.clear();
        m_vecRangeDocs.reserve(m_vecResults.size());
        for (const nadr::SearchNodeTag& row : m_vecResults)
            m_vecRangeDocs.push_back(row.doc);
        break;
    }
    // Numbers the search, refused ones too. A written forms job started under 7 is dropped by
    // TakeWrittenForms once the number is 8.
    ++m_nSearch;
    // The search's marks replace a similar place's.
    m_similarPlace.reset();
    ResetWrittenForms();
    // The hits on screen belong to the last search: F3 must not bring back
    // a page of it.
    LeaveResultPage();
    m_order.Reset();
    m_strKeywords = std::move(run.strQuery);
    // After a refusal an empty query stands in place of the last one, while m_strKeywords keeps
    // what was typed. The move comes after RefusalMessage has read run.query.
    m_query = run.check == CSearchQuery::Check::Ok ? std::move(run.query) : nadr::Query{};
    m_nMatchMode = nMatchMode;
    m_matchUnit = unit;
    m_bVariants = bVariants;
    m_nSearchRange = nRangeItem;
    outcome.bRowsChanged = true;
    outcome.strSummary = CSearchQuery::Summary(m_vecResults.size(), run.rows.total);
    // The page on screen shows the marks of the search standing now, or
    // none after a refusal.
    if (m_browse.m_nCurItem != 0)
        outcome.page = PageRead(m_browse.m_nCurItem, m_browse.m_nCurPage);
    return outcome;
}

// The span points into m_vecResults and holds only until a search, sort, form or range changes the
// rows.
std::span<const nadr::SearchNodeTag> CReaderSession::CurrentRows() const
{
    const CResultPager::RowSpan rows = m_pager.CurrentRows();
    if (rows.nFirst >= rows.nEnd || rows.nEnd > m_vecResults.size())
        return {};
    return std::span<const nadr::SearchNodeTag>(m_vecResults).subspan(rows.nFirst, rows.nEnd - rows.nFirst);
}

bool CReaderSession::SortResults(int nColumn)
{
    if (!m_order.Click(m_vecResults, nColumn))
        return false;
    m_pager.Reset(m_vecResults.size());
    return true;
}

CReaderSession::RowPage CReaderSession::OpenRow(std::uint32_t nDoc)
{
    // Otherwise PageRead would go on preferring the similar place's marks on the pages turned to
    // from here.
    m_similarPlace.reset();
    RowPage page = BuildRowPage(nDoc);
    m_browse.FollowDocument(Records(), nDoc);
    m_hits.m_nHitCount = page.nAnchors;
    m_hits.m_nCurHit = 0;
    FollowPageRead(page);
    VisitPageRead(page, nDoc, true);
    return page;
}

CReaderSession::RowPage CReaderSession::OpenRowAtHit(std::uint32_t nDoc, std::size_t nKeyword, std::uint32_t nPosition)
{
    m_similarPlace.reset();
    std::vector<nadr::HitAnchor> vecAnchors;
    RowPage page = BuildRowPage(nDoc, &vecAnchors);
    m_browse.FollowDocument(Records(), nDoc);
    for (const nadr::HitAnchor& anchor : vecAnchors)
        if (anchor.keyword == nKeyword && anchor.position == nPosition) {
            page.nHitAnchor = anchor.anchor;
            break;
        }
    m_hits.m_nHitCount = page.nAnchors;
    m_hits.m_nCurHit = page.nHitAnchor;
    FollowPageRead(page);
    VisitPageRead(page, nDoc, true);
    return page;
}

void CReaderSession::CarryLastSearch(CSearchJob& job) const
{
    job.strDataFolder = m_strDataFolder;
    job.nScope = m_nScope;
    job.query = m_query;
    job.bVariants = m_bVariants;
}

CConcordanceJob CReaderSession::MakeConcordanceJob(const nadr::ConcordanceOptions& options) const
{
    CConcordanceJob job;
    CarryLastSearch(job);
    // Without rows (a refused query) the job has nothing to do.
    if (!m_vecResults.empty()) {
        // These are the documents left after unticked forms, across the whole work; the range
        // travels separately in nRangeItem.
        job.vecDocs = m_arrDocs;
        job.vecHits = m_arrHits;
    }
    // The range the rows were made for, which can differ from m_nRangeItem when ChooseRange kept
    // the rows.
    job.nRangeItem = m_nSearchRange;
    job.options = options;
    job.options.excluded = m_excludedForms;
    return job;
}

// ---- written forms ----

bool CReaderSession::QueryHasVariants() const
{
    for (const nadr::Keyword& keyword : m_query.keywords)
        for (const nadr::QueryToken& token : keyword.tokens) {
            int nSlot = 0;
            if (token.kind == nadr::QueryToken::kChar &&
                m_Data.Index().Variants().FindVariantSlot(token.codePoint, nSlot))
                return true;
        }
    return false;
}

CWrittenFormsJob CReaderSession::MakeWrittenFormsJob() const
{
    CWrittenFormsJob job;
    job.nSearch = m_nSearch;
    // A character outside every variant group is found only as itself (no
    // two characters share a slot), so such a query has one form per
    // keyword: 不 would have its 164 644 pages read for nothing.
    if (!m_bVariants || m_found.docs.empty() || !QueryHasVariants())
        return job;
    CarryLastSearch(job);
    // All documents found, not m_arrDocs: that list may already be narrowed by unticked forms,
    // which still have to be listed.
    job.vecDocs = m_found.docs;
    job.vecRangeDocs = m_vecRangeDocs;
    return job;
}

bool CReaderSession::TakeWrittenForms(CWrittenFormsJob::Result result)
{
    if (result.nSearch != m_nSearch || !result.status.ok())
        return false;
    m_formFilter = std::move(result.table);
    m_vecForms = std::move(result.forms);
    return true;
}

std::vector<CReaderSession::FormRow> CReaderSession::WrittenForms() const
{
    std::vector<FormRow> forms;
    forms.reserve(m_vecForms.size());
    for (const nadr::FormTally& f : m_vecForms)
        forms.push_back({f.keyword, f.form, f.hits, f.pages, f.typed, !m_excludedForms.count({f.keyword, f.form})});
    return forms;
}

bool CReaderSession::HasFormChoice() const
{
    // Compares neighbours, so it relies on the forms of one keyword standing together: keywords 0,
    // 0, 1 give a choice, 0, 1, 2 give none.
    for (std::size_t i = 1; i < m_vecForms.size(); ++i)
        if (m_vecForms[i].keyword == m_vecForms[i - 1].keyword)
            return true;
    return false;
}

CReaderSession::SearchOutcome CReaderSession::SetFormTicked(std::size_t nKeyword, const std::u16string& strForm,
                                                            bool bTicked)
{
    SearchOutcome outcome;
    const bool bListed = std::any_of(m_vecForms.begin(), m_vecForms.end(), [&](const nadr::FormTally& f) {
        return f.keyword == nKeyword && f.form == strForm;
    });
    if (!bListed)
        return outcome;
    const nadr::FormKey key{nKeyword, strForm};
    // Unticking inserts the key, ticking erases it. When the set does not change, as when a form
    // is unticked twice, the rows need no rebuilding and the similar place stays.
    if (bTicked ? m_excludedForms.erase(key) == 0 : !m_excludedForms.insert(key).second)
        return outcome;
    m_similarPlace.reset();

    nadr::SearchResult kept;
    // The rows are made for the range they already had, but kept covers the whole work, so
    // m_arrDocs can be wider than the rows.
    const std::uint64_t nHits = ListKeptRows(m_nSearchRange, kept);
    m_arrDocs = std::move(kept.docs);
    m_arrHits = std::move(kept.hits);
    // The page on screen was marked with the forms as they were.
    m_hits.m_nCurHit = 0;
    LeaveResultPage();
    outcome.bRowsChanged = true;
    outcome.strSummary = CSearchQuery::Summary(m_vecResults.size(), nHits);
    if (m_browse.m_nCurItem != 0)
        outcome.page = PageRead(m_browse.m_nCurItem, m_browse.m_nCurPage);
    return outcome;
}

const nadr::ContentsNodeTag* CReaderSession::NodeOfSlot(int nSlot) const
{
    if (nSlot <= 0 || static_cast<std::size_t>(nSlot) >= m_Contents.m_NodeItem.size())
        return nullptr;
    return nadr::FindNode(m_Contents.m_pRootNode.get(), m_Contents.m_NodeItem[static_cast<std::size_t>(nSlot)]);
}

// ---- the page read ----

void CReaderSession::FollowPageRead(PageView& page) const
{
    // Copies the position from m_browse, so the caller must have moved it to this page first.
    page.nSlot = m_browse.m_nCurItem;
    page.nPage = m_browse.m_nCurPage;
    if (const std::optional<CBrowseState::SliderRange> range = SliderRange(page.nSlot))
        page.slider = *range;
    page.strPageCounter = PageCounterText();
}

// Reads a page of a volume and makes it the current one, but leaves the history alone: Search also
// comes through here to mark the page on screen anew, and an entry added then could cut off the
// pages ahead. Commands that browse call VisitPageRead themselves.
CReaderSession::PageView CReaderSession::PageRead(int nSlot, int nPage)
{
    PageView page;
    if (nSlot <= 0 || static_cast<std::size_t>(nSlot) >= m_Contents.m_NodeItem.size())
        return page;
    const nadr::ContentsRecord& r = m_Contents.m_NodeItem[static_cast<std::size_t>(nSlot)];
    std::int64_t nDoc = -1;
    // docID is one more than the document it starts at: a record with docID 11 is looked through
    // from document 10. Up to here nothing has changed, so a page not found leaves position and
    // hits as they were.
    if (!m_Data.FindPage(std::int64_t{r.docID} - 1, nPage, nDoc) || nDoc < 0)
        return page;
    LeaveResultPage();
    m_browse.m_nCurItem = nSlot;
    m_browse.m_nCurPage = nPage;
    // First the similar place, then the standing search, then the plain text. Each later kind is
    // tried only if the ones before gave no bytes.
    if (m_similarPlace)
        page = BuildSimilarPage(static_cast<std::uint32_t>(nDoc));
    if (!page.bShown && HasStandingSearch())
        page = BuildRowPage(static_cast<std::uint32_t>(nDoc));
    if (!page.bShown) {
        std::string strText;
        if (m_Data.ReadText(static_cast<std::uint32_t>(nDoc), strText)) {
            page.vecBytes.assign(strText.begin(), strText.end());
            page.bShown = true;
            page.nDoc = nDoc;
        }
        NoteUnreadable(page, static_cast<std::uint32_t>(nDoc));
    }
    m_hits.m_nHitCount = page.nAnchors;
    FollowPageRead(page);
    return page;
}

void CReaderSession::VisitPageRead(const PageView& page, std::uint32_t nDoc, bool bRow)
{
    if (!page.bShown)
        return;
    // An empty strQuery is what tells ShowHistoryEntry that the page was browsed. nDoc stays 0
    // then, whatever the caller passed, so the same page reached by browsing and as a similar
    // place makes equal entries, and Visit keeps one.
    CNavHistory::Entry entry;
    entry.nSlot = page.nSlot;
    entry.nPage = page.nPage;
    if (bRow) {
        entry.nDoc = nDoc;
        entry.strQuery = m_strKeywords;
        entry.nMatchMode = m_nMatchMode;
        entry.bVariants = m_bVariants;
        entry.nScope = m_nScope;
    }
    m_history.Visit(entry);
}

void CReaderSession::PageShown(const std::string& strPath, const PageView& page)
{
    if (!page.bMarked) {
        LeaveResultPage();
        return;
    }
    m_hits.ResultPageShown(strPath, page.nAnchors);
    m_hits.m_nCurHit = page.nHitAnchor;
    m_hits.m_nShownDoc = page.nDoc;
}

// ---- back and forward, citations ----

CReaderSession::PageView CReaderSession::ShowHistoryEntry(const std::optional<CNavHistory::Entry>& entry)
{
    // None of the paths below calls VisitPageRead, so going back and forward moves through the
    // list without changing it.
    if (!entry)
        return {};
    if (entry->strQuery.empty())
        return PageRead(entry->nSlot, entry->nPage);
    // The same text, mode and variants as the standing search: its parsed query, skip points and
    // unticked forms serve again.
    if (entry->strQuery == m_strKeywords && entry->nMatchMode == m_nMatchMode && entry->bVariants == m_bVariants) {
        PageView page = BuildRowPage(entry->nDoc);
        m_browse.FollowDocument(Records(), entry->nDoc);
        m_hits.m_nHitCount = page.nAnchors;
        m_hits.m_nCurHit = 0;
        FollowPageRead(page);
        return page;
    }
    // A page of an earlier search: marked with its own query. The skip
    // points belong to the present query, so none are used.
    PageView page;
    // Parsed again from the text kept in the entry. No forms are excluded, since those were
    // unticked for the present search.
    const nadr::Query query =
        nadr::ParseQuery(entry->strQuery, entry->nMatchMode == 0 ? nadr::MatchMode::kAll : nadr::MatchMode::kAny);
    page.nAnchors = m_Data.OpenResultPage(query, entry->bVariants, static_cast<nadr::Scope>(m_nScope), entry->nDoc,
                                          page.vecBytes, false);
    page.bShown = page.bMarked = !page.vecBytes.empty();
    NoteUnreadable(page, entry->nDoc);
    m_hits.m_nHitCount = page.nAnchors;
    m_hits.m_nCurHit = 0;
    m_browse.FollowDocument(Records(), entry->nDoc);
    FollowPageRead(page);
    return page;
}

std::u16string CReaderSession::CitationOfPageRead(CCitation::Form form) const
{
    if (m_browse.m_nCurItem == 0)
        return {};
    return CCitation::Format(Records(), m_browse.m_nCurItem, m_browse.m_nCurPage, form);
}

CReaderSession::PageView CReaderSession::GoToCitation(std::u16string_view text)
{
    const std::optional<CCitation::Place> place = CCitation::Find(Records(), text);
    // DocumentPage reads the text on trial, keeping the given page number because of the 0.
    // PageRead moves the position once the page is found, even if its text then fails, so a place
    // that cannot be read is turned away here first.
    if (!place || !DocumentPage(place->nSlot, 0, place->nPage))
        return {};
    PageView page = PageRead(place->nSlot, place->nPage);
    VisitPageRead(page, 0, false);
    return page;
}

CReaderSession::PageView CReaderSession::GoToPath(const std::vector<std::u16string>& path, int nPage)
{
    const std::optional<CCitation::Place> place = CCitation::FindPath(Records(), path, nPage);
    if (!place || !DocumentPage(place->nSlot, 0, place->nPage))
        return {};
    PageView page = PageRead(place->nSlot, place->nPage);
    VisitPageRead(page, 0, false);
    return page;
}

// ---- the range ----

std::uint64_t CReaderSession::ListKeptRows(int nSlot, nadr::SearchResult& kept)
{
    // Starts from m_found each time, so ticking a form again brings its rows back. kept goes to
    // the caller, not limited to the range.
    kept = m_formFilter.Apply(m_found, m_excludedForms);
    nadr::ResultRowSet rows = m_Data.Rows(m_Contents, nSlot, kept);
    // The rows keep the order the reader chose.
    if (m_order.m_nColumn >= 0)
        CResultOrder::Sort(rows.rows, m_order.m_nColumn, m_order.m_bDescending);
    m_vecResults = std::move(rows.rows);
    m_pager.Reset(m_vecResults.size());
    return rows.total;
}

CReaderSession::SearchOutcome CReaderSession::RowsInRange(int nSlot)
{
    SearchOutcome outcome;
    // kept depends on the forms and not on the range, so it is dropped here, and m_arrDocs and
    // m_arrHits stay.
    nadr::SearchResult kept;
    const std::uint64_t nHits = ListKeptRows(nSlot, kept);
    m_vecRangeDocs.clear();
    m_vecRangeDocs.reserve(m_vecResults.size());
    for (const nadr::SearchNodeTag& row : m_vecResults)
        m_vecRangeDocs.push_back(row.doc);
    m_nSearchRange = nSlot;
    outcome.bRowsChanged = true;
    outcome.strSummary = CSearchQuery::Summary(m_vecResults.size(), nHits);
    return outcome;
}

CReaderSession::SearchOutcome CReaderSession::ChooseRange(int nSlot)
{
    m_nRangeItem = nSlot;
    if (!HasStandingSearch() || nSlot == m_nSearchRange)
        return {};
    if (nSlot != CSearchQuery::kWholeWork) {
        const nadr::ContentsNodeTag* pNode = NodeOfSlot(nSlot);
        // A part without result pages does not empty the list: the rows and m_nSearchRange keep
        // the last range.
        if (!pNode || Distribution().Of(*pNode).pages == 0)
            return {};
    }
    return RowsInRange(nSlot);
}

CReaderSession::SearchOutcome CReaderSession::RunHistoryEntry(const CSearchHistory::Entry& entry)
{
    if (entry.nScope != m_nScope)
        ChangeScope(entry.nScope);
    // The range is taken only if the present table has it: with a node count of 50, slot 49 is
    // taken and 50 is not, and the range chosen before then stays.
    if (entry.nRangeItem == CSearchQuery::kWholeWork ||
        (entry.nRangeItem > 0 && entry.nRangeItem < m_Contents.m_nNodeCount()))
        m_nRangeItem = entry.nRangeItem;
    return Search(entry.strKeywords, entry.nMatchMode, entry.bVariants, entry.unit);
}

// ---- browsing ----

std::optional<std::string> CReaderSession::DocumentPage(int nSlot, int nUseFirstPage, int nPage) const
{
    if (nSlot <= 0 || static_cast<std::size_t>(nSlot) >= m_Contents.m_NodeItem.size())
        return std::nullopt;
    const nadr::ContentsRecord& r = m_Contents.m_NodeItem[static_cast<std::size_t>(nSlot)];
    // 1 swaps the given page number for the record's own curFileName; other values keep nPage.
    if (nUseFirstPage == 1)
        nPage = r.curFileName;
    std::int64_t nDoc = -1;
    if (!m_Data.FindPage(std::int64_t{r.docID} - 1, nPage, nDoc) || nDoc < 0)
        return std::nullopt;
    std::string strText;
    if (!m_Data.ReadText(static_cast<std::uint32_t>(nDoc), strText))
        return std::nullopt;
    return strText;
}

CReaderSession::PageView CReaderSession::SelectVolume(int nSlot)
{
    // Tried on a copy: m_browse itself is moved by PageRead, and only if the page is found.
    CBrowseState browse = m_browse;
    if (!browse.SelectVolume(Records(), nSlot))
        return {};
    PageView page = PageRead(nSlot, browse.m_nCurPage);
    VisitPageRead(page, 0, false);
    return page;
}

// There is no bounds check here; a page number that FindPage does not find changes nothing in
// PageRead and gives an unshown view.
CReaderSession::PageView CReaderSession::StepPage(int nDelta)
{
    PageView page = GoToPage(m_browse.m_nCurPage + nDelta);
    return page;
}

CReaderSession::PageView CReaderSession::StepVolume(int nDelta)
{
    // Only the sign counts: 5 moves one volume on, and 0 or less one back. Slot 0 means there is
    // no volume that way.
    const int nSlot = nDelta > 0 ? m_browse.FindNextVolume(Records()) : m_browse.FindPrevVolume(Records());
    if (nSlot == 0)
        return {};
    return SelectVolume(nSlot);
}

CReaderSession::PageView CReaderSession::GoToPage(int nPage)
{
    if (m_browse.m_nCurItem == 0)
        return {};
    PageView page = PageRead(m_browse.m_nCurItem, nPage);
    VisitPageRead(page, 0, false);
    return page;
}

CReaderSession::PageView CReaderSession::GoToTypedPage(std::u16string_view text)
{
    const std::optional<int> nPage = m_browse.TypedPage(Records(), text);
    if (!nPage)
        return {};
    return GoToPage(*nPage);
}

std::optional<CBrowseState::SliderRange> CReaderSession::SliderRange(int nSlot) const
{
    if (nSlot <= 0 || static_cast<std::size_t>(nSlot) >= m_Contents.m_NodeItem.size())
        return std::nullopt;
    return CBrowseState::RangeOf(m_Contents.m_NodeItem[static_cast<std::size_t>(nSlot)]);
}
