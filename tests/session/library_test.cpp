// The session over a library of small members against one data set built
// from the same texts: the same rows (each naming its member), counts on
// the tree, marked pages, hit steps and browsing; a member missing or
// damaged refused with its name.
#include "session/readersession.h"
#include "support/libraryshelf.h"
#include "text/codeconverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Check = CSearchQuery::Check;

// The names from the top of the contents down to the record in nSlot.
std::vector<std::u16string> PathOf(const CReaderSession& s, int nSlot)
{
    std::vector<std::u16string> path;
    // The loop stops at the node that has no parent, so the root's own name is left out; a slot
    // without a node gives an empty path.
    for (const nadr::ContentsNodeTag* p = s.NodeOfSlot(nSlot); p && p->parent; p = p->parent)
        path.insert(path.begin(), p->name);
    return path;
}

// Searches the slots one by one and returns the first whose path is equal, so tests can name a
// record without relying on its number, which differs between the library and the single data set.
int SlotOf(const CReaderSession& s, const std::vector<std::u16string>& path)
{
    // Slot 0 is never a record, so the search starts at 1; that leaves 0 free as the answer for
    // "not found".
    for (int n = 1; n < s.Contents().m_nNodeCount(); ++n)
        if (PathOf(s, n) == path)
            return n;
    // ADD_FAILURE marks the test as failed but does not leave it, so a value must still be
    // returned. The message reads the last name, so the path must not be empty.
    ADD_FAILURE() << "no record " << nadr::Utf16ToUtf8(path.back());
    return 0;
}

// A row as one data set shows it: the library's member taken off the
// category after checking that it names the member holding the page.
using Row = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::u16string, std::u16string, std::u16string>;

std::vector<Row> RowsOf(const CReaderSession& s)
{
    std::vector<Row> rows;
    for (const nadr::SearchNodeTag& r : s.Rows()) {
        std::u16string category = r.category;
        if (s.IsLibrary()) {
            // The label is the member's name, a full-width slash and then the category as the
            // single data set has it. The name is looked up by document, so a row labelled with
            // the wrong member fails here.
            const std::u16string member = s.Data().MemberName(r.doc) + u"／";
            EXPECT_TRUE(category.starts_with(member)) << nadr::Utf16ToUtf8(category);
            category.erase(0, member.size());
        }
        // Document numbers are kept as they are: the library must number its documents just as the
        // single data set does, or no row would be equal.
        rows.emplace_back(r.doc, r.page, r.hits, category, r.bookName, r.volume);
    }
    return rows;
}

// Pages and hits under every record, by its path below the member.
std::map<std::vector<std::u16string>, std::pair<std::uint64_t, std::uint64_t>> CountsOf(const CReaderSession& s)
{
    std::map<std::vector<std::u16string>, std::pair<std::uint64_t, std::uint64_t>> counts;
    const nadr::HitDistribution dist = s.Distribution();
    for (int n = 1; n < s.Contents().m_nNodeCount(); ++n) {
        std::vector<std::u16string> path = PathOf(s, n);
        if (s.IsLibrary()) {
            // In a library the first name of a path is the member; without it the rest is the path
            // the same record has in the single data set.
            path.erase(path.begin());
            if (path.empty())
                continue; // the member's own node
        }
        const nadr::HitCount c = dist.Of(*s.NodeOfSlot(n));
        // Added up, not assigned, because one path can stand in two members: 史部 lies below both 史部
        // 正史類 1 and 史部 正史類 2, and only the sum of the two equals the single data set's count. A
        // record without hits still gets its entry of zeros, so the comparison also covers which
        // records exist.
        counts[path].first += c.pages;
        counts[path].second += c.hits;
    }
    return counts;
}

