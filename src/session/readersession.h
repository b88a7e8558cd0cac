#pragma once
// One reader's session over one data set, without widgets: the open index,
// the contents, the rows of the last search with their list paging, the
// hits of the last result page opened and the volume being browsed. The
// panel shows this state and forwards the user's commands here; tests drive
// it directly.
//
// Scopes: 0 whole text, 1 main text, 2 annotations. Each has its own index
// files; the session keeps the index of its scope open, and result pages
// are marked in that scope.
//
// Failures are values: Open and ReadContents return false and leave the
// reason in the index's LastError() or the given status; the caller shows
// the message.

#include "data/contents.h"
#include "data/index.h"
#include "data/postingskips.h"
#include "query/query.h"
#include "data/resultrows.h"
#include "data/hitdistribution.h"
#include "render/hitpage.h"
#include "session/browsestate.h"
#include "session/concordancejob.h"
#include "session/citation.h"
#include "session/hitstate.h"
#include "session/navhistory.h"
#include "session/readerdata.h"
#include "session/resultorder.h"
#include "session/resultpager.h"
#include "session/searchhistory.h"
#include "session/searchquery.h"
#include "session/writtenformsjob.h"
#include "stats/similarpassages.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CReaderSession {
public:
    enum : int { kWholeText = 0, kMainText = 1, kAnnotations = 2 };

    // What a command that moves the page read puts on screen: the page,
    // where to show it, and the slider and page box that follow it. One
    // value for every such command, so that the view applies them all in
    // one place.
    struct PageView {
        // False: nothing to show (no such page, no volume that way); the
        // view keeps its page and nothing else changed.
        bool bShown = false;
        std::vector<char> vecBytes;
        // Marked with the last search (a result row, or any page read while
        // a search stands): its anchors are the hits F3 steps through.
        bool bMarked = false;
        int nAnchors = 0; // anchors "#0000" .. on a marked page
        int nHitAnchor = 0; // the anchor to show
        int nSlot = 0; // the volume read
        int nPage = 0; // the page read
        std::int64_t nDoc = -1; // the document shown; -1 with nothing shown
        CBrowseState::SliderRange slider;
        std::string strPageCounter; // "%d/%d", the toolbar's page box
        // Not shown because the page's record is damaged: what names it.
        // The data set opens without walking its records, so this is where
        // the damage comes to light.
        std::string strReadError;
    };
    using RowPage = PageView;

    // What a search command did to the session.
    struct SearchOutcome {
        CSearchQuery::Check check = CSearchQuery::Check::Ok;
        // The rows were replaced (by a search) or emptied (by a refused
        // query); the list and the summary must follow. False for no range
        // and an empty query: the last search's rows stay.
        bool bRowsChanged = false;
        std::string strSummary; // "全部で %d 頁で、%d 箇所でした。" when bRowsChanged
        std::string strMessage; // what to say of a refusal; empty for Ok
        // The page read, marked again for the rows as they are now (or
        // unmarked when no search stands); not shown when none is read.
        PageView page;
    };

    CReaderSession();
    ~CReaderSession();
    CReaderSession(const CReaderSession&) = delete;
    CReaderSession& operator=(const CReaderSession&) = delete;

    // Opens the index of scope nScope (0, 1, 2; another value is the whole
    // text) in data folder strFolder and remembers the folder for
    // ReadContents and scope changes. False leaves the index closed;
    // Index().LastError() says why.
    bool Open(const std::string& strFolder, int nScope = kWholeText);
    // The mode (0 and, 1 or) and variant setting that the controls show
    // until the first search, when the reader chose others to start with.
    void SetStartOptions(int nMatchMode, bool bVariants)
    {
        m_nMatchMode = nMatchMode == 1 ? 1 : 0;
        m_bVariants = bVariants;
    }
    // Closes the index and opens the one of nScope in the same folder; the
    // rows, the hits and the browsing stay. Scope() is set even when the
    // index cannot be opened.
    bool ChangeScope(int nScope);

    // Reads the contents file of the data folder. False (with *pError set)
    // keeps the table as it was.
    bool ReadContents(nadr::Status* pError = nullptr);
    // Empty when the contents cover every document of the open index;
    // otherwise a message naming the contents file and what is left out.
    std::string UncoveredContentsMessage() const
    {
        return m_Data.IsOpen() ? nadr::ContentsCoverageMessage(m_Contents, m_Data.GetDocCount()) : std::string();
    }
    std::span<const nadr::ContentsRecord> Records() const { return m_Contents.m_NodeItem; }

    // The search command: typed text (U+3000 separates keywords like
    // U+0020), "and" (nMatchMode 0) or "or" (1), variants, the slot of the
    // range record, and where "and" must meet (a page, a volume or a book).
    // Refusals in this order: no range, empty text, a query the parser
    // refuses or cannot read. A search (also one that finds nothing) and a
    // refused query replace the rows; the other refusals change nothing but
    // the current hit, which every command resets to 0.
    SearchOutcome Search(std::u16string_view typed, int nMatchMode, bool bVariants, int nRangeItem,
                         nadr::MatchUnit unit = nadr::MatchUnit::kPage);
    // The same over the range chosen (Range()).
    SearchOutcome Search(std::u16string_view typed, int nMatchMode, bool bVariants,
                         nadr::MatchUnit unit = nadr::MatchUnit::kPage)
    {
        return Search(typed, nMatchMode, bVariants, m_nRangeItem, unit);
    }
    // The rows of the current list page.
    std::span<const nadr::SearchNodeTag> CurrentRows() const;

    // A header click on the result list: sorts the whole result by that
    // column (a second click reverses) and shows list page 1. False for a
    // column that is not one of the four.
    bool SortResults(int nColumn);

    // The marked page of document nDoc for the last search, in the current
    // scope. Sets the hit count to its anchors and the current hit to 0,
    // and makes the page the one read: the page and volume steps, the
    // slider and the page box continue from it.
    RowPage OpenRow(std::uint32_t nDoc);
    // The same page, with nHitAnchor the first anchor of the hit of keyword
    // nKeyword at index position nPosition (a concordance line's hit); 0
    // when no marked hit starts there.
    RowPage OpenRowAtHit(std::uint32_t nDoc, std::size_t nKeyword, std::uint32_t nPosition);

    // A place found by a similar-passage search (the 類似 list): the page
    // where it starts, with the place marked (render/similarpage.h), is
    // the page read. The place stays marked on every page it covers, when
    // it is stepped to or come back to, until a search, a result row or a
    // ticked form brings the search's marks back. Nothing (and no place
    // standing) when that page is not in the data set.
    PageView OpenSimilarPlace(const nadr::SimilarPassage& place);
    // The similar place whose marks pages show, or null.
    const nadr::SimilarPassage* SimilarPlace() const { return m_similarPlace ? &*m_similarPlace : nullptr; }

    // The concordance of the last search over its rows (the range), to be
    // run on another thread: the job holds copies, not the session.
    CConcordanceJob MakeConcordanceJob(const nadr::ConcordanceOptions& options) const;
    // Written forms (with variant characters, 國家 also finds 国家). A
    // search made with variants on has its forms counted by a job run on
    // another thread; the session takes the result when it comes back and
    // lists the forms of its rows. Unticking a form leaves its hits out of
    // the rows, the counts, the pages opened and the concordance, as if the
    // search had been made without it; ticking it brings them back. The
    // next search ticks every form again.
    struct FormRow {
        std::size_t nKeyword = 0; // in LastQuery().keywords
        std::u16string strForm;
        std::uint64_t nHits = 0; // in the rows of the range, every form ticked
        std::uint32_t nPages = 0;
        bool bTyped = false; // the keyword as typed
        bool bTicked = true;
    };
    // The job for the last search; nothing to do (no documents) when it
    // was made without variants, found nothing, or has no character with
    // variants.
    CWrittenFormsJob MakeWrittenFormsJob() const;
    // Takes a job's result; false (dropped) when another search came since
    // the job was made or the job failed.
    bool TakeWrittenForms(CWrittenFormsJob::Result result);
    // The forms of the last search by keyword, most hits first; empty until
    // they are counted.
    std::vector<FormRow> WrittenForms() const;
    // Whether some keyword was found in more than one form.
    bool HasFormChoice() const;
    // Ticks or unticks a form of the last search and applies the forms
    // ticked to its rows; the list restarts at page 1. bRowsChanged is
    // false (nothing changes) for a form that is not listed or already in
    // that state.
    SearchOutcome SetFormTicked(std::size_t nKeyword, const std::u16string& strForm, bool bTicked);
    const nadr::FormSet& ExcludedForms() const { return m_excludedForms; }

    // Pages and hits of the last search under any contents node (the whole
    // work, before the range).
    nadr::HitDistribution Distribution() const { return nadr::HitDistribution(m_arrDocs, m_arrHits); }
    // The node of the record in nSlot; null outside the table.
    const nadr::ContentsNodeTag* NodeOfSlot(int nSlot) const;

    // The stored page nPage of the volume in nSlot (its first page when
    // nUseFirstPage is 1), unmarked. Nothing when the slot is not a record
    // or no document of the volume carries that page.
    std::optional<std::string> DocumentPage(int nSlot, int nUseFirstPage, int nPage) const;

    // Browsing. Each command makes a page the page read, records it for
    // back and forward, and returns what to show; nothing (bShown false)
    // when the page is not there. SelectVolume starts at the volume's first
    // page; StepPage moves the page number by nDelta; StepVolume goes to
    // the nearest volume before or after (nSlot 0 when there is none);
    // GoToPage is the slider's end (nothing while no volume is read). None
    // of them changes the search range: only ChooseRange does.
    PageView SelectVolume(int nSlot);
    PageView StepPage(int nDelta);
    PageView StepVolume(int nDelta);
    PageView GoToPage(int nPage);
    // The toolbar's page box: a page number of the volume read, as typed;
    // nothing for any other text.
    PageView GoToTypedPage(std::u16string_view text);
    bool CanPrevPage() const { return m_browse.CanPrevPage(Records()); }
    bool CanNextPage() const { return m_browse.CanNextPage(Records()); }
    bool CanPrevVolume() const { return m_browse.CanPrevVolume(Records()); }
    bool CanNextVolume() const { return m_browse.CanNextVolume(Records()); }
    // The slider's range for the volume in nSlot; nothing outside the table.
    std::optional<CBrowseState::SliderRange> SliderRange(int nSlot) const;
    // "%d/%d": the document count and the page browsed.
    std::string PageCounterText() const { return m_browse.PageCounterText(m_Data.GetDocCount()); }

    // Back and forward through the pages shown. A result entry comes back
    // marked with its own query (in the current scope); a browsed one with
    // the search standing now, as any page read.
    bool CanGoBack() const { return m_history.CanBack(); }
    bool CanGoForward() const { return m_history.CanForward(); }
    PageView GoBack() { return ShowHistoryEntry(m_history.Back()); }
    PageView GoForward() { return ShowHistoryEntry(m_history.Forward()); }

    // The citation of the page read in the given form; empty while none is.
    std::u16string CitationOfPageRead(CCitation::Form form) const;
    // Go to: the page that a typed citation names becomes the page read.
    // Nothing (nothing changes) when the text names no page of the data set.
    PageView GoToCitation(std::u16string_view text);
    // The page read is the page at path/nPage (a bookmark); nothing when
    // the data set has no such page any more.
    PageView GoToPath(const std::vector<std::u16string>& path, int nPage);

    // The search range: the slot of the contents record chosen, or
    // CSearchQuery::kWholeWork (the tree's first item, the range once the
    // contents are read); 0 (none) without contents.
    int Range() const { return m_nRangeItem; }
    // The reader chose a tree item: it becomes the range. When a search
    // stands and the item holds hits of it (or is the whole work), the rows
    // follow the new range at once, with the forms ticked as they are and
    // in the order chosen; otherwise the rows stay until the next search.
    SearchOutcome ChooseRange(int nSlot);
    // A search from the keyword history: its scope, range, mode and variant
    // setting come back and it runs again. A range that is no record any
    // more leaves the range as it is.
    SearchOutcome RunHistoryEntry(const CSearchHistory::Entry& entry);
    // The last search as the keyword history keeps it: its text as
    // searched, the range chosen, the scope, the variant setting, the mode
    // and the unit; RunHistoryEntry of it searches the same again.
    CSearchHistory::Entry HistoryEntry() const
    {
        return {m_strKeywords, m_nRangeItem, m_nScope, m_bVariants, m_nMatchMode, m_matchUnit};
    }

    // A page was written to strPath and shown: F3 steps through its
    // anchors from the one shown. An unmarked page leaves nothing to step.
    void PageShown(const std::string& strPath, const PageView& page);

    // Hits of the last result page opened: the fragment of the anchor
    // nDelta away, e.g. "#0002".
    bool CanPrevHit() const { return m_hits.CanPrevHit(); }
    bool CanNextHit() const { return m_hits.CanNextHit(); }
    std::string StepHit(int nDelta) { return m_hits.StepHit(nDelta); }
    // Makes anchor nAnchor of the page on screen the current hit and
    // returns its fragment; empty (nothing changes) outside its anchors.
    std::string GoToHit(int nAnchor);

    // F3 and Alt+F3 over the whole result: the next (nDelta +1) or
    // previous (-1) hit of the page on screen, and past its last (first)
    // hit the next (previous) row of the result, in the list's order, at
    // its first (last) hit. The result's ends stop the step.
    struct HitStep {
        enum class Kind {
            kOnPage, // strFragment is the hit on the page on screen
            kOtherPage, // page is the row nRow, to be shown
            kResultEnd, // no row after the page on screen
            kResultStart, // no row before it
            kNone // no search hits on screen
        };
        Kind kind = Kind::kNone;
        std::string strFragment;
        PageView page;
        std::size_t nRow = 0; // in Rows()
        bool bListPageChanged = false; // the list shows another list page
    };
    // Whether F3 and Alt+F3 act: a marked page is on screen. Only the
    // search's hits carry on to other rows (at the result's ends they say
    // so); a similar place's marks stop at the page's ends.
    bool CanStepHitAcross() const { return m_hits.m_nHitCount > 0; }
    HitStep StepHitAcross(int nDelta);
    // "3/7 · 12/5 840": hit k of n on the page on screen, and its row r of
    // R in the result; only the first part for a page that is no row, and
    // empty without hits on screen.
    std::string ReadingPositionText() const;

    // Every hit of the page on screen with nWidth indexed characters of
    // context each side, in the order of its anchors (the find-all list).
    // Empty unless the page shows the hits of the search standing.
    struct PageHit {
        int nAnchor = 0;
        std::size_t nKeyword = 0;
        std::uint32_t nPosition = 0;
        std::u32string strLeft, strHit, strRight;
    };
    std::vector<PageHit> HitsOfPageShown(std::uint32_t nWidth = 10) const;

    // The last search: its query as typed (U+3000 made U+0020), its mode,
    // unit and variant setting; the result pages are marked with them.
    const std::u16string& Keywords() const { return m_strKeywords; }
    const nadr::Query& LastQuery() const { return m_query; }
    int MatchMode() const { return m_nMatchMode; }
    nadr::MatchUnit Unit() const { return m_matchUnit; }
    bool Variants() const { return m_bVariants; }
    // Scope of the open index and of the marking (kWholeText ..).
    int Scope() const { return m_nScope; }
    // Documents of the last search and their hit counts, parallel, before
    // the range was applied, without the forms left out.
    const std::vector<std::uint32_t>& FoundDocs() const { return m_arrDocs; }
    const std::vector<std::uint32_t>& FoundHits() const { return m_arrHits; }
    // Every row of the last search in the order chosen (not only the list
    // page on show).
    const std::vector<nadr::SearchNodeTag>& Rows() const { return m_vecResults; }
    // The list paging, the order of the rows, the hits of the result page
    // on screen and the page read; commands change them.
    const CResultPager& Pager() const { return m_pager; }
    const CResultOrder& Order() const { return m_order; }
    const CHitState& Hits() const { return m_hits; }
    const CBrowseState& Browse() const { return m_browse; }
    // The index of the data set (of a library, its first member's: the
    // variant table and the open state are what is asked of it).
    const nadr::CIndex& Index() const { return m_Data.Index(); }
    // What is read: the data set or the library, with the library's
    // members and document numbers.
    const CReaderData& Data() const { return m_Data; }
    bool IsLibrary() const { return m_Data.IsLibrary(); }
    // Why Open failed: the index's error, or the member of a library that
    // did not open, named.
    const nadr::Status& OpenError() const { return m_Data.LastError(); }
    const nadr::ContentsTable& Contents() const { return m_Contents; }

    // "<" (nDelta -1) and ">" (+1) under the result list: true when the
    // list page changed.
    bool StepListPage(int nDelta) { return nDelta < 0 ? m_pager.StepBack() : m_pager.StepForward(); }
    // The list's page box as typed (on losing the focus, or Enter).
    CResultPager::CommitResult CommitListPage(std::u16string_view typed) { return m_pager.Commit(typed); }
    // The reader leaves the data set: the index files are let go (the
    // rows, the contents and the page read stay until the session ends).
    void CloseIndex() { m_Data.Close(); }

