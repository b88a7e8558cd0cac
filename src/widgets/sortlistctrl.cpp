/*
 * A flat list with columns on top of QTreeWidget, whose rows are addressed by index and carry an
 * integer as item data. A click on a heading reaches OnColumnClick, which may run SortItems; that
 * orders the data values through CompareFunc and then moves the rows to match. Sorting finds rows
 * again by their data, so each row needs a distinct value.
 */
#include "widgets/sortlistctrl.h"

#include "platform/platform.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <vector>

namespace {
// A role of its own keeps the number apart from the cell's text.
constexpr int kItemDataRole = Qt::UserRole + 1;
} // namespace

CSortListCtrl::CSortListCtrl(QWidget* pParent) : QTreeWidget(pParent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With Qt's sorting off, a row stays at the index it was inserted at until SortItems moves it.
    setSortingEnabled(false);
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int nCol) { OnColumnClick(nCol); });
}

// Columns can only be added at the right end, so the headings are written anew: inserting X at 1
// into A, B gives A, X, B. Cells of existing rows keep their column numbers. A negative width
// leaves the column's width alone.
int CSortListCtrl::InsertColumn(int nCol, const QString& strHeading, int nWidth)
{
    QTreeWidgetItem* pHeader = headerItem();
    const int nCount = columnCount();
    nCol = std::clamp(nCol, 0, nCount);
    QStringList vecLabels;
    for (int i = 0; i < nCount; ++i)
        vecLabels << pHeader->text(i);
    vecLabels.insert(nCol, strHeading);
    setColumnCount(nCount + 1);
    setHeaderLabels(vecLabels);
    if (nWidth >= 0)
        setColumnWidth(nCol, nWidth);
    return nCol;
}

// Returns the row really used: asking for row 10 in a list of 3 appends at 3. The tree owns the
// new item.
int CSortListCtrl::InsertItem(int nRow, const QString& strText)
{
    nRow = std::clamp(nRow, 0, topLevelItemCount());
    auto* pItem = new QTreeWidgetItem;
    pItem->setText(0, strText);
    insertTopLevelItem(nRow, pItem);
    return nRow;
}

bool CSortListCtrl::SetItemText(int nRow, int nCol, const QString& strText)
{
    QTreeWidgetItem* pItem = topLevelItem(nRow);
    if (!pItem || nCol < 0 || nCol >= columnCount())
        return false;
    pItem->setText(nCol, strText);
    return true;
}

QString CSortListCtrl::GetItemText(int nRow, int nCol) const
{
    const QTreeWidgetItem* pItem = topLevelItem(nRow);
    return pItem ? pItem->text(nCol) : QString();
}

bool CSortListCtrl::SetItemData(int nRow, quintptr nData)
{
    QTreeWidgetItem* pItem = topLevelItem(nRow);
    if (!pItem)
        return false;
    pItem->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(nData));
    return true;
}

quintptr CSortListCtrl::GetItemData(int nRow) const
{
    const QTreeWidgetItem* pItem = topLevelItem(nRow);
    // 0 stands both for a missing row and for one whose data was never set.
    return pItem ? quintptr(pItem->data(0, kItemDataRole).toULongLong()) : 0;
}

bool CSortListCtrl::DeleteAllItems()
{
    clear();
    return true;
}

// A linear search that returns the first match.
int CSortListCtrl::FindItemByData(quintptr nData) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (GetItemData(i) == nData)
            return i;
    return -1;
}

int CSortListCtrl::OnColumnClick(int nCol)
{
    // Emitted before the sort, so directly connected slots still see the old order.
    emit columnClicked(nCol);
    if (m_bSortsOwnRows && nCol == kPageColumn)
        SortItems(&CSortListCtrl::CompareFunc);
    NADR_TRACE("%d", nCol);
    return 0;
}

// Reads leading digits and ignores what follows: " 12a" gives 12, and text without a number gives
// 0.
int CSortListCtrl::PageNumber(const QString& strText)
{
    int i = 0;
    const int n = int(strText.size());
    while (i < n && strText[i].isSpace())
        ++i;
    bool bNegative = false;
    if (i < n && (strText[i] == QLatin1Char('+') || strText[i] == QLatin1Char('-'))) {
        bNegative = strText[i] == QLatin1Char('-');
        ++i;
    }
    qint64 nValue = 0;
    for (; i < n && strText[i] >= QLatin1Char('0') && strText[i] <= QLatin1Char('9'); ++i) {
        nValue = nValue * 10 + (strText[i].unicode() - '0');
        // Capping at 2147483648 in each round keeps long digit runs from overflowing. The cap is
        // one above INT_MAX so that its negative is exactly INT_MIN; the final clamp brings a
        // positive value down to INT_MAX.
        if (nValue > qint64(INT_MAX) + 1)
            nValue = qint64(INT_MAX) + 1;
    }
    if (bNegative)
        nValue = -nValue;
    return int(std::clamp<qint64>(nValue, INT_MIN, INT_MAX));
}

// Every comparison searches the list twice, so the cost of sorting grows faster than the square of
// the row count.
int CSortListCtrl::CompareFunc(quintptr nData1, quintptr nData2, const CSortListCtrl* pList)
{
    const int nRow1 = pList->FindItemByData(nData1);
    const int nRow2 = pList->FindItemByData(nData2);
    const int nPage1 = PageNumber(pList->GetItemText(nRow1, kPageColumn));
    const int nPage2 = PageNumber(pList->GetItemText(nRow2, kPageColumn));
    // Compared, not subtracted: the difference of two large pages would overflow.
    return (nPage1 > nPage2) - (nPage1 < nPage2);
}

void CSortListCtrl::SortItems(int (*pfnCompare)(quintptr, quintptr, const CSortListCtrl*))
{
    const int nCount = topLevelItemCount();
    std::vector<quintptr> vecData;
    vecData.reserve(nCount);
    for (int i = 0; i < nCount; ++i)
        vecData.push_back(GetItemData(i));
    // The comparison looks rows up in the list as it stands, so the order is
    // worked out first and the rows are moved afterwards.
    std::stable_sort(vecData.begin(), vecData.end(),
                     [&](quintptr a, quintptr b) { return pfnCompare(a, b, this) < 0; });
    // Remembered because taking rows out changes the current item.
    QTreeWidgetItem* pCurrent = currentItem();
    // Moving the rows is no change of selection for the list's users: a
    // selected row stays selected, and nothing is reported.
    const QSignalBlocker blocker(this);
    std::vector<QTreeWidgetItem*> vecItems;
    vecItems.reserve(nCount);
    // All pointers are collected while the rows are still in place, since the search needs the
    // complete list.
    for (quintptr nData : vecData)
        vecItems.push_back(topLevelItem(FindItemByData(nData)));
    // Going from the last row down keeps the remaining indices valid. Taking an item does not
    // delete it, and adding it back returns ownership to the tree.
    for (int i = nCount - 1; i >= 0; --i)
        takeTopLevelItem(i);
    for (QTreeWidgetItem* pItem : vecItems)
        addTopLevelItem(pItem);
    if (pCurrent)
        setCurrentItem(pCurrent);
}