// Holds the two sessions that the tests compare: `single` over the one data set and `lib` over the
// library of members made from the same texts. Both have their contents read before a test body
// starts.
class LibrarySession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(single.Open(shelf.data())) << single.OpenError().message();
        ASSERT_TRUE(single.ReadContents());
        // A fatal failure inside the helper only leaves the helper, but googletest then skips the
        // test body, so no test runs on a library that is half open.
        Open(lib);
    }
    void Open(CReaderSession& s, int nScope = CReaderSession::kWholeText)
    {
        ASSERT_TRUE(s.Open(shelf.library(), nScope)) << s.OpenError().message();
        ASSERT_TRUE(s.IsLibrary());
        nadr::Status error;
        ASSERT_TRUE(s.ReadContents(&error)) << error.message();
    }

    // Declared before the sessions, so it is built before them and destroyed after them.
    nadr::test::LibraryShelf shelf;
    CReaderSession single;
    CReaderSession lib;
};

TEST_F(LibrarySession, EachMemberIsATopNodeWithItsRecordsBelow)
{
    // Members are the records at level 1; a member's own top records, such as 史部, move down to
    // level 2.
    std::vector<std::u16string> members;
    for (const nadr::ContentsRecord& r : lib.Records())
        if (r.level == 1)
            members.push_back(r.name);
    EXPECT_EQ(members,
              (std::vector<std::u16string>{u"經部 易類", u"經部 書類", u"史部 正史類 1", u"史部 正史類 2", u"子部"}));
    EXPECT_EQ(lib.UncoveredContentsMessage(), "");
    EXPECT_EQ(lib.Data().GetDocCount(), single.Data().GetDocCount());
    // Every record of the data set stands once below some member.
    EXPECT_EQ(SlotOf(lib, {u"史部 正史類 2", u"史部", u"正史類", u"後漢書", u"卷一"}) > 0, true);
    // The left side takes off the 5 member nodes; the right side adds the 3 records that the split
    // doubles. Slot 0 is counted on both sides and cancels out.
    EXPECT_EQ(lib.Contents().m_nNodeCount() - 5, single.Contents().m_nNodeCount() + 3)
        << "經部, 史部 and 正史類 stand in two members each";
}

TEST_F(LibrarySession, RowsTreeCountsAndMarkedPagesEqualOneDataSet)
{
    struct Case {
        const char16_t* pszQuery;
        int nMode;
        bool bVariants;
        nadr::MatchUnit unit;
        int nScope;
    };
    // The cases vary the operators, "and" (0) against "or" (1), variants, the unit in which "and"
    // must meet, and the scope, since members searched apart have to be joined correctly for each
    // of them.
    const Case cases[] = {
        {u"天", 0, true, nadr::MatchUnit::kPage, CReaderSession::kWholeText},
        {u"天 地", 0, true, nadr::MatchUnit::kPage, CReaderSession::kWholeText},
        {u"天 地", 0, false, nadr::MatchUnit::kVolume, CReaderSession::kWholeText},
        {u"天 人", 0, true, nadr::MatchUnit::kBook, CReaderSession::kMainText},
        {u"天地", 0, true, nadr::MatchUnit::kPage, CReaderSession::kWholeText},
        {u"天 -地", 0, true, nadr::MatchUnit::kPage, CReaderSession::kWholeText},
        {u"天 NEAR/2 際", 0, true, nadr::MatchUnit::kPage, CReaderSession::kWholeText},
        {u"際 坤", 1, true, nadr::MatchUnit::kPage, CReaderSession::kWholeText},
        {u"天*地", 0, true, nadr::MatchUnit::kPage, CReaderSession::kAnnotations},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nadr::Utf16ToUtf8(c.pszQuery));
        // The scope decides which index is searched, so both sessions are set before the search;
        // no case depends on the scope the one before it left.
        ASSERT_TRUE(single.ChangeScope(c.nScope));
        ASSERT_TRUE(lib.ChangeScope(c.nScope));
        const auto one = single.Search(c.pszQuery, c.nMode, c.bVariants, CSearchQuery::kWholeWork, c.unit);
        const auto many = lib.Search(c.pszQuery, c.nMode, c.bVariants, CSearchQuery::kWholeWork, c.unit);
        ASSERT_EQ(one.check, Check::Ok);
        ASSERT_EQ(many.check, Check::Ok);
        EXPECT_EQ(many.strSummary, one.strSummary);
        std::vector<Row> rowsOne = RowsOf(single), rowsMany = RowsOf(lib);
        if (c.nMode == 1) {
            // With "or" a data set orders rows of equal pages by the keyword
            // that found them first; members stand in library order.
            std::sort(rowsOne.begin(), rowsOne.end());
            std::sort(rowsMany.begin(), rowsMany.end());
        }
        EXPECT_EQ(rowsMany, rowsOne);
        EXPECT_EQ(CountsOf(lib), CountsOf(single));
        // The single data set's document numbers open rows in both sessions; this works because
        // the rows were just found equal, document numbers included.
        for (const nadr::SearchNodeTag& row : single.Rows()) {
            const CReaderSession::RowPage a = single.OpenRow(row.doc);
            const CReaderSession::RowPage b = lib.OpenRow(row.doc);
            EXPECT_TRUE(b.bShown && b.bMarked);
            EXPECT_EQ(b.nAnchors, a.nAnchors);
            EXPECT_EQ(b.vecBytes, a.vecBytes) << "doc " << row.doc;
            // Slots differ between the sessions and the library's path has the member in front, so
            // only the last name, the record itself, is compared.
            EXPECT_EQ(PathOf(lib, b.nSlot).back(), PathOf(single, a.nSlot).back());
            EXPECT_EQ(b.nPage, a.nPage);
        }
    }
}

