// The reader session without a display: opening a data set, the search
// command with its refusals, the rows and their list pages, opening a row,
// the scope, and the browsing and hit steps.

#include "session/openedsession.h"
#include "session/readersession.h"
#include "render/resultpage.h"
#include "render/similarpage.h"
#include "stats/passagetext.h"
#include "stats/passagewindow.h"

#include "data/datafile.h"
#include "data/format.h"
#include "text/codeconverter.h"
#include "support/corpusfixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <map>
#include <string>
#include <vector>

using Check = CSearchQuery::Check;

namespace {

// The corpus (slot: record; documents in tree order):
//   1 經部
//     2 周易
//       3 卷一   pages 1-3   docs 0-2
//       4 卷二   pages 4-5   docs 3-4   (a volume that does not start at page 1)
//   5 史部
//     6 史記
//       7 卷一   pages 1-250 docs 5-254
// 周易 p1 holds "明月" three times (three anchors); p2 "秋月" only in an
// annotation (scopes); 史記 "鶴" on every page (three list pages).
enum Slot : int { kJingBu = 1, kZhouyi = 2, kZhouyiVol1 = 3, kZhouyiVol2 = 4, kShiBu = 5, kShiji = 6, kShijiVol1 = 7 };
constexpr std::uint32_t kDocCount = 255;

struct Page {
    const char* pszCategory;
    const char* pszBook;
    const char* pszVolume;
    int nPage;
    std::string strText;
};

const std::vector<Page>& Pages()
{
    static const std::vector<Page> vecPages = [] {
        std::vector<Page> v = {
            {"01_經部", "01_周易", "01_卷一", 1, "明月出天山，明月照我，明月。"},
            {"01_經部", "01_周易", "01_卷一", 2, "春風<font size=-1 color=\"#993366\">秋月</font>吹度"},
            {"01_經部", "01_周易", "01_卷一", 3, "白日依山盡"},
            {"01_經部", "01_周易", "02_卷二", 4, "鶴鳴于九皋"},
            {"01_經部", "01_周易", "02_卷二", 5, "海上生明月"},
        };
        for (int p = 1; p <= 250; ++p)
            v.push_back({"02_史部", "01_史記", "01_卷一", p, "鶴"});
        return v;
    }();
    return vecPages;
}

const std::string& DataFolder()
{
    static nadr::test::CorpusFixture corpus;
    static const std::string strFolder = [] {
        for (const Page& page : Pages())
            corpus.AddPage(page.pszCategory, page.pszBook, page.pszVolume, page.nPage, page.strText);
        const std::string strError = corpus.Build();
        if (!strError.empty())
            ADD_FAILURE() << "cannot build the test data set: " << strError;
        return corpus.data();
    }();
    return strFolder;
}

// A session over the data set, its contents read.
struct SessionFixture : OpenedSession {
    SessionFixture() : OpenedSession(DataFolder()) { }
    std::vector<std::uint32_t> Docs() const
    {
        std::vector<std::uint32_t> v;
        for (const nadr::SearchNodeTag& row : session.Rows())
            v.push_back(row.doc);
        return v;
    }
};

std::string StoredPage(std::size_t nDoc)
{
    const Page& page = Pages().at(nDoc);
    return nadr::test::CorpusFixture::MakePage(page.nPage, page.strText);
}

} // namespace

