// The result list's page-column sort, driven through header clicks.

#include "widgets/sortlistctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <climits>

namespace {

// Fills a CSortListCtrl with rows whose page text and item data are chosen separately, sorts it,
// and reads the item data from top to bottom to see the resulting order. Tests that click a header
// show the list first, because the click position comes from the header's geometry; the others
// call OnColumnClick, CompareFunc or PageNumber directly and need no window. Refilling a list
// discards its rows but keeps its columns, so one list can be filled repeatedly.
struct Row {
    const char* pszPage;
    quintptr nData;
};

// A list with the four columns of the result list and one row per entry;
// item data values are unrelated to the row order on purpose.
void Fill(CSortListCtrl& list, const std::vector<Row>& vecRows)
{
    list.DeleteAllItems();
    if (list.columnCount() == 0) {
        list.InsertColumn(0, QStringLiteral("類別"), 80);
        list.InsertColumn(1, QStringLiteral("書名"), 80);
        list.InsertColumn(2, QStringLiteral("巻"), 60);
        list.InsertColumn(3, QStringLiteral("頁"), 40);
    }
    for (const Row& row : vecRows) {
        // The texts repeat the item data, so data 70 gives "cat70", "book70" and "vol70". A sort
        // that moved texts without their data, or the reverse, would show as a mismatch.
        const int n = list.InsertItem(list.GetItemCount(), QStringLiteral("cat%1").arg(row.nData));
        list.SetItemText(n, 1, QStringLiteral("book%1").arg(row.nData));
        list.SetItemText(n, 2, QStringLiteral("vol%1").arg(row.nData));
        list.SetItemText(n, 3, QString::fromUtf8(row.pszPage));
        list.SetItemData(n, row.nData);
    }
}

std::vector<quintptr> DataOrder(const CSortListCtrl& list)
{
    std::vector<quintptr> vec;
    for (int i = 0; i < list.GetItemCount(); ++i)
        vec.push_back(list.GetItemData(i));
    return vec;
}

void ClickHeader(CSortListCtrl& list, int nCol)
{
    QHeaderView* pHeader = list.header();
    // The middle of the section is used because a press near its edge could start a column resize
    // instead of a click.
    const int x = pHeader->sectionViewportPosition(nCol) + pHeader->sectionSize(nCol) / 2;
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, QPoint(x, pHeader->height() / 2));
    QApplication::processEvents();
}

} // namespace

TEST(SortList, PageHeaderSortsByPageSmallestFirstAndKeepsRowsTogether)
{
    CSortListCtrl list;
    list.resize(400, 300);
    list.show();
    (void)QTest::qWaitForWindowExposed(&list);
    // "12" after "3" (numbers, not text); "x7" does not begin with a number
    // and counts as 0; " 5" with a blank and "+8" with a sign are numbers.
    Fill(list, {{"12", 70}, {"3", 50}, {"x7", 90}, {" 5", 10}, {"+8", 30}, {"-2", 20}, {"100", 40}});
    ASSERT_EQ(list.headerItem()->text(3), QStringLiteral("頁"));
    ClickHeader(list, 3);
    // The pages in this order are -2, 0 (for "x7"), 3, 5, 8, 12 and 100. Compared as text, "100"
    // and "12" would come before "3".
    EXPECT_EQ(DataOrder(list), (std::vector<quintptr>{20, 90, 50, 10, 30, 70, 40}));
    // Every row kept its texts with its item data.
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const quintptr n = list.GetItemData(i);
        EXPECT_EQ(list.GetItemText(i, 0), QStringLiteral("cat%1").arg(n));
        EXPECT_EQ(list.GetItemText(i, 2), QStringLiteral("vol%1").arg(n));
    }
    // Clicking again keeps the order: always ascending.
    ClickHeader(list, 3);
    EXPECT_EQ(DataOrder(list), (std::vector<quintptr>{20, 90, 50, 10, 30, 70, 40}));
}

TEST(SortList, OtherHeadersLeaveTheRowsWhereTheyAre)
{
    CSortListCtrl list;
    list.resize(400, 300);
    list.show();
    (void)QTest::qWaitForWindowExposed(&list);
    Fill(list, {{"9", 3}, {"1", 1}, {"5", 2}});
    for (int nCol : {0, 1, 2}) {
        SCOPED_TRACE(nCol);
        ClickHeader(list, nCol);
        EXPECT_EQ(DataOrder(list), (std::vector<quintptr>{3, 1, 2}));
    }
    // The return value is 0 whether or not the column sorts, so only the row order tells the two
    // cases apart: column 3 puts pages 1, 5 and 9 in order, which gives data 1, 2, 3.
    EXPECT_EQ(list.OnColumnClick(1), 0);
    EXPECT_EQ(list.OnColumnClick(3), 0);
    EXPECT_EQ(DataOrder(list), (std::vector<quintptr>{1, 2, 3}));
}

TEST(SortList, RefillingBringsThePanelsOrderBack)
{
    CSortListCtrl list;
    Fill(list, {{"9", 3}, {"1", 1}});
    list.OnColumnClick(3);
    EXPECT_EQ(DataOrder(list), (std::vector<quintptr>{1, 3}));
    // The same rows come back in insertion order: the earlier sort is not applied to rows added
    // later.
    Fill(list, {{"9", 3}, {"1", 1}});
    EXPECT_EQ(DataOrder(list), (std::vector<quintptr>{3, 1}));
}

TEST(SortList, PageNumberReadsTheLeadingInteger)
{
    struct Case {
        const char* pszText;
        int nExpected;
    } cases[] = {
        {"42", 42},
        {"  42", 42},
        {"\t7", 7},
        {"-3", -3},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"3 4", 3},
        {"007", 7},
        {"１２", 0}, // full-width digits are not digits
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        // Reading stops at the first character that cannot continue the number, so "3 4" gives 3,
        // and text without leading digits gives 0. Values beyond the int range are clamped to the
        // nearest limit instead of wrapping.
        EXPECT_EQ(CSortListCtrl::PageNumber(QString::fromUtf8(c.pszText)), c.nExpected);
    }
}

TEST(SortList, ComparisonDoesNotOverflowOnExtremePages)
{
    CSortListCtrl list;
    Fill(list, {{"2147483647", 1}, {"-2147483648", 2}});
    // The first two arguments are item data, not row numbers: data 1 is the row with page
    // 2147483647. Subtracting the pages would need 4294967295, which does not fit an int, so the
    // comparison must not use a plain int difference. Only the sign of the result is checked.
    EXPECT_GT(CSortListCtrl::CompareFunc(1, 2, &list), 0);
    EXPECT_LT(CSortListCtrl::CompareFunc(2, 1, &list), 0);
    EXPECT_EQ(CSortListCtrl::CompareFunc(1, 1, &list), 0);
    list.OnColumnClick(3);
    EXPECT_EQ(DataOrder(list), (std::vector<quintptr>{2, 1}));
}