private:
    // The last search: its query as typed (U+3000 made U+0020), its mode
    // and variant setting; the result pages are marked with them.
    std::u16string m_strKeywords;
    nadr::Query m_query;
    int m_nMatchMode = 0;
    nadr::MatchUnit m_matchUnit = nadr::MatchUnit::kPage;
    bool m_bVariants = true;
    // The slot of the range record the last search ran over.
    int m_nSearchRange = 0;
    // Scope of the open index and of the marking.
    int m_nScope = kWholeText;
    // Documents and hit counts of the last search, parallel, before the
    // range was applied, without the forms left out.
    std::vector<std::uint32_t> m_arrDocs;
    std::vector<std::uint32_t> m_arrHits;
    std::vector<nadr::SearchNodeTag> m_vecResults;
    CResultPager m_pager;
    CResultOrder m_order;
    CHitState m_hits;
    CBrowseState m_browse;
    CNavHistory m_history;
    CReaderData m_Data;
    nadr::ContentsTable m_Contents;

    struct SearchRun {
        CSearchQuery::Check check = CSearchQuery::Check::Ok;
        std::u16string strQuery;
        nadr::Query query;
        nadr::ResultRowSet rows;
    };
    // The only calls into the search core: checks and runs the query and
    // returns the rows of the range, and builds the marked page of a row.
    SearchRun RunSearch(std::u16string_view typed, int nMatchMode, bool bVariants, int nRangeItem,
                        nadr::MatchUnit unit);
    RowPage BuildRowPage(std::uint32_t nDoc, std::vector<nadr::HitAnchor>* pAnchors = nullptr) const;
    // The page of nDoc with the similar place standing marked; not shown
    // when nDoc lies outside the place.
    PageView BuildSimilarPage(std::uint32_t nDoc) const;
    // A page not shown because record nDoc is damaged gets the message
    // that names the record.
    void NoteUnreadable(PageView& page, std::uint32_t nDoc) const;

    // The page nPage of the volume in nSlot as the page read: marked with
    // the last search while one stands, the stored page otherwise.
    PageView PageRead(int nSlot, int nPage);
    // Fills in the volume, slider and page box of the page read.
    void FollowPageRead(PageView& page) const;
    // Records the page read for back and forward.
    void VisitPageRead(const PageView& page, std::uint32_t nDoc, bool bRow);
    PageView ShowHistoryEntry(const std::optional<CNavHistory::Entry>& entry);
    // The rows of the last search in range nSlot with the forms ticked, in
    // the order chosen.
    SearchOutcome RowsInRange(int nSlot);
    // Lists the rows of the last search in range nSlot, without the forms
    // left out, in the order chosen, from list page 1; `kept` receives the
    // documents and hits that remain. Returns the hits of the rows.
    std::uint64_t ListKeptRows(int nSlot, nadr::SearchResult& kept);
    // Whether the last search found something and its rows stand.
    bool HasStandingSearch() const { return !m_query.keywords.empty() && !m_found.docs.empty(); }

    void ClearResults();
    // Gives a job the data folder, scope, query and variant setting of the
    // last search.
    void CarryLastSearch(CSearchJob& job) const;
    // A new search or a refusal: every form ticked, none counted.
    void ResetWrittenForms();
    // Whether a character of the last query belongs to a variant group.
    bool QueryHasVariants() const;
    // The page on screen is no result page any more: no hits to step to.
    void LeaveResultPage();
    // Whether the page on screen is marked with the search's hits (not a
    // similar place's marks).
    bool SearchHitsShown() const;
    // Index in m_vecResults of the row of document nDoc; nothing when the
    // document is no row.
    std::optional<std::size_t> RowOfDocument(std::int64_t nDoc) const;

    std::string m_strDataFolder;
    // None until the contents are read, then the whole work.
    int m_nRangeItem = 0;
    // Counts the searches that replaced the rows: a forms job belongs to
    // one of them.
    std::uint64_t m_nSearch = 0;
    // The last search as found, before forms were left out, and the
    // documents of its rows.
    nadr::SearchResult m_found;
    std::vector<std::uint32_t> m_vecRangeDocs;
    nadr::FormFilter m_formFilter;
    std::vector<nadr::FormTally> m_vecForms;
    nadr::FormSet m_excludedForms;
    // The similar place opened last, until the search's marks come back.
    std::optional<nadr::SimilarPassage> m_similarPlace;
};
