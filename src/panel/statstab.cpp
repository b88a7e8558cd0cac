/*
 * Lets the reader choose a statistic, counts it on a worker thread and shows the outcome as a
 * table or a plot. Start copies the options into a job for QtConcurrent, and the watcher's signal
 * brings the result to OnCounted on the GUI thread. Meanwhile the two sides talk through two
 * atomics, one to ask for a stop and one for the progress. A start during a count cancels that
 * count and is made again once it has ended.
 */
#include "panel/statstab.h"

#include "panel/dispersionview.h"
#include "panel/exportmenu.h"
#include "panel/readingtable.h"
#include "panel/statsmodel.h"
#include "session/readersession.h"
#include "stats/dispersionsvg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QSpinBox* MakeSpin(QWidget* pParent, int nMin, int nMax, int nValue, const QString& strTip)
{
    auto* pSpin = new QSpinBox(pParent);
    pSpin->setRange(nMin, nMax);
    pSpin->setValue(nValue);
    pSpin->setToolTip(strTip);
    return pSpin;
}

} // namespace

CStatsTab::CStatsTab(CReaderSession& session, QWidget* pParent)
    : QWidget(pParent), m_session(session), m_pCancelFlag(std::make_shared<std::atomic<bool>>(false)),
      m_pPermille(std::make_shared<std::atomic<int>>(0))
{
    m_pKind = new QComboBox(this);
    m_pKind->addItem(QStringLiteral("共起語"), int(CStatsJob::Kind::Collocates));
    m_pKind->addItem(QStringLiteral("連語"), int(CStatsJob::Kind::Clusters));
    m_pKind->addItem(QStringLiteral("頻度表"), int(CStatsJob::Kind::Frequency));
    m_pKind->addItem(QStringLiteral("特徴語"), int(CStatsJob::Kind::Keyness));
    m_pKind->addItem(QStringLiteral("分布図"), int(CStatsJob::Kind::Plot));
    m_pLeft = MakeSpin(this, 0, 50, 5, QStringLiteral("左の字数"));
    m_pRight = MakeSpin(this, 0, 50, 5, QStringLiteral("右の字数"));
    m_pLength = MakeSpin(this, 1, 4, 1, QStringLiteral("語の字数"));
    m_pMin = MakeSpin(this, 1, 100000, 1, QStringLiteral("最小頻度"));
    m_pStart = new QPushButton(QStringLiteral("集計"), this);
    m_pCancel = new QPushButton(QStringLiteral("中止"), this);
    m_pCancel->setEnabled(false);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(0, 1000);
    m_pProgress->setTextVisible(false);
    m_pProgress->setMaximumHeight(8);
    m_pProgress->hide();
    m_pStatus = new QLabel(this);
    m_pExport = new QToolButton(this);
    m_pExport->setText(QStringLiteral("書き出し"));
    m_pExport->setPopupMode(QToolButton::InstantPopup);

    m_pModel = new CStatsModel(this);
    m_pView = new QTableView(this);
    m_pView->setModel(m_pModel);
    m_pView->setSortingEnabled(true);
    StyleReadingTable(*m_pView);
    m_pPlot = new CDispersionView(this);
    m_pPlotArea = new QScrollArea(this);
    m_pPlotArea->setWidget(m_pPlot);
    // The plot keeps the size of its picture; the area scrolls.
    m_pPlotArea->setWidgetResizable(false);
    m_pStack = new QStackedWidget(this);
    m_pStack->addWidget(m_pView);
    m_pStack->addWidget(m_pPlotArea);

    auto* pExportMenu = new QMenu(m_pExport);
    exportmenu::AddActions(pExportMenu, this, QStringLiteral("統計"), [this](CTableExport::Format format) {
        return TableText(format == CTableExport::Format::Csv);
    });
    pExportMenu->addSeparator();
    pExportMenu->addAction(QStringLiteral("分布図を SVG で保存..."), this, [this] {
        const QString strPath =
            QFileDialog::getSaveFileName(this, QString(), QStringLiteral("分布図.svg"), QStringLiteral("SVG (*.svg)"));
        // An empty path means the dialog was closed without a choice.
        if (!strPath.isEmpty())
            exportmenu::WriteFile(strPath, nadr::DispersionSvg(m_pPlot->Plot()));
    });
    pExportMenu->addAction(QStringLiteral("分布図を PNG で保存..."), this, [this] {
        const QString strPath =
            QFileDialog::getSaveFileName(this, QString(), QStringLiteral("分布図.png"), QStringLiteral("PNG (*.png)"));
        if (!strPath.isEmpty())
            m_pPlot->Render().save(strPath, "PNG");
    });
    m_pExport->setMenu(pExportMenu);

    // The panel is narrow: the choice, the numbers and the buttons each take a row.
    auto* pNumbers = new QGridLayout;
    pNumbers->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, QSpinBox*> numbers[] = {{QStringLiteral("左"), m_pLeft},
                                                     {QStringLiteral("右"), m_pRight},
                                                     {QStringLiteral("字数"), m_pLength},
                                                     {QStringLiteral("最小"), m_pMin}};
    // Two pairs of label and box to a row: the third, i = 2, goes to row 1, columns 0 and 1, the
    // fourth to columns 2 and 3.
    for (int i = 0; i < 4; ++i) {
        auto* pLabel = new QLabel(numbers[i].first, this);
        pLabel->setBuddy(numbers[i].second);
        pNumbers->addWidget(pLabel, i / 2, (i % 2) * 2);
        pNumbers->addWidget(numbers[i].second, i / 2, (i % 2) * 2 + 1);
    }
    pNumbers->setColumnStretch(1, 1);
    pNumbers->setColumnStretch(3, 1);
    auto* pBar = new QHBoxLayout;
    pBar->setContentsMargins(0, 0, 0, 0);
    pBar->addWidget(m_pStart);
    pBar->addWidget(m_pCancel);
    pBar->addStretch(1);
    pBar->addWidget(m_pExport);
    m_pStatus->setWordWrap(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addWidget(m_pKind);
    pLayout->addLayout(pNumbers);
    pLayout->addLayout(pBar);
    pLayout->addWidget(m_pStatus);
    pLayout->addWidget(m_pProgress);
    pLayout->addWidget(m_pStack, 1);

    connect(m_pKind, &QComboBox::currentIndexChanged, this, &CStatsTab::ShowOptions);
    connect(m_pStart, &QPushButton::clicked, this, &CStatsTab::Start);
    connect(m_pCancel, &QPushButton::clicked, this, &CStatsTab::Cancel);
    connect(m_pPlot, &CDispersionView::markActivated, this, &CStatsTab::hitActivated);
    connect(&m_watcher, &QFutureWatcher<CStatsJob::Result>::finished, this, &CStatsTab::OnCounted);
    // The job reports its share done in an atomic; the bar reads it on a
    // timer, so a busy count never floods the event loop.
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, &CStatsTab::ShowProgress);
    // The signal was connected after the entries were added, so the options of the first kind have
    // to be set by a direct call.
    ShowOptions();
}