TEST_F(LibrarySession, AMemberOrARecordInsideItIsARange)
{
    ASSERT_EQ(lib.Search(u"天", 0, true, CSearchQuery::kWholeWork).check, Check::Ok);
    // Copied before the range is chosen, because choosing one narrows the session's rows in place.
    const std::vector<Row> whole = RowsOf(lib);

    // A member: the library's rows in its documents, with their labels.
    const int nMember = SlotOf(lib, {u"史部 正史類 1"});
    // No search is run here: the rows of the last one are cut down to the member's documents.
    ASSERT_TRUE(lib.ChooseRange(nMember).bRowsChanged);
    std::vector<Row> expected;
    for (const Row& row : whole)
        if (lib.Data().MemberName(std::get<0>(row)) == u"史部 正史類 1")
            expected.push_back(row);
    // The fixed number keeps the comparison below from succeeding on two empty lists.
    EXPECT_EQ(expected.size(), 4u);
    EXPECT_EQ(RowsOf(lib), expected);
    // The same searched in that range at once.
    ASSERT_EQ(lib.Search(u"天", 0, true, nMember).check, Check::Ok);
    EXPECT_EQ(RowsOf(lib), expected);

    // A record in a member: the rows of that record in one data set.
    const std::vector<std::u16string> path = {u"史部", u"正史類", u"後漢書"};
    std::vector<std::u16string> inMember = path;
    // The same record is reached by a longer path in the library, with the member's name in front;
    // the path for the single data set stays untouched.
    inMember.insert(inMember.begin(), u"史部 正史類 2");
    for (const char16_t* pszQuery : {u"天", u"地 人"}) {
        ASSERT_EQ(single.Search(pszQuery, 0, true, SlotOf(single, path)).check, Check::Ok);
        ASSERT_EQ(lib.Search(pszQuery, 0, true, SlotOf(lib, inMember)).check, Check::Ok);
        EXPECT_EQ(RowsOf(lib), RowsOf(single));
        EXPECT_EQ(lib.Rows().size(), 2u);
    }
    // A volume range labels its rows as in one data set.
    inMember.push_back(u"卷一");
    std::vector<std::u16string> volume = path;
    volume.push_back(u"卷一");
    ASSERT_EQ(single.Search(u"天", 0, true, SlotOf(single, volume)).check, Check::Ok);
    ASSERT_EQ(lib.Search(u"天", 0, true, SlotOf(lib, inMember)).check, Check::Ok);
    EXPECT_EQ(RowsOf(lib), RowsOf(single));
}

