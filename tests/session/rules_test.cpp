// The session's rule classes: browsing, list paging, hit stepping and the
// search command's checks.

#include "session/browsestate.h"
#include "session/hitstate.h"
#include "session/resultorder.h"
#include "session/resultpager.h"
#include "session/searchquery.h"

#include "text/codeconverter.h"

#include <gtest/gtest.h>

#include <vector>

using nadr::ContentsRecord;

namespace {

// A record table: slot 0 unused; two books of one category, then a second
// category, so that volume steps cross books and categories; slot 5 is a
// volume whose pages start at 7.
std::vector<ContentsRecord> Records()
{
    // Each record reads title, level, first document counted from 1, number of documents and first
    // page number. Slot 5 thus starts at document 4 and holds four, printed as pages 7 to 10. Most
    // tests below write these slot numbers out, so a record inserted here shifts their expected
    // values.
    return {
        {},
        {u"經部", 1, 1, 9, 1}, // 1
        {u"周易", 2, 1, 5, 1}, // 2
        {u"卷一", 3, 1, 3, 1}, // 3: pages 1-3
        {u"尚書", 2, 4, 4, 1}, // 4
        {u"卷二", 3, 4, 4, 7}, // 5: pages 7-10
        {u"史部", 1, 8, 2, 1}, // 6
        {u"史記", 2, 8, 2, 1}, // 7
        {u"卷一", 3, 8, 2, 1}, // 8: pages 1-2
    };
}

} // namespace

// A new state has no current item, so each of the four commands must answer no even though the
// table itself holds volumes.
TEST(BrowseState, NothingIsEnabledBeforeAVolumeIsChosen)
{
    const auto records = Records();
    CBrowseState state;
    EXPECT_FALSE(state.CanPrevPage(records));
    EXPECT_FALSE(state.CanNextPage(records));
    EXPECT_FALSE(state.CanPrevVolume(records));
    EXPECT_FALSE(state.CanNextVolume(records));
    // A slot outside the table (a damaged or empty contents file) is no volume.
    state.m_nCurItem = 40;
    // Page 2 is set so that the refusal cannot come from a missing page number; the slot alone has
    // to decide.
    state.m_nCurPage = 2;
    EXPECT_FALSE(state.CanNextPage(records));
    EXPECT_FALSE(state.CanNextVolume(records));
    // The table has nine entries, slot 0 being the unused one. Slot 0 and slot 9, one past the
    // end, are the two nearest values that must be refused.
    EXPECT_FALSE(state.SelectVolume(records, 0));
    EXPECT_FALSE(state.SelectVolume(records, 9));
}

// The limits come from the volume's own numbering, not from 1 and the document count. In slot 5
// the last page is 7 + 4 - 1 = 10, so page 9 still has a next page and page 10 has none.
TEST(BrowseState, PageCommandsStopAtTheVolumesFirstAndLastPage)
{
    const auto records = Records();
    struct Row {
        int nSlot, nPage;
        bool bPrev, bNext;
    } rows[] = {
        {3, 1, false, true}, {3, 2, true, true},   {3, 3, true, false}, {5, 7, false, true},
        {5, 9, true, true},  {5, 10, true, false}, {8, 1, false, true}, {8, 2, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "slot " << row.nSlot << " page " << row.nPage);
        CBrowseState state;
        ASSERT_TRUE(state.SelectVolume(records, row.nSlot));
        // SelectVolume puts the state on the volume's first page, so the page under test has to be
        // written after it.
        state.m_nCurPage = row.nPage;
        EXPECT_EQ(state.CanPrevPage(records), row.bPrev);
        EXPECT_EQ(state.CanNextPage(records), row.bNext);
    }
}

