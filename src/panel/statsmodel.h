#pragma once
// The rows of a statistics table for a view: the job's cells shown as
// they are, sorted by the values behind them (numbers as numbers). Taking
// the job's rows whole and sorting an index keeps a table of tens of
// thousands of rows from holding the window up.

#include "panel/statsjob.h"

#include <QAbstractTableModel>

#include <vector>

class CStatsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CStatsModel(QObject* pParent = nullptr);

    // Takes the columns and rows of `result`, in the job's order.
    void SetRows(CStatsJob::Result& result);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;
    void sort(int nColumn, Qt::SortOrder order) override;

    // The cells of row nRow in the order on show.
    const std::vector<std::string>& Cells(int nRow) const { return m_cells[m_order[std::size_t(nRow)]]; }
    const std::vector<std::string>& Columns() const { return m_columns; }

private:
    std::vector<std::string> m_columns;
    std::vector<bool> m_numeric;
    std::vector<std::vector<std::string>> m_cells;
    std::vector<std::vector<double>> m_values;
    std::vector<std::size_t> m_order; // rows on show, as indexes of m_cells
};
