/*
 * Keeps the current list page of a result and derives from it the row span, the control states and
 * the page moves. Reset sets the row count and the page count together; the stepping, ShowRow and
 * Commit then move only the current page and report whether it moved, so that the caller knows
 * when to fill the list again. Pages count from 1, rows from 0.
 */
#include "session/resultpager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int CResultPager::PageCount(std::size_t nRows)
{
    // Rounds up without adding to nRows, which could overflow: 250 rows give 2 + 1 pages, 200 give
    // 2.
    const std::size_t nPages = nRows / kRowsPerPage + (nRows % kRowsPerPage ? 1 : 0);
    return static_cast<int>(std::min<std::size_t>(nPages, INT_MAX));
}

void CResultPager::Reset(std::size_t nRows)
{
    m_nRows = nRows;
    m_nResultPages = PageCount(nRows);
    m_nCurResultPage = m_nResultPages > 0 ? 1 : 0;
}

CResultPager::RowSpan CResultPager::CurrentRows() const
{
    if (!HasCurrentPage())
        return {};
    // Widened first, so that the product is not computed in int. Of 250 rows, page 3 spans 200 to
    // 250.
    const std::size_t nFirst = static_cast<std::size_t>(m_nCurResultPage - 1) * kRowsPerPage;
    if (nFirst >= m_nRows)
        return {};
    return {nFirst, std::min(nFirst + kRowsPerPage, m_nRows)};
}

CResultPager::Controls CResultPager::PagingControls() const
{
    Controls controls;
    controls.bPrevEnabled = true;
    controls.bNextEnabled = true;
    controls.strEdit = std::to_string(m_nCurResultPage);
    controls.strLabel = std::to_string(m_nResultPages).insert(0, 1, '/');
    if (m_nResultPages == 1) {
        controls.bPrevEnabled = false;
        controls.bNextEnabled = false;
        controls.bEditReadOnly = true;
    }
    if (m_nCurResultPage == 1)
        controls.bPrevEnabled = false;
    if (m_nCurResultPage == m_nResultPages)
        controls.bNextEnabled = false;
    return controls;
}

bool CResultPager::StepBack()
{
    if (m_nCurResultPage <= 1)
        return false;
    --m_nCurResultPage;
    return true;
}

bool CResultPager::StepForward()
{
    if (m_nCurResultPage >= m_nResultPages)
        return false;
    ++m_nCurResultPage;
    return true;
}

bool CResultPager::ShowRow(std::size_t nRow)
{
    if (nRow >= m_nRows)
        return false;
    // Row 99 is on page 1, row 100 on page 2.
    const int nPage = static_cast<int>(nRow / kRowsPerPage) + 1;
    if (nPage == m_nCurResultPage)
        return false;
    m_nCurResultPage = nPage;
    return true;
}

int CResultPager::LeadingNumber(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        bNegative = text[i] == u'-';
        ++i;
    }
    // Held at INT_MAX + 1, so that a long run of digits cannot overflow and "-2147483648" still
    // reaches INT_MIN.
    std::int64_t nValue = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        nValue = std::min<std::int64_t>(nValue * 10 + (text[i] - u'0'), std::int64_t{INT_MAX} + 1);
    if (bNegative)
        nValue = -nValue;
    return static_cast<int>(std::clamp<std::int64_t>(nValue, INT_MIN, INT_MAX));
}

CResultPager::CommitResult CResultPager::Commit(std::u16string_view text)
{
    const int n = LeadingNumber(text);
    // Text without digits reads as 0 and is restored too; "2x" counts as 2.
    if (n < 1 || n > m_nResultPages)
        return CommitResult::Restore;
    if (n == m_nCurResultPage)
        return CommitResult::Unchanged;
    m_nCurResultPage = n;
    return CommitResult::Changed;
}
