#pragma once
// The 類似 tab: paste a passage, find where else it stands. The places
// found are listed like result rows, with their score in place of hits;
// choosing one shows the passage and the place side by side, aligned, each
// difference coloured by its kind; opening one (double click, Enter) asks
// for its page, which the panel shows with the place marked. The search
// runs on a worker thread with its progress shown and can be stopped; a
// search started while one runs replaces it.

#include "panel/similarjob.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTextBrowser;

class CSimilarTab : public QWidget {
    Q_OBJECT
public:
    // fnContext() gives a job with what the panel searches with now: the
    // data folder, scope, variants and range; the tab adds the passage.
    explicit CSimilarTab(std::function<CSimilarJob()> fnContext, QWidget* pParent = nullptr);
    ~CSimilarTab() override;

    // Puts a passage in the field (a selection of the page) and searches
    // it; one too short or too long is not searched and the status line
    // says why, as for a typed one.
    void SearchPassage(const QString& strPassage);
    // Searches the passage in the field with the panel's scope, variants
    // and range.
    void Search();
    bool IsSearching() const { return m_watcher.isRunning(); }

    QPlainTextEdit* PassageEdit() const { return m_pPassage; }
    QTableWidget* List() const { return m_pList; }
    QTextBrowser* AlignedView() const { return m_pAligned; }
    QLabel* StatusLabel() const { return m_pStatus; }
    const std::vector<SimilarRow>& Rows() const { return m_vecRows; }
    // The side-by-side view of a row as HTML (what AlignedView shows).
    static QString AlignedHtml(const SimilarRow& row);

signals:
    // A place was opened (double click, Enter): the panel shows its page
    // with the place marked.
    void placeActivated(const SimilarRow& row);
    // A search ended (its rows are on show).
    void searchFinished();

private:
    void OnFinished();
    void OnCurrentRowChanged();
    void OnActivated(int nRow);
    void ShowRows();

    std::function<CSimilarJob()> m_fnContext;
    QPlainTextEdit* m_pPassage = nullptr;
    QPushButton* m_pSearch = nullptr;
    QPushButton* m_pStop = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatus = nullptr;
    QTableWidget* m_pList = nullptr;
    QTextBrowser* m_pAligned = nullptr;
    QFutureWatcher<CSimilarJob::Result> m_watcher;
    QTimer m_progressTimer;
    // Shared with the job, which may end after the tab.
    std::shared_ptr<std::atomic<bool>> m_pCancel;
    std::shared_ptr<std::atomic<int>> m_pDone;
    bool m_bSearchAgain = false;
    std::vector<SimilarRow> m_vecRows;
};
