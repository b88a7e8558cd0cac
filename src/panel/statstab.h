#pragma once
// The 統計 tab: statistics of the last search and of the range chosen in
// the contents: collocates, clusters, the frequency list, keyness against
// the whole work, and the dispersion plot. Each count runs on a worker
// thread (CStatsJob opens its own index) with a progress bar and a button
// that cancels it; the window never waits for it. Lists are sortable
// tables that export as TSV or CSV; the plot exports as SVG or PNG.

#include "panel/statsjob.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>

class CDispersionView;
class CStatsModel;
class CReaderSession;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QToolButton;

class CStatsTab : public QWidget {
    Q_OBJECT
public:
    explicit CStatsTab(CReaderSession& session, QWidget* pParent = nullptr);
    ~CStatsTab() override;

    // Starts the count chosen with the options shown; one that is running
    // is cancelled first.
    void Start();
    void Cancel();
    bool IsCounting() const { return m_watcher.isRunning(); }
    void SetKind(CStatsJob::Kind kind);

    QTableView* View() const { return m_pView; }
    CDispersionView* PlotView() const { return m_pPlot; }
    QLabel* StatusLabel() const { return m_pStatus; }

signals:
    // A mark of the plot was clicked: open document nDoc at that hit.
    void hitActivated(std::uint32_t nDoc, quint64 nKeyword, std::uint32_t nPosition);
    // A count ended (finished, failed or cancelled).
    void countFinished();

private:
    CStatsJob MakeJob() const;
    void OnCounted();
    void ShowProgress();
    void ShowOptions();
    void ShowTable(CStatsJob::Result& result);
    std::string TableText(bool bCsv) const;

    CReaderSession& m_session;
    QComboBox* m_pKind = nullptr;
    QSpinBox* m_pLeft = nullptr;
    QSpinBox* m_pRight = nullptr;
    QSpinBox* m_pLength = nullptr;
    QSpinBox* m_pMin = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pCancel = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatus = nullptr;
    QToolButton* m_pExport = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QTableView* m_pView = nullptr;
    CStatsModel* m_pModel = nullptr;
    QScrollArea* m_pPlotArea = nullptr;
    CDispersionView* m_pPlot = nullptr;
    QTimer m_progressTimer;
    QFutureWatcher<CStatsJob::Result> m_watcher;
    // Shared with the running job, which may outlive the tab.
    std::shared_ptr<std::atomic<bool>> m_pCancelFlag;
    std::shared_ptr<std::atomic<int>> m_pPermille;
    bool m_bRestart = false;
};