// The Find methods return a slot, with 0 for "none", which works because slot 0 never holds a
// record. From slot 5 the next step passes slots 6 and 7, which have deeper records below them,
// and lands on 8.
TEST(BrowseState, VolumeStepsSkipCategoriesAndBooksAndStopAtTheEnds)
{
    const auto records = Records();
    struct Row {
        int nFrom, nPrev, nNext;
    } rows[] = {
        {3, 0, 5}, // first volume: no previous one
        {5, 3, 8}, // from a book's last volume into the next category
        {8, 5, 0}, // last volume: no next one
        {1, 0, 3}, // browsing a category (a childless item) steps to the volumes all the same
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nFrom);
        CBrowseState state;
        // The slot is written directly, which lets a category such as slot 1 be the current item
        // without going through SelectVolume.
        state.m_nCurItem = row.nFrom;
        EXPECT_EQ(state.FindPrevVolume(records), row.nPrev);
        EXPECT_EQ(state.FindNextVolume(records), row.nNext);
        // The Can methods must agree with the Find methods, so that a command is enabled exactly
        // when a step would find a volume.
        EXPECT_EQ(state.CanPrevVolume(records), row.nPrev != 0);
        EXPECT_EQ(state.CanNextVolume(records), row.nNext != 0);
    }
}

// Level 3 is a book in one branch and a volume in the other, so a fixed level cannot pick out the
// volumes. What fits both is a record with no deeper record after it: slot 3 is passed over, slots
// 4, 5 and 8 are found.
TEST(BrowseState, VolumeStepsFindTheVolumesOfADeeperTree)
{
    // Section, class, book, volume: the level-3 records are books.
    const std::vector<nadr::ContentsRecord> records{
        {},
        {u"經部", 1, 1, 3, 1}, // 1
        {u"易類", 2, 1, 3, 1}, // 2
        {u"周易", 3, 1, 3, 1}, // 3
        {u"卷一", 4, 1, 2, 1}, // 4
        {u"卷二", 4, 3, 1, 1}, // 5
        {u"集部", 1, 4, 1, 1}, // 6
        {u"楚辭", 2, 4, 1, 1}, // 7
        {u"卷一", 3, 4, 1, 1}, // 8: a three-level branch beside it
    };
    struct Row {
        int nFrom, nPrev, nNext;
    } rows[] = {{4, 0, 5}, {5, 4, 8}, {8, 5, 0}, {3, 0, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nFrom);
        CBrowseState state;
        state.m_nCurItem = row.nFrom;
        EXPECT_EQ(state.FindPrevVolume(records), row.nPrev);
        EXPECT_EQ(state.FindNextVolume(records), row.nNext);
    }
}

// Slot 5 is chosen because its pages do not start at 1: a selection that went to page 1, or a
// range of 1 to 4, would fail here.
TEST(BrowseState, SelectingAVolumeGoesToItsFirstPageAndSetsTheSliderRange)
{
    const auto records = Records();
    CBrowseState state;
    ASSERT_TRUE(state.SelectVolume(records, 5));
    EXPECT_EQ(state.m_nCurItem, 5);
    EXPECT_EQ(state.m_nCurPage, 7);
    const CBrowseState::SliderRange range = CBrowseState::RangeOf(records[5]);
    EXPECT_EQ(range.nMin, 7);
    EXPECT_EQ(range.nMax, 10);
    // The argument goes before the slash and the current page after it. TypedPage takes the same
    // form back.
    EXPECT_EQ(state.PageCounterText(1200), "1200/7");
    // A damaged docNo neither inverts the range nor overflows it.
    EXPECT_EQ(CBrowseState::RangeOf({u"x", 3, 1, 0, 5}).nMax, 5);
    // 65535 + 0x7fffffff - 1 does not fit an int, so the upper end has to stop at the largest int.
    // With docNo 0 above, the range shrinks to its first page instead of ending at 4.
    EXPECT_EQ(CBrowseState::RangeOf({u"x", 3, 1, 0x7fffffff, 65535}).nMax, 0x7fffffff);
}