TEST_F(LibrarySession, ConcordanceLinesEqualOneDataSetAndOpenTheirHits)
{
    using Line = std::tuple<std::uint32_t, std::uint32_t, std::size_t, std::u32string, std::u32string, std::u32string,
                            std::u16string, std::u16string, std::uint32_t>;
    // Runs the concordance over the session's last search and turns its rows into tuples that own
    // their strings, so they can be compared after the job's result is gone.
    auto lines = [](const CReaderSession& s, nadr::ConcordanceSort sort) {
        nadr::ConcordanceOptions options;
        options.sort = sort;
        options.width = 4;
        const CConcordanceJob::Result result = s.MakeConcordanceJob(options).Run();
        EXPECT_TRUE(result.status.ok()) << result.status.message();
        std::vector<Line> out;
        for (const ConcordanceRow& row : result.rows) {
            std::u16string category = row.place->category;
            // Cuts off everything up to and including the first full-width slash. If there is
            // none, npos + 1 wraps to 0 and nothing is erased.
            if (s.IsLibrary())
                category.erase(0, category.find(u'／') + 1);
            out.emplace_back(row.line.doc, row.line.position, row.line.keyword, row.line.Left(), row.line.Hit(),
                             row.line.Right(), category, row.place->bookName, row.place->page);
        }
        return out;
    };
    for (const char16_t* pszQuery : {u"天", u"天 地"}) {
        ASSERT_EQ(single.Search(pszQuery, 0, true, CSearchQuery::kWholeWork).check, Check::Ok);
        ASSERT_EQ(lib.Search(pszQuery, 0, true, CSearchQuery::kWholeWork).check, Check::Ok);
        for (nadr::ConcordanceSort sort :
             {nadr::ConcordanceSort::kPosition, nadr::ConcordanceSort::kLeft, nadr::ConcordanceSort::kRight}) {
            const std::vector<Line> one = lines(single, sort);
            // Makes sure that there are lines to compare before the two lists are held against
            // each other.
            EXPECT_GT(one.size(), 10u);
            EXPECT_EQ(lines(lib, sort), one);
        }
    }
    // In a range inside a member, and a line opens its hit's page.
    const int nRange = SlotOf(lib, {u"史部 正史類 1", u"史部", u"正史類", u"史記"});
    // This narrows the last search of the loop above, 天 地, which is why the single data set is
    // searched for the same words below. Changing the order of the queries in the loop would break
    // the comparison.
    ASSERT_TRUE(lib.ChooseRange(nRange).bRowsChanged);
    ASSERT_EQ(single.Search(u"天 地", 0, true, SlotOf(single, {u"史部", u"正史類", u"史記"})).check, Check::Ok);
    const std::vector<Line> inRange = lines(lib, nadr::ConcordanceSort::kPosition);
    ASSERT_EQ(inRange, lines(single, nadr::ConcordanceSort::kPosition));
    const Line& last = inRange.back();
    // The tuple holds document, position, keyword, while the call takes document, keyword,
    // position, hence the indices 0, 2, 1. All are integers, so a swap would compile.
    const CReaderSession::RowPage page = lib.OpenRowAtHit(std::get<0>(last), std::get<2>(last), std::get<1>(last));
    EXPECT_TRUE(page.bShown);
    EXPECT_EQ(page.nHitAnchor, single.OpenRowAtHit(std::get<0>(last), std::get<2>(last), std::get<1>(last)).nHitAnchor);
    // Anchors count from 0, so a value above 0 shows that the page opened at the hit of the line
    // and not merely at its first one.
    EXPECT_GT(page.nHitAnchor, 0);
}