TEST(ReaderSession, SearchChecksTheQueryAndListsTheRowsOfTheRange)
{
    SessionFixture fx;
    struct Row {
        int nRange;
        const char16_t* pszTyped;
        int nMode;
        Check check;
        std::vector<std::uint32_t> vecDocs;
        const char* pszSummary; // empty: the rows and the summary are not touched
    } rows[] = {
        {kJingBu, u"明月", 0, Check::Ok, {0, 4}, "全部で 2 頁で、4 箇所でした。"},
        {kJingBu, u"明月 春風", 0, Check::Ok, {}, "全部で 0 頁で、0 箇所でした。"},
        {kJingBu, u"明月 春風", 1, Check::Ok, {0, 1, 4}, "全部で 3 頁で、5 箇所でした。"},
        {kJingBu, u"明月\u3000春風", 1, Check::Ok, {0, 1, 4}, "全部で 3 頁で、5 箇所でした。"},
        {kZhouyiVol2, u"明月 鶴", 1, Check::Ok, {3, 4}, "全部で 2 頁で、2 箇所でした。"},
        {kJingBu, u"明?出", 0, Check::Ok, {0}, "全部で 1 頁で、1 箇所でした。"},
        {kJingBu, u"白*盡", 0, Check::Ok, {2}, "全部で 1 頁で、1 箇所でした。"},
        // The full-width wildcards are wildcards.
        {kJingBu, u"白＊盡", 0, Check::Ok, {2}, "全部で 1 頁で、1 箇所でした。"},
        {kJingBu, u"明？出", 0, Check::Ok, {0}, "全部で 1 頁で、1 箇所でした。"},
        {kShiBu, u"明月", 0, Check::Ok, {}, "全部で 0 頁で、0 箇所でした。"},
        // Refusals in the command's order; a refused query empties the rows.
        {0, u"", 0, Check::NoRange, {}, ""},
        {99, u"明月", 0, Check::NoRange, {}, ""},
        {kJingBu, u"", 0, Check::Empty, {}, ""},
        {kJingBu, u"abc", 0, Check::Refused, {}, "全部で 0 頁で、0 箇所でした。"},
        // The operators of the keyword field; one it cannot read is said so.
        {kJingBu, u"明月 -照", 0, Check::Ok, {4}, "全部で 1 頁で、1 箇所でした。"},
        {kJingBu, u"明月 NEAR", 0, Check::Syntax, {}, "全部で 0 頁で、0 箇所でした。"},
        // Nothing but wildcards and punctuation can match nothing: said so.
        {kJingBu, u"?", 0, Check::NoCharacter, {}, "全部で 0 頁で、0 箇所でした。"},
        {kJingBu, u"*", 0, Check::NoCharacter, {}, "全部で 0 頁で、0 箇所でした。"},
        {kJingBu, u"???", 0, Check::NoCharacter, {}, "全部で 0 頁で、0 箇所でした。"},
        {kJingBu, u"。，！", 0, Check::NoCharacter, {}, "全部で 0 頁で、0 箇所でした。"},
        {kJingBu, u"明月 ？", 0, Check::NoCharacter, {}, "全部で 0 頁で、0 箇所でした。"}, // "and": never both
        {kJingBu, u"明月 ？", 1, Check::Ok, {0, 4}, "全部で 2 頁で、4 箇所でした。"}, // "or": 明月 alone
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(nadr::Utf16ToUtf8(row.pszTyped) + " range " + std::to_string(row.nRange));
        // Rows of an earlier search, to see whether a refusal keeps them.
        ASSERT_EQ(fx.session.Search(u"鶴", 0, true, kZhouyi).check, Check::Ok);
        ASSERT_EQ(fx.Docs(), std::vector<std::uint32_t>{3});
        fx.session.StepHit(2);

        const CReaderSession::SearchOutcome outcome = fx.session.Search(row.pszTyped, row.nMode, true, row.nRange);
        EXPECT_EQ(outcome.check, row.check);
        EXPECT_EQ(fx.session.Hits().m_nCurHit, 0) << "every search command starts at the first hit";
        const bool bChanged = *row.pszSummary != '\0';
        EXPECT_EQ(outcome.bRowsChanged, bChanged);
        if (!bChanged) {
            EXPECT_EQ(fx.Docs(), std::vector<std::uint32_t>{3}) << "the last search's rows stay";
            EXPECT_EQ(fx.session.Keywords(), u"鶴");
            continue;
        }
        EXPECT_EQ(outcome.strSummary, row.pszSummary);
        EXPECT_EQ(fx.Docs(), row.vecDocs);
        EXPECT_EQ(fx.session.Pager().m_nResultPages, row.vecDocs.empty() ? 0 : 1);
        EXPECT_EQ(fx.session.CurrentRows().size(), row.vecDocs.size());
    }
}

TEST(ReaderSession, AndMeetsOnAPageInAVolumeOrInABook)
{
    SessionFixture fx;
    // 周易 卷二 holds 鶴 (doc 3) and 明月 (doc 4) on different pages; 卷一
    // holds 明月 only; 史記 鶴 only.
    const struct {
        nadr::MatchUnit unit;
        std::vector<std::uint32_t> vecDocs;
    } rows[] = {
        {nadr::MatchUnit::kPage, {}},
        {nadr::MatchUnit::kVolume, {3, 4}},
        {nadr::MatchUnit::kBook, {0, 3, 4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.unit));
        const CReaderSession::SearchOutcome outcome =
            fx.session.Search(u"明月 鶴", 0, true, CSearchQuery::kWholeWork, row.unit);
        ASSERT_EQ(outcome.check, Check::Ok);
        EXPECT_EQ(fx.Docs(), row.vecDocs);
        EXPECT_EQ(fx.session.Unit(), row.unit);
    }
    // "or" has no unit: every page holding either keyword.
    fx.session.Search(u"明月 鶴", 1, true, kJingBu, nadr::MatchUnit::kBook);
    EXPECT_EQ(fx.Docs(), (std::vector<std::uint32_t>{0, 3, 4}));
}

TEST(ReaderSession, TheQueryIsKeptAsTypedWithItsModeAndVariants)
{
    SessionFixture fx;
    fx.session.Search(u"明月\u3000春風", 1, false, kJingBu);
    // Full-width spaces become ordinary ones; the search rewrites nothing.
    EXPECT_EQ(fx.session.Keywords(), u"明月 春風");
    EXPECT_EQ(fx.session.MatchMode(), 1);
    EXPECT_FALSE(fx.session.Variants());
    // The documents and hit counts before the range, in the search's order.
    ASSERT_EQ(fx.session.FoundDocs().size(), fx.session.FoundHits().size());
    std::map<std::uint32_t, std::uint32_t> hitsByDoc;
    for (std::size_t i = 0; i < fx.session.FoundDocs().size(); ++i)
        hitsByDoc[fx.session.FoundDocs()[i]] = fx.session.FoundHits()[i];
    EXPECT_EQ(hitsByDoc, (std::map<std::uint32_t, std::uint32_t>{{0, 3}, {1, 1}, {4, 1}}));
}

