/*
 * Drives the panel's own widgets as a user would and reads one timer around each step. For each
 * top-level range it selects the tree item, then runs each query in one or two modes: set the mode
 * and text, click the search button, then open the first row. The search time ends with a forced
 * paint, while the page load needs a nested event loop to finish.
 */
#include "paneltiming.h"

#include "panel/bookview.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "shell/mainfrm.h"
#include "widgets/sortlistctrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

double Ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Waits for the view to finish loading, at most 10 s; the time in ms.
double WaitForLoad(CBookView& view, const QElapsedTimer& since)
{
    // Whichever signal comes first ends the loop. A timeout is not reported separately: it shows
    // as a time of 10000 ms or more. A load that finishes with an error ends the wait as well.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    timeout.start(10000);
    loop.exec();
    return Ms(since);
}

} // namespace

void CPanelTiming::Run(CMainFrame& frame, const QStringList& vecQueries)
{
    CLeftForm* pPanel = frame.m_pLeftForm;
    CBookView* pView = frame.m_pBookView;
    if (!pPanel || !pView)
        return;
    pPanel->m_wndTab->setCurrentIndex(1);
    QApplication::processEvents();

    // Record 0 is left out; from 1 on, only records of level 1 are kept.
    std::vector<int> vecRanges;
    for (int s = 1; s < pPanel->m_session.Contents().m_nNodeCount(); ++s)
        if (pPanel->m_session.Contents().m_NodeItem[std::size_t(s)].level == 1)
            vecRanges.push_back(s);

    std::printf("%-12s %-4s %-10s %7s %10s %10s %10s\n", "query", "mode", "range", "rows", "search_ms", "open_ms",
                "loaded_ms");
    for (int nRange : vecRanges) {
        // Tree items are looked up by record number, and an entry may be null, so both the bound
        // and the pointer are tested before use.
        if (std::size_t(nRange) < pPanel->m_vecTreeItems.size() && pPanel->m_vecTreeItems[std::size_t(nRange)])
            pPanel->m_wndTree->setCurrentItem(pPanel->m_vecTreeItems[std::size_t(nRange)]);
        for (const QString& strQuery : vecQueries) {
            // Trimming first keeps outer spaces from counting: "a b" gives two modes, " a " one.
            const int nModes = strQuery.trimmed().contains(QLatin1Char(' ')) ? 2 : 1;
            for (int nMode = 0; nMode < nModes; ++nMode) {
                (nMode == 0 ? pPanel->m_radAnd : pPanel->m_radOr)->setChecked(true);
                pPanel->m_wndKeyword->setText(strQuery);
                // Lets the events raised by the new mode and text run before the timer starts.
                QApplication::processEvents();

                // The button to the first list page painted.
                QElapsedTimer timer;
                timer.start();
                pPanel->m_btnSearch->click();
                // repaint() paints at once, whereas update() would leave the painting to the event
                // loop, after the timer is read.
                pPanel->m_lstResults->viewport()->repaint();
                pPanel->repaint();
                const double dSearch = Ms(timer);

                // Both stay 0 in the printed line when the search finds no rows.
                double dOpen = 0, dLoaded = 0;
                if (pPanel->m_lstResults->GetItemCount() > 0) {
                    // Selecting a row: the window is busy until the page is
                    // written and handed to the view; the view then loads it
                    // on its own.
                    pPanel->m_lstResults->clearSelection();
                    // Restarted after the selection is cleared, so that clearing is not measured.
                    // It is not restarted again before the load, so loaded_ms includes open_ms: 40
                    // ms to open and 200 ms more to load print as 40 and 240.
                    timer.restart();
                    pPanel->m_lstResults->setCurrentItem(pPanel->m_lstResults->topLevelItem(0));
                    dOpen = Ms(timer);
                    dLoaded = WaitForLoad(*pView, timer);
                }
                std::printf("%-12s %-4s %-10s %7zu %10.1f %10.1f %10.1f\n", qPrintable(strQuery),
                            nMode == 0 ? "and" : "or",
                            qPrintable(QString::fromStdU16String(
                                pPanel->m_session.Contents().m_NodeItem[std::size_t(nRange)].name)),
                            pPanel->m_session.Rows().size(), dSearch, dOpen, dLoaded);
                // Shows each line at once even when stdout goes to a pipe or file.
                std::fflush(stdout);
            }
        }
    }
}