TEST_F(LibrarySession, HitStepsRunAcrossMembersAsAcrossOneDataSet)
{
    using Kind = CReaderSession::HitStep::Kind;
    // Walks forward from the first row to the end of the result and records where each step lands,
    // so that two sessions can be compared step by step.
    auto steps = [](CReaderSession& s) {
        EXPECT_EQ(s.Search(u"天", 0, true, CSearchQuery::kWholeWork).check, Check::Ok);
        // Hits are stepped on the page that was reported as shown; with a row opened but not
        // reported there would be nothing to step from.
        s.PageShown("/tmp/windows1.html", s.OpenRow(s.Rows().front().doc));
        std::vector<std::tuple<Kind, std::size_t, std::int64_t, int, std::string>> seen;
        // The bound ends the walk if the end of the result is never reported; the last recorded
        // step is then of another kind and the check after the walks fails.
        for (int n = 0; n < 100; ++n) {
            CReaderSession::HitStep step = s.StepHitAcross(1);
            if (step.kind == Kind::kOtherPage)
                s.PageShown(n % 2 ? "/tmp/windows1.html" : "/tmp/windows2.html", step.page);
            // Recorded after the page has been reported as shown, so document, hit and position
            // text describe the place after the step. The step that reports the end is recorded
            // too.
            seen.emplace_back(step.kind, step.nRow, s.Hits().m_nShownDoc, s.Hits().m_nCurHit, s.ReadingPositionText());
            if (step.kind == Kind::kResultEnd)
                break;
        }
        return seen;
    };
    const auto one = steps(single);
    EXPECT_EQ(std::get<0>(one.back()), Kind::kResultEnd);
    EXPECT_GT(one.size(), 10u);
    EXPECT_EQ(steps(lib), one);
}

TEST_F(LibrarySession, BrowsingBackForwardAndCitationsWorkInEveryMember)
{
    const std::vector<std::u16string> path = {u"史部", u"正史類", u"史記", u"卷一"};
    std::vector<std::u16string> inMember = path;
    inMember.insert(inMember.begin(), u"史部 正史類 1");
    // Takes the single data set's view first and the library's second. Each command runs once in
    // each session, so the two move along in parallel and later calls depend on all earlier ones.
    auto same = [&](const CReaderSession::PageView& a, const CReaderSession::PageView& b) {
        EXPECT_EQ(a.bShown, b.bShown);
        EXPECT_EQ(a.vecBytes, b.vecBytes);
        EXPECT_EQ(a.nPage, b.nPage);
        EXPECT_EQ(a.strPageCounter, b.strPageCounter);
        EXPECT_EQ(a.slider.nMin, b.slider.nMin);
        EXPECT_EQ(a.slider.nMax, b.slider.nMax);
        // A view without a page may name no record; its path would be empty, and erasing the first
        // name of an empty vector is undefined.
        if (a.bShown) {
            std::vector<std::u16string> below = PathOf(lib, b.nSlot);
            below.erase(below.begin());
            EXPECT_EQ(below, PathOf(single, a.nSlot));
        }
    };
    same(single.SelectVolume(SlotOf(single, path)), lib.SelectVolume(SlotOf(lib, inMember)));
    same(single.StepPage(1), lib.StepPage(1));
    same(single.GoToTypedPage(u"3"), lib.GoToTypedPage(u"3"));
    EXPECT_EQ(lib.CanNextPage(), single.CanNextPage());
    same(single.StepPage(1), lib.StepPage(1)); // past the volume's end: nothing
    // Into the next volume, then the next member's.
    same(single.StepVolume(1), lib.StepVolume(1));
    same(single.StepVolume(1), lib.StepVolume(1));
    // The first volume step led to 漢書 卷一, still in 史部 正史類 1; the second crossed into the next
    // member.
    EXPECT_EQ(PathOf(lib, lib.Browse().m_nCurItem).front(), u"史部 正史類 2");
    same(single.GoToPage(2), lib.GoToPage(2));
    // Going to page 2 was a move of its own, so the first step back returns to page 1 of the same
    // volume and the second to 漢書 卷一. Forward then leads into 史部 正史類 2 again, and the volume step
    // back ends at 漢書 卷一, where the citations below are taken.
    same(single.GoBack(), lib.GoBack());
    same(single.GoBack(), lib.GoBack());
    same(single.GoForward(), lib.GoForward());
    same(single.StepVolume(-1), lib.StepVolume(-1));
    const std::vector<std::u16string> hanshu = {u"史部 正史類 1", u"史部", u"正史類", u"漢書", u"卷一"};
    EXPECT_EQ(PathOf(lib, lib.Browse().m_nCurItem), hanshu);

    // A citation names the book and volume as in one data set, and with
    // the category the member; going to either reads the same page.
    EXPECT_EQ(lib.CitationOfPageRead(CCitation::Form::kBookVolumePage),
              single.CitationOfPageRead(CCitation::Form::kBookVolumePage));
    const std::u16string citation = lib.CitationOfPageRead(CCitation::Form::kWithCategory);
    EXPECT_EQ(citation, u"史部 正史類 1《漢書》卷一，第1頁");
    // Both texts are made before the loop body first runs. That matters because the body moves to
    // another volume, and a citation made afterwards would name that one.
    for (const std::u16string& text : {citation, lib.CitationOfPageRead(CCitation::Form::kBookVolumePage)}) {
        // Moves to another member first, so that arriving at 漢書 can only come from the citation.
        lib.SelectVolume(SlotOf(lib, {u"子部", u"子部", u"論語", u"卷一"}));
        const CReaderSession::PageView back = lib.GoToCitation(text);
        EXPECT_TRUE(back.bShown);
        EXPECT_EQ(PathOf(lib, back.nSlot), hanshu);
        EXPECT_EQ(back.nPage, 1);
    }
    const CReaderSession::PageView marked = lib.GoToPath(inMember, 2);
    EXPECT_TRUE(marked.bShown);
    EXPECT_EQ(marked.nPage, 2);
}

