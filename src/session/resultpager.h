#pragma once
// The paging of the result list: rows in list pages of 100, the current
// list page, the states of "<", ">", the page box and its label, and the
// page box commit. No Qt.
//
// Invariants: m_nResultPages is the row count divided by 100, rounded up
// (0 without rows); m_nCurResultPage is 0 when there are no pages and
// otherwise 1 .. m_nResultPages.

#include <cstddef>
#include <string>
#include <string_view>

class CResultPager {
public:
    static constexpr int kRowsPerPage = 100;

    struct RowSpan {
        std::size_t nFirst = 0; // index of the first row of the list page
        std::size_t nEnd = 0; // one past its last row
    };
    // What the paging controls show (UpdatePagingControls).
    struct Controls {
        bool bPrevEnabled = false;
        bool bNextEnabled = false;
        bool bEditReadOnly = false;
        std::string strEdit; // current list page, "%d"
        std::string strLabel; // "/%d" with the number of list pages
    };
    enum class CommitResult {
        Restore, // not a list page: the box shows the current one again
        Unchanged, // the current list page was typed
        Changed // m_nCurResultPage moved; the list must be filled
    };

    int m_nResultPages = 0;
    int m_nCurResultPage = 0;

    // A new search result of nRows rows: list page 1, or none without rows.
    void Reset(std::size_t nRows);
    std::size_t RowCount() const { return m_nRows; }
    static int PageCount(std::size_t nRows);

    // The rows of the current list page; empty when there is none.
    RowSpan CurrentRows() const;
    bool HasCurrentPage() const { return m_nCurResultPage >= 1 && m_nCurResultPage <= m_nResultPages; }

    Controls PagingControls() const;

    // "<" and ">": true when the list page changed.
    bool StepBack();
    bool StepForward();
    // The list page that holds row nRow (from 0) becomes the current one:
    // true when it changed. Nothing for a row past the last.
    bool ShowRow(std::size_t nRow);

    // The page box losing the focus (or Enter with two or more list pages).
    CommitResult Commit(std::u16string_view text);
    // The leading decimal integer of a text (blanks skipped, an optional
    // sign), 0 without digits; clamped to the int range.
    static int LeadingNumber(std::u16string_view text);

    // Enter commits the page box when it is the page box that has the
    // focus and there is a list page to go to; anywhere else in the panel
    // (above all in the keyword field) Enter searches, but in the result
    // list, where it opens the row chosen.
    bool EnterCommitsPageBox(bool bPageBoxFocused) const { return bPageBoxFocused && m_nResultPages > 1; }

private:
    std::size_t m_nRows = 0;
};