// The page count is the row count divided by 100, rounded up: 101 rows give two pages, the second
// with one row. No rows give zero pages, and the current page is then 0 instead of 1.
TEST(ResultPager, PagesOfAHundredRows)
{
    struct Row {
        std::size_t nRows;
        int nPages;
        std::size_t nLastPageRows;
    } rows[] = {{0, 0, 0}, {1, 1, 1}, {100, 1, 100}, {101, 2, 1}, {200, 2, 100}, {250, 3, 50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nRows);
        CResultPager pager;
        pager.Reset(row.nRows);
        EXPECT_EQ(pager.m_nResultPages, row.nPages);
        EXPECT_EQ(pager.m_nCurResultPage, row.nPages ? 1 : 0);
        if (row.nPages == 0) {
            EXPECT_FALSE(pager.HasCurrentPage());
            // nEnd is one past the last row, so 0 makes a loop over the rows of an empty result do
            // nothing.
            EXPECT_EQ(pager.CurrentRows().nEnd, 0u);
            continue;
        }
        EXPECT_EQ(pager.CurrentRows().nFirst, 0u);
        EXPECT_EQ(pager.CurrentRows().nEnd, std::min<std::size_t>(row.nRows, 100));
        // StepForward returns false on the last page and stays there, which ends this loop with
        // the last page current.
        while (pager.StepForward()) { }
        EXPECT_EQ(pager.m_nCurResultPage, row.nPages);
        // Row numbers count from 0 and pages from 1. For 250 rows page 3 starts at row 200 and
        // ends before 250, which leaves 50 rows.
        EXPECT_EQ(pager.CurrentRows().nFirst, std::size_t(row.nPages - 1) * 100);
        EXPECT_EQ(pager.CurrentRows().nEnd - pager.CurrentRows().nFirst, row.nLastPageRows);
    }
}

