#pragma once
// The 用例 tab: the concordance of the last search, one line per hit with
// the hit in its own column and the place of its page, sorted by right
// context, left context or position. The lines are built on a worker
// thread (CConcordanceJob opens its own index), so the window stays
// responsive while the tab fills; a newer search or sort makes the result
// of a job still running stale: it is dropped when it arrives and the job
// for the newer one starts then.
//
// The tab builds only when it is shown: a search marks it out of date.

#include "session/concordancejob.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QWidget>

#include <cstdint>

class CConcordanceModel;
class CReaderSession;
class QComboBox;
class QLabel;
class QToolButton;
class QTableView;

class CConcordanceTab : public QWidget {
    Q_OBJECT
public:
    explicit CConcordanceTab(CReaderSession& session, QWidget* pParent = nullptr);
    ~CConcordanceTab() override;

    // The session's search changed: the lines are rebuilt when the tab is
    // (or next becomes) visible.
    void Invalidate();
    // Starts building the lines if they are out of date.
    void Refresh();
    // Whether a build is running.
    bool IsBuilding() const { return m_watcher.isRunning(); }
    // Milliseconds the last build took, from its start to its lines on show.
    qint64 LastBuildMs() const { return m_nLastBuildMs; }

    CConcordanceModel* Model() const { return m_pModel; }
    QTableView* View() const { return m_pView; }
    QComboBox* SortBox() const { return m_pSort; }
    QLabel* StatusLabel() const { return m_pStatus; }

signals:
    // A line was clicked: open document nDoc with the hit of keyword
    // nKeyword at index position nPosition marked and scrolled to.
    void lineActivated(std::uint32_t nDoc, quint64 nKeyword, std::uint32_t nPosition);
    // The lines on show were replaced.
    void linesChanged();

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnBuilt();
    void OnSortChanged();
    void OnClicked(const QModelIndex& index);
    nadr::ConcordanceSort CurrentSort() const;

    CReaderSession& m_session;
    CConcordanceModel* m_pModel = nullptr;
    QTableView* m_pView = nullptr;
    QComboBox* m_pSort = nullptr;
    QLabel* m_pStatus = nullptr;
    QToolButton* m_pExport = nullptr;
    QFutureWatcher<CConcordanceJob::Result> m_watcher;
    QElapsedTimer m_buildTimer;
    qint64 m_nLastBuildMs = 0;
    bool m_bStale = true;
    // Bumped by every search and every sort change that builds the lines
    // again; a job's result counts only when it was started at the current
    // generation.
    quint64 m_nGeneration = 0;
    quint64 m_nJobGeneration = 0;
};