CStatsTab::~CStatsTab()
{
    // The job holds its own copies and index; it is told to stop and may
    // end after the tab.
    m_pCancelFlag->store(true);
    // Cuts the way to OnCounted before the members go. Nothing here waits for the job, which keeps
    // both atomics alive through its own references.
    m_watcher.disconnect(this);
}

void CStatsTab::SetKind(CStatsJob::Kind kind)
{
    m_pKind->setCurrentIndex(m_pKind->findData(int(kind)));
}

void CStatsTab::ShowOptions()
{
    const auto kind = CStatsJob::Kind(m_pKind->currentData().toInt());
    const bool bWindow = kind == CStatsJob::Kind::Collocates || kind == CStatsJob::Kind::Clusters;
    m_pLeft->setEnabled(bWindow);
    m_pRight->setEnabled(bWindow);
    m_pLength->setEnabled(kind != CStatsJob::Kind::Clusters && kind != CStatsJob::Kind::Plot);
    // Lowering the maximum also lowers a larger value: 4 becomes 2 for collocates, and stays 2
    // when another kind raises the maximum again.
    m_pLength->setMaximum(kind == CStatsJob::Kind::Collocates ? 2 : 4);
    m_pMin->setEnabled(bWindow);
    // 5 and 5 are the starting values of the boxes. Clusters change them to 1 and 1, but leave
    // other numbers alone; going back to collocates does not restore the 5s.
    if (kind == CStatsJob::Kind::Clusters && m_pLeft->value() == 5 && m_pRight->value() == 5) {
        m_pLeft->setValue(1);
        m_pRight->setValue(1);
    }
}

// Fills the options of all kinds, whichever is chosen. nAgainstItem and nMaxRows keep their
// defaults, so keyness compares with the whole work and a table holds at most 20000 rows.
CStatsJob CStatsTab::MakeJob() const
{
    CStatsJob job;
    job.search = m_session.MakeConcordanceJob({});
    job.kind = CStatsJob::Kind(m_pKind->currentData().toInt());
    job.collocates.left = std::uint32_t(m_pLeft->value());
    job.collocates.right = std::uint32_t(m_pRight->value());
    // The box may hold up to 4 while another kind is chosen, so the limit for collocates is
    // applied here too.
    job.collocates.n = std::uint32_t(std::min(m_pLength->value(), 2));
    job.collocates.min = std::uint64_t(m_pMin->value());
    job.clusters.left = std::uint32_t(m_pLeft->value());
    job.clusters.right = std::uint32_t(m_pRight->value());
    job.clusters.min = std::uint64_t(m_pMin->value());
    job.nLength = std::uint32_t(m_pLength->value());
    return job;
}