TEST(ReaderSession, ListPagesOfAHundredRows)
{
    SessionFixture fx;
    fx.session.Search(u"鶴", 0, true, kShiBu);
    ASSERT_EQ(fx.session.Rows().size(), 250u);
    ASSERT_EQ(fx.session.Pager().m_nResultPages, 3);
    struct Row {
        std::size_t nRows;
        std::uint32_t nFirstDoc;
    } pages[] = {{100, 5}, {100, 105}, {50, 205}};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(fx.session.Pager().m_nCurResultPage, p);
        const auto rows = fx.session.CurrentRows();
        ASSERT_EQ(rows.size(), pages[p - 1].nRows);
        EXPECT_EQ(rows.front().doc, pages[p - 1].nFirstDoc);
        EXPECT_EQ(rows.back().doc, pages[p - 1].nFirstDoc + pages[p - 1].nRows - 1);
        fx.session.StepListPage(1);
    }
}

TEST(ReaderSession, OpeningARowMarksTheLastSearchInTheCurrentScope)
{
    SessionFixture fx;
    struct Row {
        const char16_t* pszTyped;
        int nMode;
        int nScope;
        std::uint32_t nDoc;
        int nAnchors;
    } rows[] = {
        {u"明月", 0, CReaderSession::kWholeText, 0, 3},
        {u"明月 春風", 1, CReaderSession::kWholeText, 0, 3},
        {u"明月 春風", 1, CReaderSession::kWholeText, 1, 1},
        {u"春風", 0, CReaderSession::kWholeText, 1, 1},
        {u"秋月", 0, CReaderSession::kWholeText, 1, 1},
        // The scope of the marks follows the scope the session is in.
        {u"秋月", 0, CReaderSession::kAnnotations, 1, 1},
        {u"秋月", 0, CReaderSession::kMainText, 1, 0},
        {u"春風", 0, CReaderSession::kAnnotations, 1, 0},
        {u"春風", 0, CReaderSession::kMainText, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(nadr::Utf16ToUtf8(row.pszTyped) + " scope " + std::to_string(row.nScope) + " doc " +
                     std::to_string(row.nDoc));
        ASSERT_TRUE(fx.session.ChangeScope(CReaderSession::kWholeText));
        ASSERT_EQ(fx.session.Search(row.pszTyped, row.nMode, true, kJingBu).check, Check::Ok);
        // A scope chosen after the search: the rows stay, the index changes.
        ASSERT_TRUE(fx.session.ChangeScope(row.nScope));
        EXPECT_EQ(fx.session.Scope(), row.nScope);
        EXPECT_TRUE(fx.session.Index().IsOpen());
        EXPECT_FALSE(fx.session.Rows().empty());
        fx.session.StepHit(5);
        const CReaderSession::RowPage page = fx.session.OpenRow(row.nDoc);
        EXPECT_EQ(page.nAnchors, row.nAnchors);
        EXPECT_EQ(fx.session.Hits().m_nHitCount, row.nAnchors);
        EXPECT_EQ(fx.session.Hits().m_nCurHit, 0);
        ASSERT_FALSE(page.vecBytes.empty());
        const std::string strPage(page.vecBytes.begin(), page.vecBytes.end());
        EXPECT_EQ(strPage.find("<a name=\"0000\">") != std::string::npos, row.nAnchors > 0);
    }
}

TEST(ReaderSession, ARefusedRangeKeepsTheQueryTheRowsAreMarkedWith)
{
    // Refusing a search must not leave the last rows marked with the query
    // that was refused: 明月 stays the query of the rows on show.
    SessionFixture fx;
    ASSERT_EQ(fx.session.Search(u"明月", 0, true, kJingBu).check, Check::Ok);
    ASSERT_EQ(fx.session.Search(u"春風", 0, true, 0).check, Check::NoRange);
    EXPECT_EQ(fx.session.Keywords(), u"明月");
    EXPECT_EQ(fx.session.OpenRow(0).nAnchors, 3);
}

TEST(ReaderSession, BrowsingStepsThroughPagesAndVolumes)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    EXPECT_FALSE(s.CanPrevPage() || s.CanNextPage() || s.CanPrevVolume() || s.CanNextVolume());
    EXPECT_FALSE(s.GoToPage(2).bShown) << "no volume browsed yet";

    ASSERT_TRUE(s.SelectVolume(kZhouyiVol2).bShown);
    EXPECT_EQ(s.Browse().m_nCurPage, 4);
    EXPECT_EQ(s.PageCounterText(), std::to_string(kDocCount) + "/4");
    ASSERT_TRUE(s.SliderRange(kZhouyiVol2));
    EXPECT_EQ(s.SliderRange(kZhouyiVol2)->nMin, 4);
    EXPECT_EQ(s.SliderRange(kZhouyiVol2)->nMax, 5);
    EXPECT_FALSE(s.SliderRange(0));
    EXPECT_FALSE(s.SliderRange(8));
    EXPECT_FALSE(s.CanPrevPage());
    EXPECT_TRUE(s.CanNextPage());
    s.StepPage(1);
    EXPECT_EQ(s.Browse().m_nCurPage, 5);
    EXPECT_FALSE(s.CanNextPage());

    // Volumes: across books and categories, and nothing past the ends.
    struct Step {
        int nDelta;
        int nSlot; // 0: none that way, nothing changes
        int nPageAfter;
    } steps[] = {{1, kShijiVol1, 1}, {1, 0, 1}, {-1, kZhouyiVol2, 4}, {-1, kZhouyiVol1, 1}, {-1, 0, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nDelta);
        const int nBefore = s.Browse().m_nCurItem;
        EXPECT_EQ(s.StepVolume(step.nDelta).nSlot, step.nSlot);
        EXPECT_EQ(s.Browse().m_nCurItem, step.nSlot ? step.nSlot : nBefore);
        EXPECT_EQ(s.Browse().m_nCurPage, step.nPageAfter);
    }

    // The slider's end goes to any page of the volume.
    ASSERT_TRUE(s.SelectVolume(kShijiVol1).bShown);
    EXPECT_TRUE(s.GoToPage(120).bShown);
    EXPECT_EQ(s.Browse().m_nCurPage, 120);
    EXPECT_EQ(s.PageCounterText(), std::to_string(kDocCount) + "/120");
}

