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

    void SetRows(std::vector<ConcordanceRow> vecRows);
    const std::vector<ConcordanceRow>& Rows() const { return m_vecRows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole = Qt::DisplayRole) const override;

private:
    std::vector<ConcordanceRow> m_vecRows;
};