TEST_F(LibrarySession, AMissingOrDamagedMemberIsRefusedByName)
{
    // Each stage below damages one member and repairs the one before, so the message must name the
    // member that is at fault now.
    fs::remove_all(shelf.library() + "/02");
    CReaderSession s;
    EXPECT_FALSE(s.Open(shelf.library()));
    EXPECT_TRUE(s.OpenError().message().starts_with("member 經部 書類 (folder 02): ")) << s.OpenError().message();
    EXPECT_FALSE(s.Index().IsOpen());

    // The whole data set stands in for the lost member: any folder that opens will do to let the
    // check get as far as folder 03.
    fs::copy(shelf.data(), shelf.library() + "/02");
    fs::resize_file(shelf.library() + "/03/Index-idx.h", 1000);
    EXPECT_FALSE(s.Open(shelf.library()));
    EXPECT_TRUE(s.OpenError().message().starts_with("member 史部 正史類 1 (folder 03): ")) << s.OpenError().message();

    // Contents that cannot be read are refused with the member's name.
    fs::remove_all(shelf.library() + "/03");
    fs::copy(shelf.data(), shelf.library() + "/03");
    ASSERT_TRUE(s.Open(shelf.library())) << s.OpenError().message();
    // Removed after opening, since the contents are read in a step of their own: the session is
    // open and only ReadContents fails.
    fs::remove(shelf.library() + "/04/nadr.dir");
    nadr::Status error;
    EXPECT_FALSE(s.ReadContents(&error));
    EXPECT_TRUE(error.message().starts_with("member 史部 正史類 2 (folder 04): ")) << error.message();

    // A member whose records go down to the deepest level cannot be shown
    // one level below its own node: refused, not shown with records lost.
    fs::copy(shelf.library() + "/05/nadr.dir", shelf.library() + "/04/nadr.dir");
    std::string strDeep;
    // A chain in which each record lies one level below the one before. Under the member's node
    // level 18 would become 19 and level 19 would become 20, so record 19 is the one refused.
    for (int nLevel = 1; nLevel <= 19; ++nLevel) {
        nadr::ContentsRecord r;
        r.name = u"層";
        r.level = nLevel;
        r.docID = 1;
        r.docNo = 2;
        r.curFileName = 1;
        strDeep += nadr::EncodeContentsRecord(r);
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the library is opened again.
    std::ofstream(shelf.library() + "/05/nadr.dir", std::ios::binary) << strDeep;
    ASSERT_TRUE(s.Open(shelf.library())) << s.OpenError().message();
    EXPECT_FALSE(s.ReadContents(&error));
    EXPECT_TRUE(error.message().starts_with("member 子部 (folder 05): contents record 19 at level 19"))
        << error.message();
}

} // namespace