TEST(ReaderSession, DocumentPagesAreTheStoredPagesUnmarked)
{
    SessionFixture fx;
    struct Row {
        int nSlot, nUseFirstPage, nPage;
        int nDoc; // -1: nothing
    } rows[] = {
        {kZhouyiVol1, 1, 99, 0}, // the first page, whatever nPage says
        {kZhouyiVol1, 0, 3, 2},   {kZhouyiVol2, 1, 0, 3}, {kZhouyiVol2, 0, 5, 4}, {kShijiVol1, 0, 250, 254},
        {kShijiVol1, 0, 251, -1}, {0, 1, 1, -1},          {8, 1, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "slot " << row.nSlot << " page " << row.nPage);
        const std::optional<std::string> text = fx.session.DocumentPage(row.nSlot, row.nUseFirstPage, row.nPage);
        ASSERT_EQ(text.has_value(), row.nDoc >= 0);
        if (text) {
            EXPECT_EQ(*text, StoredPage(std::size_t(row.nDoc)));
        }
    }
}

TEST(ReaderSession, HitsStepThroughTheAnchorsOfTheLastPageOpened)
{
    SessionFixture fx;
    fx.session.Search(u"明月", 0, true, kJingBu);
    const CReaderSession::RowPage first = fx.session.OpenRow(0);
    ASSERT_EQ(first.nAnchors, 3);
    fx.session.PageShown("/tmp/windows1.html", first);
    EXPECT_FALSE(fx.session.CanPrevHit());
    EXPECT_EQ(fx.session.StepHit(1), "#0001");
    EXPECT_EQ(fx.session.StepHit(1), "#0002");
    EXPECT_FALSE(fx.session.CanNextHit());
    EXPECT_EQ(fx.session.StepHit(-1), "#0001");
    // The hits belong to the page on screen: after a new search (or once
    // a browsed page is shown) F3 has nothing to bring back.
    fx.session.Search(u"鶴", 0, true, kShiBu);
    EXPECT_EQ(fx.session.Hits().m_nCurHit, 0);
    EXPECT_FALSE(fx.session.CanNextHit() || fx.session.CanPrevHit());
    const CReaderSession::RowPage other = fx.session.OpenRow(5);
    ASSERT_EQ(other.nAnchors, 1);
    fx.session.PageShown("/tmp/windows2.html", other);
    ASSERT_EQ(fx.session.Search(u"明月", 0, true, kJingBu).check, Check::Ok);
    ASSERT_EQ(fx.session.OpenRow(0).nAnchors, 3);
    EXPECT_TRUE(fx.session.CanNextHit());
    fx.session.StepPage(1);
    EXPECT_FALSE(fx.session.CanNextHit());
}

TEST(ReaderSession, AnOpenedRowIsThePageReadForTheStepsTheSliderAndThePageBox)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    ASSERT_TRUE(s.SelectVolume(kZhouyiVol1).bShown); // the volume last chosen in the contents
    ASSERT_EQ(s.Search(u"鶴", 0, true, kShiBu).check, Check::Ok);
    s.OpenRow(5 + 119); // 史記 卷一 page 120
    EXPECT_EQ(s.Browse().m_nCurItem, kShijiVol1);
    EXPECT_EQ(s.Browse().m_nCurPage, 120);
    EXPECT_EQ(s.PageCounterText(), std::to_string(kDocCount) + "/120");
    EXPECT_TRUE(s.CanPrevPage() && s.CanNextPage());
    s.StepPage(1);
    EXPECT_EQ(s.DocumentPage(s.Browse().m_nCurItem, 0, s.Browse().m_nCurPage), StoredPage(5 + 120));
    // A page typed into the toolbar's box: one of the volume read.
    EXPECT_TRUE(s.GoToTypedPage(u"255/200").bShown);
    EXPECT_EQ(s.Browse().m_nCurPage, 200);
    EXPECT_FALSE(s.GoToTypedPage(u"251").bShown);
    EXPECT_FALSE(s.GoToTypedPage(u"abc").bShown);
    EXPECT_EQ(s.Browse().m_nCurPage, 200);
    // The row of another volume moves the volume steps along.
    s.OpenRow(3);
    EXPECT_EQ(s.Browse().m_nCurItem, kZhouyiVol2);
    EXPECT_EQ(s.StepVolume(1).nSlot, kShijiVol1);
}

