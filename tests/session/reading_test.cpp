// Back and forward, citations and the go-to lookup, and bookmarks, over a
// small record table.

#include "session/bookmarks.h"
#include "session/citation.h"
#include "session/navhistory.h"

#include "text/codeconverter.h"

#include <gtest/gtest.h>

#include <vector>

using nadr::ContentsRecord;

namespace {

// Two categories; 國風一 and 卷一 names recur in different books.
std::vector<ContentsRecord> Records()
{
    return {
        {},
        {u"詩經楚辭", 1, 1, 30, 1}, // 1
        {u"詩經", 2, 1, 20, 1}, // 2
        {u"國風一", 3, 1, 10, 1}, // 3: pages 1-10
        {u"小雅", 3, 11, 10, 1}, // 4: pages 1-10
        {u"楚辭", 2, 21, 10, 1}, // 5
        {u"卷一", 3, 21, 10, 5}, // 6: pages 5-14
        {u"史部", 1, 31, 5, 1}, // 7
        {u"史記", 2, 31, 5, 1}, // 8
        {u"卷一", 3, 31, 5, 1}, // 9: pages 1-5
    };
}

CNavHistory::Entry At(int nSlot, int nPage, const char16_t* pszQuery = u"")
{
    CNavHistory::Entry e;
    e.nSlot = nSlot;
    e.nPage = nPage;
    e.strQuery = pszQuery;
    return e;
}

} // namespace

TEST(NavHistory, BackAndForwardLikeABrowser)
{
    CNavHistory history;
    EXPECT_FALSE(history.CanBack() || history.CanForward());
    EXPECT_FALSE(history.Back());
    history.Visit(At(3, 1, u"明月")); // a result page
    history.Visit(At(3, 2)); // browsed on
    history.Visit(At(3, 2)); // the same page again: one entry
    history.Visit(At(6, 5));
    EXPECT_EQ(history.Size(), 3u);
    EXPECT_EQ(history.Back(), At(3, 2));
    EXPECT_EQ(history.Back(), At(3, 1, u"明月"));
    EXPECT_FALSE(history.Back());
    EXPECT_EQ(history.Forward(), At(3, 2));
    // A new page drops what lay ahead.
    history.Visit(At(9, 4));
    EXPECT_FALSE(history.CanForward());
    EXPECT_EQ(history.Size(), 3u);
    EXPECT_EQ(history.Back(), At(3, 2));
    for (int i = 0; i < int(CNavHistory::kMaxEntries) + 10; ++i)
        history.Visit(At(9, i % 5 + 1));
    EXPECT_EQ(history.Size(), CNavHistory::kMaxEntries);
}

