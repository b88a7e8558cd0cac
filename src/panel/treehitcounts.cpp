/*
 * Fills the tree's second column as items come into view. Show() keeps the session's distribution,
 * then counts the top level and what is already open; a later expansion counts its children from
 * that same copy. While m_distribution is empty, neither an expansion nor a click has any effect.
 */
#include "panel/treehitcounts.h"

#include "session/readersession.h"

#include <QBrush>
#include <QHeaderView>
#include <QTreeWidget>

CTreeHitCounts::CTreeHitCounts(QTreeWidget& tree, const CReaderSession& session, QObject* pParent)
    : QObject(pParent), m_tree(tree), m_session(session)
{
    m_tree.setColumnCount(2);
    m_tree.header()->setSectionResizeMode(kCountColumn, QHeaderView::ResizeToContents);
    connect(&m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* pItem) { CountChildren(pItem); });
    connect(&m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* pItem) {
        // The text doubles as the mark of a counted item: CountItem leaves it empty for a node
        // without pages and for a slot without a node, so clicking those emits nothing.
        if (m_distribution && !pItem->text(kCountColumn).isEmpty())
            emit countedItemClicked(pItem->data(0, Qt::UserRole).toInt());
    });
}

QString CTreeHitCounts::CountText(const nadr::HitCount& count)
{
    if (count.pages == 0)
        return QString();
    return QStringLiteral("%1頁 %2箇所").arg(count.pages).arg(count.hits);
}

void CTreeHitCounts::Clear()
{
    m_distribution.reset();
    // Items counted earlier may lie anywhere the user expanded.
    for (QTreeWidgetItemIterator it(&m_tree); *it; ++it)
        (*it)->setText(kCountColumn, QString());
}

void CTreeHitCounts::Show()
{
    m_tree.setUpdatesEnabled(false);
    Clear();
    m_distribution.emplace(m_session.Distribution());
    // The iterator below starts at the top-level items and does not yield the invisible root, so
    // the top level needs this call of its own.
    CountChildren(m_tree.invisibleRootItem());
    // What is open stays open and shows its counts too.
    for (QTreeWidgetItemIterator it(&m_tree); *it; ++it)
        if ((*it)->isExpanded())
            CountChildren(*it);
    m_tree.setUpdatesEnabled(true);
}

void CTreeHitCounts::CountChildren(QTreeWidgetItem* pParent)
{
    if (!m_distribution || !pParent)
        return;
    for (int i = 0; i < pParent->childCount(); ++i)
        CountItem(pParent->child(i));
}

void CTreeHitCounts::CountItem(QTreeWidgetItem* pItem)
{
    const nadr::ContentsNodeTag* pNode = m_session.NodeOfSlot(pItem->data(0, Qt::UserRole).toInt());
    // m_distribution is dereferenced unchecked here because CountChildren, the only caller, has
    // tested it.
    pItem->setText(kCountColumn, pNode ? CountText(m_distribution->Of(*pNode)) : QString());
    pItem->setForeground(kCountColumn, QBrush(QColor(0x80, 0x20, 0x20)));
}