TEST(ReaderSession, SortingOrdersTheWholeResultNotOnlyTheListPageShown)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    ASSERT_EQ(s.Search(u"鶴", 0, true, CSearchQuery::kWholeWork).check, Check::Ok);
    ASSERT_EQ(s.Rows().size(), 251u); // 周易 卷二 page 4 and every page of 史記
    s.StepListPage(1);
    EXPECT_TRUE(s.SortResults(CResultOrder::kBook));
    EXPECT_EQ(s.Pager().m_nCurResultPage, 1) << "a sorted result starts at its first list page";
    EXPECT_EQ(s.CurrentRows().front().doc, 3u);
    EXPECT_TRUE(s.SortResults(CResultOrder::kBook));
    EXPECT_EQ(s.CurrentRows().front().bookName, u"史記");
    EXPECT_EQ(s.Rows().back().doc, 3u) << "周易 last, over all three list pages";
    EXPECT_TRUE(s.SortResults(CResultOrder::kPage));
    EXPECT_TRUE(s.SortResults(CResultOrder::kPage));
    EXPECT_EQ(s.CurrentRows().front().page, 250u);
    EXPECT_FALSE(s.SortResults(7));
    // A new search comes in its own order again.
    ASSERT_EQ(s.Search(u"鶴", 0, true, CSearchQuery::kWholeWork).check, Check::Ok);
    EXPECT_EQ(s.Order().m_nColumn, -1);
}

TEST(ReaderSession, TheWholeWorkIsARangeLabelledThroughEachCategory)
{
    SessionFixture fx;
    const CReaderSession::SearchOutcome outcome = fx.session.Search(u"鶴", 0, true, CSearchQuery::kWholeWork);
    ASSERT_EQ(outcome.check, Check::Ok);
    EXPECT_EQ(outcome.strSummary, "全部で 251 頁で、251 箇所でした。");
    std::map<std::u16string, int> categories;
    for (const nadr::SearchNodeTag& row : fx.session.Rows())
        ++categories[row.category];
    EXPECT_EQ(categories, (std::map<std::u16string, int>{{u"經部", 1}, {u"史部", 250}}));
}

TEST(ReaderSession, AFolderWithoutADataSetLeavesTheSessionClosed)
{
    CReaderSession session;
    EXPECT_FALSE(session.Open("/nonexistent/folder"));
    EXPECT_FALSE(session.Index().IsOpen());
    EXPECT_FALSE(session.Index().LastError().message().empty());
    nadr::Status error;
    EXPECT_FALSE(session.ReadContents(&error));
    EXPECT_FALSE(error.message().empty());
    EXPECT_LE(session.Records().size(), 1u) << "no record (slot 0 is never one)";
    // Nothing to search in and nothing to browse, and no crash.
    EXPECT_EQ(session.Search(u"明月", 0, true, 1).check, Check::NoRange);
    EXPECT_FALSE(session.SelectVolume(1).bShown);
    EXPECT_FALSE(session.DocumentPage(1, 1, 1));
    EXPECT_EQ(session.OpenRow(0).nAnchors, 0);
    EXPECT_FALSE(session.ChangeScope(CReaderSession::kMainText));
    EXPECT_EQ(session.Scope(), CReaderSession::kMainText);
}

TEST(ReaderSession, TheRangeIsTheWholeWorkAtStartAndOnlyAChosenItemChangesIt)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    EXPECT_EQ(s.Range(), CSearchQuery::kWholeWork);
    ASSERT_EQ(s.Search(u"鶴", 0, true).strSummary, "全部で 251 頁で、251 箇所でした。");
    // Reading moves the page read, never the range.
    s.OpenRow(5 + 9);
    s.StepVolume(-1);
    s.StepPage(1);
    s.GoToPath({u"史部", u"史記", u"卷一"}, 3);
    s.GoBack();
    s.SelectVolume(kZhouyiVol1);
    EXPECT_EQ(s.Range(), CSearchQuery::kWholeWork);
    EXPECT_EQ(s.Search(u"鶴", 0, true).strSummary, "全部で 251 頁で、251 箇所でした。");

    // A chosen item holding hits narrows the rows at once, the whole work
    // widens them again; an item without hits waits for the next search.
    struct Step {
        int nChosen;
        bool bRowsChanged;
        std::size_t nRows;
    } steps[] = {
        {kShiji, true, 250},
        {kZhouyiVol1, false, 250}, // no 鶴 there
        {CSearchQuery::kWholeWork, true, 251},
        {kZhouyiVol2, true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nChosen);
        EXPECT_EQ(s.ChooseRange(step.nChosen).bRowsChanged, step.bRowsChanged);
        EXPECT_EQ(s.Range(), step.nChosen);
        EXPECT_EQ(s.Rows().size(), step.nRows);
    }
    EXPECT_EQ(s.Search(u"鶴", 0, true).strSummary, "全部で 1 頁で、1 箇所でした。");
}

