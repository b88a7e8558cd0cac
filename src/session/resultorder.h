#pragma once
// The order of the result rows: a header click sorts the whole result (not
// only the list page on show) by one column; a second click on the same
// column reverses it. Category, book and volume sort in the corpus's own
// order (the order of the contents), the page column by page number; rows
// that tie keep document order. No Qt.

#include "data/resultrows.h"

#include <vector>

class CResultOrder {
public:
    enum Column : int { kCategory = 0, kBook = 1, kVolume = 2, kPage = 3 };

    // The column sorted by and the direction; -1 while the rows are in the
    // order the search gave them.
    int m_nColumn = -1;
    bool m_bDescending = false;

    // A header click on nColumn: ascending the first time, reversed on a
    // second click on the same column. Sorts rows in place; false (nothing
    // changes) for a column that is not one of the four.
    bool Click(std::vector<nadr::SearchNodeTag>& rows, int nColumn);
    // A new search: the rows come in the search's order.
    void Reset()
    {
        m_nColumn = -1;
        m_bDescending = false;
    }

    static void Sort(std::vector<nadr::SearchNodeTag>& rows, int nColumn, bool bDescending);
};