// The edit box holds the current page and the label the total, so together they read "2/3". With a
// single page there is nothing to choose, and the box becomes read-only.
TEST(ResultPager, ControlStatesFollowTheCurrentPage)
{
    struct Row {
        std::size_t nRows;
        int nPage;
        bool bPrev, bNext, bReadOnly;
        const char* pszEdit;
        const char* pszLabel;
    } rows[] = {
        {100, 1, false, false, true, "1", "/1"}, {250, 1, false, true, false, "1", "/3"},
        {250, 2, true, true, false, "2", "/3"},  {250, 3, true, false, false, "3", "/3"},
        {101, 2, true, false, false, "2", "/2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.nRows << " rows, page " << row.nPage);
        CResultPager pager;
        pager.Reset(row.nRows);
        pager.m_nCurResultPage = row.nPage;
        const CResultPager::Controls controls = pager.PagingControls();
        EXPECT_EQ(controls.bPrevEnabled, row.bPrev);
        EXPECT_EQ(controls.bNextEnabled, row.bNext);
        EXPECT_EQ(controls.bEditReadOnly, row.bReadOnly);
        EXPECT_EQ(controls.strEdit, row.pszEdit);
        EXPECT_EQ(controls.strLabel, row.pszLabel);
    }
}

// 250 rows make three pages, so two steps forward succeed and the third is refused without moving
// the page.
TEST(ResultPager, StepsStopAtTheEnds)
{
    CResultPager pager;
    pager.Reset(250);
    EXPECT_FALSE(pager.StepBack());
    EXPECT_TRUE(pager.StepForward());
    EXPECT_TRUE(pager.StepForward());
    EXPECT_FALSE(pager.StepForward());
    EXPECT_EQ(pager.m_nCurResultPage, 3);
    EXPECT_TRUE(pager.StepBack());
    EXPECT_EQ(pager.m_nCurResultPage, 2);
    // With no rows the current page is 0, and neither step may turn it into page 1 or -1.
    CResultPager empty;
    empty.Reset(0);
    EXPECT_FALSE(empty.StepBack());
    EXPECT_FALSE(empty.StepForward());
}

// Changed means the page moved, Unchanged that the number typed is the current one, and Restore
// that the text names no page. After Restore the page must still be 2, so that the box can be
// filled from it again.
TEST(ResultPager, CommitTakesOnlyAListPageThatExists)
{
    struct Row {
        const char16_t* pszText;
        CResultPager::CommitResult result;
        int nPageAfter;
    } rows[] = {
        {u"3", CResultPager::CommitResult::Changed, 3},
        {u"2", CResultPager::CommitResult::Unchanged, 2},
        {u"0", CResultPager::CommitResult::Restore, 2},
        {u"4", CResultPager::CommitResult::Restore, 2},
        {u"", CResultPager::CommitResult::Restore, 2},
        {u"abc", CResultPager::CommitResult::Restore, 2},
        {u"1x", CResultPager::CommitResult::Changed, 1}, // leading digits count
        {u"99999999999999", CResultPager::CommitResult::Restore, 2}, // no overflow into a page
        {u"-1", CResultPager::CommitResult::Restore, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "typed " << nadr::Utf16ToUtf8(row.pszText));
        CResultPager pager;
        // 250 rows give pages 1 to 3. Starting from 2 leaves a valid page on both sides and makes
        // 0 and 4 the nearest invalid ones.
        pager.Reset(250);
        pager.m_nCurResultPage = 2;
        EXPECT_EQ(pager.Commit(row.pszText), row.result);
        EXPECT_EQ(pager.m_nCurResultPage, row.nPageAfter);
    }
}

// The argument says whether the focus is in the page box. Up to 100 rows there is one page at
// most, so even there Enter is not taken as a page number.
TEST(ResultPager, EnterCommitsThePageBoxOnlyFromThePageBoxWithTwoOrMoreListPages)
{
    for (std::size_t nRows : {0, 1, 100, 101, 250}) {
        SCOPED_TRACE(nRows);
        CResultPager pager;
        pager.Reset(nRows);
        EXPECT_EQ(pager.EnterCommitsPageBox(true), nRows > 100);
        // From the keyword field (or anywhere else) Enter searches.
        EXPECT_FALSE(pager.EnterCommitsPageBox(false));
    }
}

// The two file names take turns: NextResultFile gives the one that is not being shown, and the
// first while nothing has been shown yet. It changes only after ResultPageShown records the file.
TEST(HitState, ResultFilesAlternateAndHitsStepThroughTheAnchors)
{
    CHitState hits;
    const std::string a = "/p/windows1.html", b = "/p/windows2.html";
    EXPECT_FALSE(hits.CanPrevHit());
    EXPECT_FALSE(hits.CanNextHit());
    EXPECT_EQ(hits.NextResultFile(a, b), a);
    // Three anchors are numbered 0 to 2 and the page opens at 0. That is why there is no previous
    // hit yet and two forward steps are possible.
    hits.ResultPageShown(a, 3);
    EXPECT_EQ(hits.NextResultFile(a, b), b);
    EXPECT_EQ(hits.m_strShownResult, a);
    EXPECT_FALSE(hits.CanPrevHit());
    EXPECT_TRUE(hits.CanNextHit());
    EXPECT_EQ(hits.StepHit(1), "#0001");
    EXPECT_EQ(hits.StepHit(1), "#0002");
    EXPECT_FALSE(hits.CanNextHit());
    EXPECT_TRUE(hits.CanPrevHit());
    EXPECT_EQ(hits.StepHit(-1), "#0001");
    // A page without hits puts the current hit back to 0. Keeping the old index would leave it
    // pointing past the anchors of the new page.
    hits.ResultPageShown(b, 0);
    EXPECT_EQ(hits.m_nCurHit, 0);
    EXPECT_FALSE(hits.CanNextHit());
    EXPECT_EQ(hits.NextResultFile(a, b), a);
    // The number is padded with zeros to at least four digits, and a longer one is kept whole.
    EXPECT_EQ(CHitState::AnchorFragment(0), "#0000");
    EXPECT_EQ(CHitState::AnchorFragment(12345), "#12345");
}

// Each row gives the first refusal met, so a row with two faults also fixes their order: range 0
// with an empty text must answer NoRange, not Empty.
TEST(SearchQuery, RefusalsComeInTheCommandsOrder)
{
    struct Row {
        int nRange;
        const char16_t* pszQuery;
        CSearchQuery::Check check;
    } rows[] = {
        {1, u"明月", CSearchQuery::Check::Ok},
        {1, u"明? 春*秋", CSearchQuery::Check::Ok},
        {0, u"明月", CSearchQuery::Check::NoRange},
        {0, u"", CSearchQuery::Check::NoRange}, // the range is asked first
        {9, u"明月", CSearchQuery::Check::NoRange}, // a slot past the table is no range
        {1, u"", CSearchQuery::Check::Empty},
        // What the parser says of the text comes after the range.
        {1, u"abc", CSearchQuery::Check::Refused},
        {1, u"明月 2", CSearchQuery::Check::Refused},
        {1, u"明月 NEAR/5 風", CSearchQuery::Check::Ok},
        {1, u"明月 -故鄉", CSearchQuery::Check::Ok},
        {1, u"明月 NEAR", CSearchQuery::Check::Syntax},
        {1, u"-明月", CSearchQuery::Check::Syntax},
        {1, u"?", CSearchQuery::Check::NoCharacter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(nadr::Utf16ToUtf8(row.pszQuery));
        // The 9 is the size of the table, which makes 1 to 8 the valid ranges and 9 the first
        // invalid one.
        CSearchQuery::Check check = CSearchQuery::Validate(row.nRange, 9, row.pszQuery);
        // The parser's verdict is asked for only once Validate has passed. Otherwise it would
        // replace the earlier refusal and the order under test would be lost.
        if (check == CSearchQuery::Check::Ok)
            check = CSearchQuery::CheckParsed(nadr::ParseQuery(row.pszQuery));
        EXPECT_EQ(check, row.check);
    }
    // The window says where the parser stopped reading.
    const nadr::Query near = nadr::ParseQuery(u"明月 NEAR");
    const std::string strMessage = CSearchQuery::RefusalMessage(CSearchQuery::Check::Syntax, near);
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the fixed text; the detail from the parser follows it.
    EXPECT_EQ(strMessage.rfind(CSearchQuery::kSyntaxMessage, 0), 0u) << strMessage;
    EXPECT_NE(strMessage.find("NEAR"), std::string::npos) << strMessage;
    // An empty query object is enough here, since this refusal takes nothing from the parser.
    EXPECT_EQ(CSearchQuery::RefusalMessage(CSearchQuery::Check::Empty, {}), CSearchQuery::kEmptyMessage);
}

// Each full-width space becomes one ordinary space, so two in a row stay two. Character codes are
// replaced by their characters: hexadecimal 9F09 and decimal 40713 are the same number and give
// the same character.
TEST(SearchQuery, FullWidthSpacesBecomeOrdinaryOnesAndTheSummaryReadsAsShown)
{
    EXPECT_EQ(CSearchQuery::Normalize(u"明月\u3000春風\u3000\u3000白日"), u"明月 春風  白日");
    EXPECT_EQ(CSearchQuery::Normalize(u"U+9F09\u3000&#x9F09;魚 &#40713; U+20000"), u"鼉 鼉魚 鼉 \U00020000");
    EXPECT_EQ(CSearchQuery::Summary(250, 1234), "全部で 250 頁で、1234 箇所でした。");
    EXPECT_EQ(CSearchQuery::Summary(0, 0), "全部で 0 頁で、0 箇所でした。");
    // The refusal has to name each kind of input listed here, so rewording the message must keep
    // these words.
    const std::string strRefused(CSearchQuery::kRefusedMessage);
    for (const char* pszNamed : {"漢字", "かな", "空白", "「*」", "「?」"})
        EXPECT_NE(strRefused.find(pszNamed), std::string::npos) << pszNamed;
}

// Documents count from 0 here but from 1 in the records. Document 6 is the record number 7, three
// past the start of slot 5, so its page is 7 + 3 = 10. Document 9 would be number 10, past the
// last record's end at 9.
TEST(BrowseState, AnOpenedDocumentBecomesThePageRead)
{
    const std::vector<ContentsRecord> records = Records();
    struct Row {
        std::uint32_t nDoc;
        bool bFollowed;
        int nSlot, nPage; // the state after (unchanged: slot 8, page 2)
    } rows[] = {
        {0, true, 3, 1},  {2, true, 3, 3}, // the first volume
        {3, true, 5, 7},  {6, true, 5, 10}, // a volume whose pages start at 7
        {7, true, 8, 1}, // in another category
        {9, false, 8, 2}, {999, false, 8, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nDoc);
        CBrowseState browse;
        // No followed row ends at slot 8, page 2, so a call that returns true without moving the
        // state still fails.
        browse.m_nCurItem = 8;
        browse.m_nCurPage = 2;
        EXPECT_EQ(browse.FollowDocument(records, row.nDoc), row.bFollowed);
        EXPECT_EQ(browse.m_nCurItem, row.nSlot);
        EXPECT_EQ(browse.m_nCurPage, row.nPage);
    }
}

// Spaces around the number are ignored, full-width digits count as digits, and after a slash the
// second number is the page, as in the page counter. The result must lie within 7 to 10, or
// nothing is returned.
TEST(BrowseState, TheToolbarPageBoxTakesAPageOfTheVolumeRead)
{
    const std::vector<ContentsRecord> records = Records();
    CBrowseState browse;
    EXPECT_FALSE(browse.TypedPage(records, u"1").has_value()) << "no volume browsed";
    ASSERT_TRUE(browse.SelectVolume(records, 5)); // pages 7-10
    struct Row {
        const char16_t* pszTyped;
        int nPage; // 0: refused
    } rows[] = {
        {u"8", 8}, {u"1200/9", 9}, {u" 10 ", 10}, {u"\uFF11\uFF10", 10}, {u"7", 7}, {u"6", 0}, {u"11", 0}, {u"", 0},
        {u"x", 0}, {u"3/", 0},     {u"-8", 0},    {u"99999999999", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(nadr::Utf16ToUtf8(row.pszTyped));
        const std::optional<int> nPage = browse.TypedPage(records, row.pszTyped);
        // 0 can stand for a refusal because no page of this volume has that number.
        EXPECT_EQ(nPage.value_or(0), row.nPage);
    }
}

TEST(ResultOrder, ColumnsSortTheWholeResultInCorpusOrderAndASecondClickReverses)
{
    // Rows as a search gives them (by page); docs follow the contents' order.
    auto row = [](const char16_t* c, const char16_t* b, const char16_t* v, std::uint32_t doc, std::uint32_t page) {
        // The closing 1 is the same in each row, so it cannot influence the order.
        return nadr::SearchNodeTag{c, b, v, doc, page, 1};
    };
    const std::vector<nadr::SearchNodeTag> rows = {
        row(u"經部", u"周易", u"卷一", 0, 1),  row(u"史部", u"史記", u"卷一", 20, 1),
        row(u"經部", u"尚書", u"卷一", 10, 2), row(u"經部", u"周易", u"卷二", 5, 3),
        row(u"史部", u"漢書", u"卷一", 30, 3), row(u"經部", u"周易", u"卷一", 2, 3),
    };
    struct Click {
        int nColumn;
        std::vector<std::uint32_t> vecDocs;
    } clicks[] = {
        // 經部 before 史部 as in the contents, though 史 < 經 as text.
        {CResultOrder::kCategory, {0, 2, 5, 10, 20, 30}},
        {CResultOrder::kCategory, {20, 30, 0, 2, 5, 10}}, // reversed; ties keep document order
        {CResultOrder::kBook, {0, 2, 5, 10, 20, 30}},
        {CResultOrder::kBook, {30, 20, 10, 0, 2, 5}},
        {CResultOrder::kVolume, {0, 2, 5, 10, 20, 30}},
        {CResultOrder::kPage, {0, 20, 10, 2, 5, 30}},
        {CResultOrder::kPage, {2, 5, 30, 10, 0, 20}},
    };
    // One object serves all clicks, because it has to remember the last column to know that a
    // second click reverses. Clicking another column starts ascending again.
    CResultOrder order;
    std::vector<nadr::SearchNodeTag> sorted = rows;
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.nColumn);
        // Each click sorts what the last one left, yet equal rows must come out in document order.
        // Volumes compare by their place in the contents: by title alone, document 5 in 卷二 would
        // come last.
        ASSERT_TRUE(order.Click(sorted, click.nColumn));
        std::vector<std::uint32_t> docs;
        for (const nadr::SearchNodeTag& r : sorted)
            docs.push_back(r.doc);
        EXPECT_EQ(docs, click.vecDocs);
    }
    // Column numbers on either side of the valid ones are refused.
    EXPECT_FALSE(order.Click(sorted, 4));
    EXPECT_FALSE(order.Click(sorted, -1));
}