TEST(ReaderSession, TheLastSearchComesBackFromItsHistoryEntry)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    // Every option away from its default, so that one not carried shows.
    ASSERT_TRUE(s.ChangeScope(CReaderSession::kMainText));
    s.ChooseRange(kJingBu);
    ASSERT_EQ(s.Search(u"明月\u3000春風", 1, false, nadr::MatchUnit::kVolume).check, Check::Ok);
    const std::vector<std::uint32_t> vecDocs = fx.Docs();
    const CSearchHistory::Entry entry = s.HistoryEntry();
    EXPECT_EQ(entry, (CSearchHistory::Entry{u"明月 春風", kJingBu, CReaderSession::kMainText, false, 1,
                                            nadr::MatchUnit::kVolume}));
    // Another search with other options, then the entry again.
    ASSERT_TRUE(s.ChangeScope(CReaderSession::kWholeText));
    s.ChooseRange(kShiBu);
    s.Search(u"鶴", 0, true);
    ASSERT_EQ(s.RunHistoryEntry(entry).check, Check::Ok);
    EXPECT_EQ(s.HistoryEntry(), entry);
    EXPECT_EQ(fx.Docs(), vecDocs);
}

TEST(ReaderSession, AHistoryEntryRunsWithItsOwnRangeScopeAndOptions)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    s.ChooseRange(kZhouyiVol1);
    const CSearchHistory::Entry entry{u"明月 秋月", CSearchQuery::kWholeWork, CReaderSession::kAnnotations, false, 1};
    const CReaderSession::SearchOutcome outcome = s.RunHistoryEntry(entry);
    EXPECT_EQ(outcome.check, Check::Ok);
    EXPECT_EQ(s.Range(), CSearchQuery::kWholeWork);
    EXPECT_EQ(s.Scope(), CReaderSession::kAnnotations);
    EXPECT_EQ(s.MatchMode(), 1);
    EXPECT_FALSE(s.Variants());
    EXPECT_EQ(fx.Docs(), std::vector<std::uint32_t>{1}) << "秋月 in an annotation, 明月 in none";
    // A range that is no record any more: the range stays as it is.
    s.RunHistoryEntry({u"鶴", 99, CReaderSession::kWholeText, true, 0});
    EXPECT_EQ(s.Range(), CSearchQuery::kWholeWork);
    EXPECT_EQ(fx.Docs().size(), 251u);
}

TEST(ReaderSession, EveryPageReadShowsTheMarksOfTheSearchStanding)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    // Without a search: the stored page, nothing to step.
    CReaderSession::PageView page = s.SelectVolume(kZhouyiVol1);
    ASSERT_TRUE(page.bShown);
    EXPECT_FALSE(page.bMarked);
    EXPECT_EQ(std::string(page.vecBytes.begin(), page.vecBytes.end()), StoredPage(0));

    // A new search marks the page on screen again: three 明月 on page 1.
    CReaderSession::SearchOutcome outcome = s.Search(u"明月", 0, true);
    ASSERT_TRUE(outcome.page.bShown);
    EXPECT_TRUE(outcome.page.bMarked);
    EXPECT_EQ(outcome.page.nAnchors, 3);
    s.PageShown("/tmp/windows1.html", outcome.page);
    EXPECT_TRUE(s.CanNextHit());

    // Reached by any command, a page carries the marks of the search: the
    // page and volume steps, the slider, go to, a bookmark, back.
    struct Reach {
        const char* pszHow;
        std::function<CReaderSession::PageView()> command;
        std::size_t nDoc;
        int nAnchors;
    } reaches[] = {
        {"volume step", [&] { return s.StepVolume(1); }, 3, 0},
        {"page step", [&] { return s.StepPage(1); }, 4, 1},
        {"go to", [&] { return s.GoToCitation(u"《周易》卷一，第1頁"); }, 0, 3},
        {"bookmark",
         [&] {
             return s.GoToPath({u"經部", u"周易", u"卷二"}, 5);
         },
         4, 1},
        {"back", [&] { return s.GoBack(); }, 0, 3},
        {"slider", [&] { return s.GoToPage(2); }, 1, 0},
    };
    for (const Reach& reach : reaches) {
        SCOPED_TRACE(reach.pszHow);
        page = reach.command();
        ASSERT_TRUE(page.bShown);
        EXPECT_TRUE(page.bMarked);
        EXPECT_EQ(page.nAnchors, reach.nAnchors);
        std::vector<char> vecRow;
        nadr::OpenResultPage(s.Index(), s.LastQuery(), true, nadr::Scope::kWhole, std::uint32_t(reach.nDoc), vecRow);
        EXPECT_EQ(page.vecBytes, vecRow) << "the bytes a result row of that page shows";
        s.PageShown("/tmp/windows2.html", page);
        EXPECT_EQ(s.CanNextHit(), reach.nAnchors > 1);
    }

    // A refused search clears the marks of the page on screen.
    s.GoToCitation(u"《周易》卷一，第1頁");
    outcome = s.Search(u"abc", 0, true);
    ASSERT_TRUE(outcome.page.bShown);
    EXPECT_FALSE(outcome.page.bMarked);
    EXPECT_EQ(std::string(outcome.page.vecBytes.begin(), outcome.page.vecBytes.end()), StoredPage(0));
}

TEST(ReaderSession, ANewSearchListsTheRowsInPageOrder)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    s.Search(u"鶴", 0, true);
    const std::vector<std::uint32_t> vecFound = fx.Docs();
    ASSERT_TRUE(s.SortResults(3));
    ASSERT_TRUE(s.SortResults(3)); // descending
    ASSERT_NE(fx.Docs(), vecFound);
    s.Search(u"鶴", 0, true);
    EXPECT_LT(s.Order().m_nColumn, 0) << "the header must show no order";
    EXPECT_EQ(fx.Docs(), vecFound);
}

