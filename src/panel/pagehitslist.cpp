/*
 * Fills a four-column table with the hits it is given and turns a change of current row into
 * hitChosen. m_vecAnchors runs parallel to the rows, so a row number indexes its anchor and a
 * search for an anchor yields its row. m_bFilling is raised while the code itself moves the
 * current cell, which keeps those moves from being reported as the reader's choice.
 */
#include "panel/pagehitslist.h"

#include "panel/readingtable.h"

#include <QHeaderView>

namespace {

QString FromUtf32(const std::u32string& str)
{
    return QString::fromUcs4(str.data(), qsizetype(str.size()));
}

// The item has no owner until setItem hands it to the table.
QTableWidgetItem* MakeItem(const QString& strText, Qt::Alignment alignment)
{
    auto* pItem = new QTableWidgetItem(strText);
    pItem->setTextAlignment(alignment | Qt::AlignVCenter);
    return pItem;
}

} // namespace

CPageHitsList::CPageHitsList(QWidget* pParent) : QTableWidget(0, kColumnCount, pParent)
{
    setObjectName(QStringLiteral("PageHitsList"));
    setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("前"), QStringLiteral("語"), QStringLiteral("後")});
    StyleReadingTable(*this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(kNumber, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(kLeft, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(kHit, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(kRight, QHeaderView::Stretch);
    // A click and the arrow keys both make the row's hit the current one.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int nRow) {
        if (!m_bFilling)
            OnRowActivated(nRow);
    });
}

// Rows and anchors are rebuilt together, in the order given: the third hit sits in row 2, is
// numbered 3 and has its anchor at index 2.
void CPageHitsList::ShowHits(const std::vector<CReaderSession::PageHit>& vecHits, int nCurrent)
{
    m_bFilling = true;
    setUpdatesEnabled(false);
    clearContents();
    setRowCount(int(vecHits.size()));
    m_vecAnchors.clear();
    const QBrush hitColor(QColor(0xC0, 0x30, 0x30));
    for (int nRow = 0; nRow < int(vecHits.size()); ++nRow) {
        const CReaderSession::PageHit& hit = vecHits[std::size_t(nRow)];
        m_vecAnchors.push_back(hit.nAnchor);
        setItem(nRow, kNumber, MakeItem(QString::number(nRow + 1), Qt::AlignRight));
        // Right-aligned, so that the left context ends against the hit.
        setItem(nRow, kLeft, MakeItem(FromUtf32(hit.strLeft), Qt::AlignRight));
        QTableWidgetItem* pHit = MakeItem(FromUtf32(hit.strHit), Qt::AlignHCenter);
        pHit->setForeground(hitColor);
        setItem(nRow, kHit, pHit);
        setItem(nRow, kRight, MakeItem(FromUtf32(hit.strRight), Qt::AlignLeft));
    }
    setUpdatesEnabled(true);
    m_bFilling = false;
    // Selection waits until the anchors are complete, and SelectAnchor raises the flag again for
    // itself.
    SelectAnchor(nCurrent);
}

void CPageHitsList::SelectAnchor(int nAnchor)
{
    const auto it = std::find(m_vecAnchors.begin(), m_vecAnchors.end(), nAnchor);
    // An anchor not in the list leaves the current row as it is.
    if (it == m_vecAnchors.end())
        return;
    const int nRow = int(it - m_vecAnchors.begin());
    m_bFilling = true;
    setCurrentCell(nRow, kHit);
    scrollToItem(item(nRow, kHit));
    m_bFilling = false;
}

void CPageHitsList::OnRowActivated(int nRow)
{
    // Qt reports row -1 when no cell is current.
    if (nRow >= 0 && nRow < int(m_vecAnchors.size()))
        emit hitChosen(m_vecAnchors[std::size_t(nRow)]);
}