TEST(Citation, FormatsAndFindsItsPageBack)
{
    const std::vector<ContentsRecord> records = Records();
    EXPECT_EQ(CCitation::Format(records, 3, 7, CCitation::Form::kBookVolumePage), u"《詩經》國風一，第7頁");
    EXPECT_EQ(CCitation::Format(records, 6, 12, CCitation::Form::kWithCategory), u"詩經楚辭《楚辭》卷一，第12頁");
    EXPECT_EQ(CCitation::Format(records, 0, 1, CCitation::Form::kBookVolumePage), u"");
    EXPECT_EQ(CCitation::WithCitation(u"明月出天山\n", u"《詩經》國風一，第7頁"), u"明月出天山\n《詩經》國風一，第7頁");
    EXPECT_EQ(CCitation::WithCitation(u"", u"《詩經》國風一，第7頁"), u"《詩經》國風一，第7頁");

    struct Row {
        const char16_t* pszTyped;
        int nSlot, nPage; // slot 0: no page named
    } rows[] = {
        {u"《詩經》國風一，第7頁", 3, 7},
        {u"詩經楚辭《楚辭》卷一，第12頁", 6, 12},
        {u"詩經 國風一 7", 3, 7},
        {u"《史記》卷一 p. 3", 9, 3},
        {u"史記　卷一　３", 9, 3},
        {u"楚辭 卷一 page 5", 6, 5},
        {u"小雅 4", 4, 4}, // a volume name found once is enough
        {u"卷一 3", 9, 3}, // only 史記 卷一 holds page 3
        {u"卷一 5", 0, 0}, // both 卷一 hold page 5
        {u"楚辭 卷一 3", 0, 0}, // 楚辭 卷一 starts at page 5
        {u"詩經 國風一 11", 0, 0}, // past its last page
        {u"史部《詩經》國風一 1", 0, 0},
        {u"論語 卷一 1", 0, 0},
        {u"詩經 國風一", 0, 0}, // no page
        {u"", 0, 0},
        {u"12", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(nadr::Utf16ToUtf8(row.pszTyped));
        const std::optional<CCitation::Place> place = CCitation::Find(records, row.pszTyped);
        ASSERT_EQ(place.has_value(), row.nSlot != 0);
        if (place) {
            EXPECT_EQ(place->nSlot, row.nSlot);
            EXPECT_EQ(place->nPage, row.nPage);
        }
    }
}

TEST(Citation, NamesHoldingBlanksAreFoundAsTheReaderCopiesAndTypesThem)
{
    // Volumes named by number and title ("卷一 離騷"), and a book whose name
    // holds a blank: a citation split into words at the blanks once named
    // none of them.
    const std::vector<ContentsRecord> records = {
        {},
        {u"集部", 1, 1, 60, 1}, // 1
        {u"楚辭", 2, 1, 40, 1}, // 2
        {u"卷一 離騷", 3, 1, 30, 1}, // 3: pages 1-30
        {u"卷二 九歌", 3, 31, 10, 1}, // 4: pages 1-10
        {u"文選 李善注", 2, 41, 20, 1}, // 5
        {u"卷一", 3, 41, 20, 1}, // 6: pages 1-20
    };
    // What the reader copies comes back to its page, for every page form.
    for (int nSlot : {3, 4, 6})
        for (CCitation::Form form : {CCitation::Form::kBookVolumePage, CCitation::Form::kWithCategory}) {
            const std::u16string strCited = CCitation::Format(records, nSlot, 7, form);
            SCOPED_TRACE(nadr::Utf16ToUtf8(strCited));
            const std::optional<CCitation::Place> place = CCitation::Find(records, strCited);
            ASSERT_TRUE(place);
            EXPECT_EQ(place->nSlot, nSlot);
            EXPECT_EQ(place->nPage, 7);
        }
    struct Row {
        const char16_t* pszTyped;
        int nSlot, nPage; // slot 0: no page named
    } rows[] = {
        {u"《楚辭》卷一 離騷，第26頁", 3, 26},
        {u"《楚辭》卷一，第26頁", 3, 26}, // the volume by its number
        {u"楚辭 卷一 26", 3, 26},
        {u"楚辭　卷二　５", 4, 5}, // full-width blanks and digits
        {u"楚辭卷一離騷 26", 3, 26},
        {u"離騷 26", 0, 0}, // the title alone is no volume name
        {u"文選 李善注 卷一 12", 6, 12},
        {u"《文選 李善注》卷一，第12頁", 6, 12},
        {u"卷一 12", 0, 0}, // 楚辭 and 文選 both have a 卷一 with page 12
        {u"楚辭 卷一 31", 0, 0}, // past its last page
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(nadr::Utf16ToUtf8(row.pszTyped));
        const std::optional<CCitation::Place> place = CCitation::Find(records, row.pszTyped);
        ASSERT_EQ(place.has_value(), row.nSlot != 0);
        if (place) {
            EXPECT_EQ(place->nSlot, row.nSlot);
            EXPECT_EQ(place->nPage, row.nPage);
        }
    }
}

TEST(Bookmarks, KeptAsTextAndFoundByTheirPathAfterARebuild)
{
    CBookmarks bookmarks;
    bookmarks.Add({u"秋の\t歌", {u"詩經楚辭", u"楚辭", u"卷一"}, 9});
    bookmarks.Add({u"史記三", {u"史部", u"史記", u"卷一"}, 3});
    EXPECT_EQ(bookmarks.Items()[0].strName, u"秋の 歌");
    EXPECT_TRUE(bookmarks.Rename(1, u"鴻門"));
    EXPECT_FALSE(bookmarks.Rename(2, u"x"));
    const CBookmarks read = CBookmarks::Parse(bookmarks.Serialize() + u"broken line\n\tx\ta\n");
    EXPECT_EQ(read.Items(), bookmarks.Items());

    std::vector<ContentsRecord> records = Records();
    const CBookmarks::Bookmark& b = read.Items()[0];
    const std::optional<CCitation::Place> place = CCitation::FindPath(records, b.path, b.nPage);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->nSlot, 6);
    // A rebuild moved the records: the path still finds the page.
    records.insert(records.begin() + 1, {ContentsRecord{u"經部", 1, 1, 1, 1}, ContentsRecord{u"易", 2, 1, 1, 1},
                                         ContentsRecord{u"卷一", 3, 1, 1, 1}});
    EXPECT_EQ(CCitation::FindPath(records, b.path, b.nPage)->nSlot, 9);
    // A page that is gone finds nothing, not another page.
    records.back().docNo = 2;
    EXPECT_FALSE(CCitation::FindPath(records, read.Items()[1].path, 3));
    EXPECT_TRUE(bookmarks.Remove(0));
    EXPECT_EQ(bookmarks.Items().size(), 1u);
}