TEST(ReaderSession, ASimilarPlaceShowsItsMarksUntilASearchOrARowBringsTheSearchsBack)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    s.Search(u"明月", 0, true);
    // 照我，明月。 ends 周易 卷一 page 1, 春風 begins page 2: the place runs on.
    const nadr::VolumeRuns volumes = nadr::VolumeRuns::FromContents(*s.Contents().m_pRootNode);
    nadr::SimilarOptions options;
    options.volumes = &volumes;
    nadr::SimilarResult found;
    ASSERT_TRUE(nadr::FindSimilarPassages(s.Index(), nadr::PassageCharacters("明月照我明月春風"), options, found).ok());
    ASSERT_FALSE(found.passages.empty());
    const nadr::SimilarPassage place = found.passages.front();
    ASSERT_EQ(std::make_pair(place.doc, place.endDoc), std::make_pair(0u, 1u));

    const auto similarPage = [&](std::uint32_t nDoc) {
        std::vector<char> v;
        EXPECT_EQ(nadr::OpenSimilarPage(s.Index(), place, nDoc, v), 1);
        return v;
    };
    const auto resultPage = [&](std::uint32_t nDoc) {
        std::vector<char> v;
        nadr::OpenResultPage(s.Index(), s.LastQuery(), true, nadr::Scope::kWhole, nDoc, v);
        return v;
    };
    struct Step {
        const char* pszWhat;
        std::function<CReaderSession::PageView()> command;
        std::uint32_t nDoc;
        bool bSimilar; // the place's marks, or else the search's
        int nAnchors;
        bool bStands; // the place is still to be marked where it lies
    } steps[] = {
        {"the place opened", [&] { return s.OpenSimilarPlace(place); }, 0, true, 1, true},
        {"on into the page it runs on into", [&] { return s.StepPage(1); }, 1, true, 1, true},
        {"past the place", [&] { return s.StepPage(1); }, 2, false, 0, true},
        {"back", [&] { return s.GoBack(); }, 1, true, 1, true},
        {"a result row", [&] { return s.OpenRow(0); }, 0, false, 3, false},
        {"the page it ran on into, after the row", [&] { return s.StepPage(1); }, 1, false, 0, false},
        {"the place again", [&] { return s.OpenSimilarPlace(place); }, 0, true, 1, true},
        {"a search", [&] { return s.Search(u"明月", 0, true).page; }, 0, false, 3, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszWhat);
        const CReaderSession::PageView page = step.command();
        ASSERT_TRUE(page.bShown);
        EXPECT_TRUE(page.bMarked);
        EXPECT_EQ(page.nAnchors, step.nAnchors);
        EXPECT_EQ(page.vecBytes, step.bSimilar ? similarPage(step.nDoc) : resultPage(step.nDoc));
        EXPECT_EQ(s.SimilarPlace() != nullptr, step.bStands);
        s.PageShown("/tmp/windows1.html", page);
    }
}

TEST(ReaderSession, F3CarriesAcrossTheRowsOfTheResultAndStopsAtItsEnds)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    using Kind = CReaderSession::HitStep::Kind;
    EXPECT_EQ(s.StepHitAcross(1).kind, Kind::kNone) << "no search hits on screen";
    ASSERT_EQ(s.Search(u"明月", 0, true, kJingBu).check, Check::Ok);
    ASSERT_EQ(fx.Docs(), (std::vector<std::uint32_t>{0, 4}));
    s.PageShown("/tmp/windows1.html", s.OpenRow(0));
    EXPECT_EQ(s.ReadingPositionText(), "1/3 · 1/2");

    struct Step {
        int nDelta;
        Kind kind;
        std::int64_t nDoc; // the page on screen after the step
        int nCurHit;
        const char* pszWhere;
    } steps[] = {
        {1, Kind::kOnPage, 0, 1, "2/3 · 1/2"},       {1, Kind::kOnPage, 0, 2, "3/3 · 1/2"},
        {1, Kind::kOtherPage, 4, 0, "1/1 · 2/2"},    {1, Kind::kResultEnd, 4, 0, "1/1 · 2/2"},
        {-1, Kind::kOtherPage, 0, 2, "3/3 · 1/2"}, // the previous row at its last hit
        {-1, Kind::kOnPage, 0, 1, "2/3 · 1/2"},      {-1, Kind::kOnPage, 0, 0, "1/3 · 1/2"},
        {-1, Kind::kResultStart, 0, 0, "1/3 · 1/2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszWhere);
        CReaderSession::HitStep done = s.StepHitAcross(step.nDelta);
        EXPECT_EQ(done.kind, step.kind);
        if (done.kind == Kind::kOtherPage) {
            EXPECT_EQ(done.page.nHitAnchor, step.nCurHit);
            s.PageShown("/tmp/windows2.html", done.page);
        }
        EXPECT_EQ(s.Hits().m_nShownDoc, step.nDoc);
        EXPECT_EQ(s.Hits().m_nCurHit, step.nCurHit);
        EXPECT_EQ(s.ReadingPositionText(), step.pszWhere);
    }

    // Across list pages: the list shows the page of the row stepped to.
    ASSERT_EQ(s.Search(u"鶴", 0, true, kShiBu).check, Check::Ok);
    ASSERT_EQ(s.Rows().size(), 250u);
    s.PageShown("/tmp/windows1.html", s.OpenRow(s.Rows()[99].doc));
    const CReaderSession::HitStep next = s.StepHitAcross(1);
    EXPECT_EQ(next.kind, Kind::kOtherPage);
    EXPECT_EQ(next.nRow, 100u);
    EXPECT_TRUE(next.bListPageChanged);
    EXPECT_EQ(s.Pager().m_nCurResultPage, 2);
    s.PageShown("/tmp/windows2.html", next.page);
    EXPECT_EQ(s.ReadingPositionText(), "1/1 · 101/250");

    // A browsed page without hits has nothing to step or to list.
    s.PageShown("/tmp/windows1.html", s.SelectVolume(kZhouyiVol1));
    EXPECT_FALSE(s.CanStepHitAcross());
    EXPECT_EQ(s.ReadingPositionText(), "");
    EXPECT_TRUE(s.HitsOfPageShown().empty());
}

