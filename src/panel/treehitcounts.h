#pragma once
// The pages and hits of the last search beside the contents tree's
// categories, books and volumes, in a second column ("12頁 30箇所"); nodes
// without hits get nothing. Only the items that can be seen are counted:
// the top level after a search, the children of an item when it is
// expanded. A click on a counted item asks for the search again over it.

#include "data/hitdistribution.h"

#include <QObject>

#include <optional>

class CReaderSession;
class QTreeWidget;
class QTreeWidgetItem;

class CTreeHitCounts : public QObject {
    Q_OBJECT
public:
    static constexpr int kCountColumn = 1;

    // Items carry their record's slot in Qt::UserRole of column 0.
    CTreeHitCounts(QTreeWidget& tree, const CReaderSession& session, QObject* pParent = nullptr);

    // Counts the last search's hits into the tree (a refused search clears).
    void Show();
    void Clear();
    // "12頁 30箇所", or empty for a node without pages.
    static QString CountText(const nadr::HitCount& count);

signals:
    // A counted item was clicked; its slot.
    void countedItemClicked(int nSlot);

private:
    void CountChildren(QTreeWidgetItem* pParent);
    void CountItem(QTreeWidgetItem* pItem);

    QTreeWidget& m_tree;
    const CReaderSession& m_session;
    std::optional<nadr::HitDistribution> m_distribution;
};
