#pragma once
// The result list: a report-style list whose page column ("頁", column 3)
// sorts its rows by page number, smallest first, when its header is
// clicked. Clicks on the other headers do nothing. Every row carries an item
// data value that no other row carries; sorting keeps it with its row.

#include <QTreeWidget>
#include <QtGlobal>

class CSortListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kPageColumn = 3;

    explicit CSortListCtrl(QWidget* pParent = nullptr);

    // The list-control operations the panel uses. Rows and columns count from 0.
    int InsertColumn(int nCol, const QString& strHeading, int nWidth = -1);
    int InsertItem(int nRow, const QString& strText);
    bool SetItemText(int nRow, int nCol, const QString& strText);
    QString GetItemText(int nRow, int nCol) const;
    bool SetItemData(int nRow, quintptr nData);
    quintptr GetItemData(int nRow) const;
    int GetItemCount() const { return topLevelItemCount(); }
    bool DeleteAllItems();
    // The row whose item data equals nData, searching from the first row; -1 if none.
    int FindItemByData(quintptr nData) const;

    // The header click: sorts when nCol is the page column. Returns the
    // notification's result, always 0.
    int OnColumnClick(int nCol);

    // Orders two rows given by their item data: negative, zero or positive
    // as the first row's page number is smaller, equal or larger.
    static int CompareFunc(quintptr nData1, quintptr nData2, const CSortListCtrl* pList);

    // The leading integer of a page text: blanks skipped, an optional sign,
    // then decimal digits up to the first other character; 0 without digits.
    // Values beyond the int range are clamped.
    static int PageNumber(const QString& strText);

    // Whether a header click sorts the rows on show (the page column only).
    // Off, the click only reaches columnClicked and the owner orders the
    // rows, e.g. the whole result behind the rows on show.
    void SetSortsOwnRows(bool bSorts) { m_bSortsOwnRows = bSorts; }

    // Reorders the rows with a comparison of two item data values.
    void SortItems(int (*pfnCompare)(quintptr, quintptr, const CSortListCtrl*));

signals:
    void columnClicked(int nCol);

private:
    bool m_bSortsOwnRows = true;
};