TEST(ReaderSession, TheFindAllListHoldsEveryHitOfThePageInTheOrderOfItsAnchors)
{
    SessionFixture fx;
    CReaderSession& s = fx.session;
    ASSERT_EQ(s.Search(u"明月 照", 1, true, kJingBu).check, Check::Ok);
    s.PageShown("/tmp/windows1.html", s.OpenRow(0));
    const std::vector<CReaderSession::PageHit> hits = s.HitsOfPageShown(3);
    ASSERT_EQ(int(hits.size()), s.Hits().m_nHitCount);
    struct Row {
        int nAnchor;
        std::size_t nKeyword;
        std::u32string strLeft, strHit, strRight;
    } rows[] = {
        // The anchors number the hits keyword by keyword, as F3 steps.
        {0, 0, U"", U"明月", U"出天山"},
        {1, 0, U"天山，", U"明月", U"照我，"},
        {2, 0, U"照我，", U"明月", U"。"},
        {3, 1, U"，明月", U"照", U"我，明"},
    };
    ASSERT_EQ(hits.size(), std::size(rows));
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].nAnchor, rows[i].nAnchor);
        EXPECT_EQ(hits[i].nKeyword, rows[i].nKeyword);
        EXPECT_EQ(hits[i].strLeft, rows[i].strLeft);
        EXPECT_EQ(hits[i].strHit, rows[i].strHit);
        EXPECT_EQ(hits[i].strRight, rows[i].strRight);
    }
    // A hit chosen in the list is the current hit; F3 goes on from it.
    EXPECT_EQ(s.GoToHit(2), "#0002");
    EXPECT_EQ(s.Hits().m_nCurHit, 2);
    EXPECT_EQ(s.GoToHit(9), "");
    EXPECT_EQ(s.StepHitAcross(1).strFragment, "#0003");
}

// The session opens a data set without walking its records: a damaged
// record comes to light where its page is read, as a page not shown with
// the message that names the record, whether it is opened as a row or
// browsed to; the pages around it show as before.
TEST(ReaderSession, APageOfADamagedRecordIsNotShownAndSaysWhy)
{
    nadr::test::CorpusFixture corpus;
    for (int p = 1; p <= 3; ++p)
        corpus.AddPage("01_經部", "01_周易", "01_卷一", p, "明月");
    ASSERT_EQ(corpus.Build(), "");
    std::string strRecords;
    ASSERT_TRUE(nadr::ReadWholeFile(corpus.data() + "/Index-fl.h", strRecords));
    auto* p = reinterpret_cast<unsigned char*>(strRecords.data());
    const std::uint32_t nNameSize = nadr::format::LoadU32(p + 4);
    nadr::format::StoreU32(p + nadr::format::kFileListHeaderSize + (nNameSize + 8) + nNameSize, 0xFFFFFF00);
    std::ofstream(corpus.data() + "/Index-fl.h", std::ios::binary | std::ios::trunc) << strRecords;

    OpenedSession fx(corpus.data());
    ASSERT_EQ(fx.session.Search(u"明月", 0, true, 1).check, Check::Ok);
    const std::string strNamed = "Index-fl.h: record 1: ";
    struct Step {
        const char* pszName;
        std::function<CReaderSession::PageView()> read;
        bool bShown;
    } steps[] = {
        {"row 0", [&] { return fx.session.OpenRow(0); }, true},
        {"row 1", [&] { return fx.session.OpenRow(1); }, false},
        {"row 2", [&] { return fx.session.OpenRow(2); }, true},
        {"volume", [&] { return fx.session.SelectVolume(3); }, true},
        {"next page", [&] { return fx.session.StepPage(1); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszName);
        const CReaderSession::PageView page = step.read();
        EXPECT_EQ(page.bShown, step.bShown);
        if (step.bShown) {
            EXPECT_EQ(page.strReadError, "");
        } else {
            EXPECT_TRUE(page.vecBytes.empty());
            EXPECT_NE(page.strReadError.find(strNamed), std::string::npos) << page.strReadError;
        }
    }
}
