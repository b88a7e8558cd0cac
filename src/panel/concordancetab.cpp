#include "panel/concordancetab.h"

#include "panel/concordancemodel.h"
#include "panel/exportmenu.h"
#include "panel/readingtable.h"
#include "session/readersession.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

CConcordanceTab::CConcordanceTab(CReaderSession& session, QWidget* pParent) : QWidget(pParent), m_session(session)
{
    m_pSort = new QComboBox(this);
    m_pSort->addItem(QStringLiteral("後文脈順"), int(nadr::ConcordanceSort::kRight));
    m_pSort->addItem(QStringLiteral("前文脈順"), int(nadr::ConcordanceSort::kLeft));
    m_pSort->addItem(QStringLiteral("出現順"), int(nadr::ConcordanceSort::kPosition));
    m_pStatus = new QLabel(this);
    m_pExport = new QToolButton(this);
    m_pExport->setText(QStringLiteral("書き出し"));
    m_pExport->setPopupMode(QToolButton::InstantPopup);
    auto* pMenu = new QMenu(m_pExport);
    exportmenu::AddActions(pMenu, this, QStringLiteral("用例"), [this](CTableExport::Format format) {
        return CTableExport::ConcordanceRows(format, m_pModel->Rows(), m_pModel->Order());
    });
    m_pExport->setMenu(pMenu);

    m_pModel = new CConcordanceModel(this);
    // A table, not a tree view: a tree view lays out an item per row on
    // every reset, which for a quarter of a million lines keeps the window
    // busy; the table's rows all have one fixed height.
    m_pView = new QTableView(this);
    m_pView->setModel(m_pModel);
    StyleReadingTable(*m_pView);
    m_pView->setWordWrap(false);
    m_pView->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* pHeader = m_pView->horizontalHeader();
    pHeader->setStretchLastSection(false);
    pHeader->setSectionsMovable(false);
    // Ten characters of context on each side and the hit between them.
    const int nChar = QFontMetrics(m_pView->font()).horizontalAdvance(QChar(0x6C38));
    pHeader->resizeSection(CConcordanceModel::kLeft, nChar * 11);
    pHeader->resizeSection(CConcordanceModel::kHit, nChar * 3);
    pHeader->resizeSection(CConcordanceModel::kRight, nChar * 11);
    pHeader->resizeSection(CConcordanceModel::kCategory, 60);
    pHeader->resizeSection(CConcordanceModel::kBook, 90);
    pHeader->resizeSection(CConcordanceModel::kVolume, 60);
    pHeader->resizeSection(CConcordanceModel::kPage, 40);

    auto* pBar = new QHBoxLayout;
    pBar->setContentsMargins(0, 0, 0, 0);
    pBar->addWidget(m_pSort);
    pBar->addWidget(m_pStatus, 1);
    pBar->addWidget(m_pExport);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addLayout(pBar);
    pLayout->addWidget(m_pView, 1);

    connect(m_pSort, &QComboBox::currentIndexChanged, this, &CConcordanceTab::OnSortChanged);
    connect(m_pView, &QAbstractItemView::clicked, this, &CConcordanceTab::OnClicked);
    connect(m_pView, &QAbstractItemView::activated, this, &CConcordanceTab::OnClicked);
    connect(&m_watcher, &QFutureWatcher<CConcordanceJob::Result>::finished, this, &CConcordanceTab::OnBuilt);
}

CConcordanceTab::~CConcordanceTab()
{
    // The job holds its own copies and index; it may end after the tab.
    m_watcher.disconnect(this);
}

nadr::ConcordanceSort CConcordanceTab::CurrentSort() const
{
    return static_cast<nadr::ConcordanceSort>(m_pSort->currentData().toInt());
}

void CConcordanceTab::OnSortChanged()
{
    // The lines of the current search in hand, with their place in every
    // sort: shown in the new order at once, without reading a page again.
    if (!m_bStale && !m_watcher.isRunning() && m_pModel->ShowSorted(CurrentSort())) {
        emit linesChanged();
        return;
    }
    Invalidate();
}

void CConcordanceTab::Invalidate()
{
    m_bStale = true;
    ++m_nGeneration;
    if (isVisible())
        Refresh();
}

void CConcordanceTab::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    Refresh();
}

void CConcordanceTab::Refresh()
{
    // One job at a time: a job still running for an older search ends
    // first, and OnBuilt starts the next (the machine may have two cores,
    // and the concordance itself reads pages on two threads).
    if (!m_bStale || m_watcher.isRunning())
        return;
    m_bStale = false;
    if (m_session.Rows().empty()) {
        m_pModel->SetRows({});
        m_pStatus->setText(QString());
        emit linesChanged();
        return;
    }
    nadr::ConcordanceOptions options;
    options.sort = CurrentSort();
    // Copying the rows is the only part of the job done here.
    CConcordanceJob job = m_session.MakeConcordanceJob(options);
    m_nJobGeneration = m_nGeneration;
    m_pStatus->setText(QStringLiteral("作成中..."));
    m_buildTimer.start();
    m_watcher.setFuture(QtConcurrent::run([job = std::move(job)] { return job.Run(); }));
}

void CConcordanceTab::OnBuilt()
{
    if (m_nJobGeneration != m_nGeneration) {
        // A newer search or sort came in while this one ran.
        m_bStale = true;
        if (isVisible())
            Refresh();
        return;
    }
    CConcordanceJob::Result result = m_watcher.future().takeResult();
    m_pModel->SetRows(std::move(result.rows), std::move(result.orders));
    m_nLastBuildMs = m_buildTimer.elapsed();
    if (!result.status.ok())
        m_pStatus->setText(QString::fromStdString(result.status.message()));
    else
        m_pStatus->setText(QStringLiteral("%1 行").arg(m_pModel->rowCount()));
    emit linesChanged();
}

void CConcordanceTab::OnClicked(const QModelIndex& index)
{
    if (!index.isValid() || std::size_t(index.row()) >= m_pModel->Rows().size())
        return;
    const nadr::ConcordanceLine& line = m_pModel->Row(std::size_t(index.row())).line;
    emit lineActivated(line.doc, quint64(line.keyword), line.position);
}
