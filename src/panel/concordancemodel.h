#pragma once
// The lines of the 用例 tab as a table model: left context (right-aligned),
// the hit, right context, then the place. The lines are moved in whole, so
// that a quarter of a million of them take no time on the GUI thread; the
// texts are made when a row is painted.

#include "session/concordancejob.h"

#include <QAbstractTableModel>

#include <vector>

class CConcordanceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : int { kLeft, kHit, kRight, kCategory, kBook, kVolume, kPage, kColumnCount };

    explicit CConcordanceModel(QObject* pParent = nullptr) : QAbstractTableModel(pParent) { }

    // The rows as built, shown in that order, with their places in every
    // sort when the build kept them.
    void SetRows(std::vector<ConcordanceRow> vecRows, nadr::ConcordanceOrders orders = {});
    // Shows the rows in the order of `sort` through the places kept: the
    // rows stay where they are and only the order shown changes. False,
    // with nothing changed, when no places were kept.
    bool ShowSorted(nadr::ConcordanceSort sort);
    // The rows as built, and the row shown at `nRow`.
    const std::vector<ConcordanceRow>& Rows() const { return m_vecRows; }
    const ConcordanceRow& Row(std::size_t nRow) const { return m_vecRows[m_vecShown.empty() ? nRow : m_vecShown[nRow]]; }
    // Which row each place shows; empty: the rows in order.
    const std::vector<std::uint32_t>& Order() const { return m_vecShown; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole = Qt::DisplayRole) const override;

private:
    std::vector<ConcordanceRow> m_vecRows;
    nadr::ConcordanceOrders m_orders;
    std::vector<std::uint32_t> m_vecShown;
};
