/*
 * Feeds a table view from one finished count and sorts it without moving the stored rows. SetRows
 * takes the vectors over, and m_order maps a row on show to a stored one; data, Cells and sort go
 * through that map. Each row of cells and values must be as wide as the column list.
 */
#include "panel/statsmodel.h"

#include <algorithm>
#include <numeric>

CStatsModel::CStatsModel(QObject* pParent) : QAbstractTableModel(pParent) { }

// Moves the vectors out of the result, so a caller must read the number of rows beforehand. The
// reset makes views drop their indexes into the old rows.
void CStatsModel::SetRows(CStatsJob::Result& result)
{
    beginResetModel();
    m_columns = std::move(result.columns);
    m_numeric = std::move(result.numeric);
    m_cells = std::move(result.cells);
    m_values = std::move(result.values);
    m_order.resize(m_cells.size());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    endResetModel();
}

int CStatsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int CStatsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CStatsModel::data(const QModelIndex& index, int nRole) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_order.size() ||
        std::size_t(index.column()) >= m_columns.size())
        return {};
    const std::size_t c = std::size_t(index.column());
    if (nRole == Qt::DisplayRole)
        return QString::fromStdString(m_cells[m_order[std::size_t(index.row())]][c]);
    if (nRole == Qt::TextAlignmentRole && m_numeric[c])
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CStatsModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (orientation != Qt::Horizontal || nRole != Qt::DisplayRole || std::size_t(nSection) >= m_columns.size())
        return {};
    return QString::fromStdString(m_columns[std::size_t(nSection)]);
}

void CStatsModel::sort(int nColumn, Qt::SortOrder order)
{
    // Column -1 means no sorting; the rows then stay as they are.
    if (nColumn < 0 || std::size_t(nColumn) >= m_columns.size())
        return;
    const std::size_t c = std::size_t(nColumn);
    layoutAboutToBeChanged();
    // Ties keep the job's order (by its own measure), so a second sort
    // refines rather than scrambles.
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        const bool less = m_numeric[c] ? m_values[a][c] < m_values[b][c] : m_cells[a][c] < m_cells[b][c];
        const bool greater = m_numeric[c] ? m_values[b][c] < m_values[a][c] : m_cells[b][c] < m_cells[a][c];
        // Descending asks for strictly greater, not for the reverse of less, because equal rows
        // must compare false both ways. Values 3, 5, 3 give the rows 1, 0, 2.
        return order == Qt::AscendingOrder ? less : greater;
    });
    layoutChanged();
}