void CStatsTab::Start()
{
    if (m_watcher.isRunning()) {
        // The running count stops first; OnCounted starts this one.
        m_bRestart = true;
        Cancel();
        return;
    }
    m_bRestart = false;
    // Each count gets its own flag, since the old one may be raised and would stop the new count
    // at once. The options are read only now, so a count that had to wait takes them as they stand
    // at this point.
    m_pCancelFlag = std::make_shared<std::atomic<bool>>(false);
    m_pPermille->store(0);
    CStatsJob job = MakeJob();
    nadr::StatsControl control;
    control.cancel = m_pCancelFlag.get();
    // Called from the job; a share of 0.4567 is stored as 456, on the bar's scale of 0 to 1000.
    control.progress = [permille = m_pPermille](double done) { permille->store(int(done * 1000)); };
    m_pStatus->setText(QStringLiteral("集計中..."));
    m_pProgress->setValue(0);
    m_pProgress->show();
    m_pCancel->setEnabled(true);
    m_progressTimer.start();
    // control holds a bare pointer to the flag, so the lambda carries the shared pointer as well:
    // the flag must last as long as Run, even when the tab is gone.
    m_watcher.setFuture(QtConcurrent::run(
        [job = std::move(job), control, flag = m_pCancelFlag, permille = m_pPermille] { return job.Run(control); }));
}

// Only raises the flag. The job ends when it next looks at it, and OnCounted then resets the
// button and the bar.
void CStatsTab::Cancel()
{
    m_pCancelFlag->store(true);
}

void CStatsTab::ShowProgress()
{
    m_pProgress->setValue(m_pPermille->load());
}

void CStatsTab::OnCounted()
{
    m_progressTimer.stop();
    m_pProgress->hide();
    m_pCancel->setEnabled(false);
    // Moves the rows out instead of copying them; the result can be taken only once.
    CStatsJob::Result result = m_watcher.future().takeResult();
    // The replaced count's result is dropped, and countFinished waits for the count that follows.
    if (m_bRestart) {
        Start();
        return;
    }
    if (result.bCancelled) {
        m_pStatus->setText(QStringLiteral("中止しました。"));
    } else if (!result.status.ok()) {
        m_pStatus->setText(QString::fromStdString(result.status.message()));
    } else if (CStatsJob::Kind(m_pKind->currentData().toInt()) == CStatsJob::Kind::Plot &&
               !result.plot.keywords.empty()) {
        m_pPlot->SetPlot(std::move(result.plot));
        m_pStack->setCurrentWidget(m_pPlotArea);
        m_pStatus->setText(QString());
    } else {
        // A plot without keywords comes here too: it has no columns or rows, so the table is
        // emptied and the status reads "0 行".
        ShowTable(result);
        m_pStack->setCurrentWidget(m_pView);
    }
    emit countFinished();
}

void CStatsTab::ShowTable(CStatsJob::Result& result)
{
    // Taken before SetRows, which moves the cells away.
    const std::size_t nShown = result.cells.size(), nAll = result.nAllRows;
    const std::string strSummary = result.strSummary;
    m_pModel->SetRows(result);
    // Clears the sort arrow left from the table before. The model ignores column -1, so the new
    // rows stay in the job's order.
    m_pView->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    m_pView->resizeColumnsToContents();
    QString strStatus = QStringLiteral("%1 行").arg(nAll);
    if (nAll > nShown)
        strStatus += QStringLiteral("（上位 %1 行を表示）").arg(nShown);
    if (!strSummary.empty())
        strStatus += QStringLiteral("　") + QString::fromStdString(strSummary);
    m_pStatus->setText(strStatus);
}

// Builds the text from the model, not from the job: the header line, then the rows the table
// holds. Rows cut by nMaxRows are not in it.
std::string CStatsTab::TableText(bool bCsv) const
{
    const auto format = bCsv ? CTableExport::Format::Csv : CTableExport::Format::Tsv;
    std::string text = CTableExport::Line(format, m_pModel->Columns());
    // In the order on show.
    for (int r = 0; r < m_pModel->rowCount(); ++r)
        text += CTableExport::Line(format, m_pModel->Cells(r));
    return text;
}
