#include "panelstalls.h"

#include "stallprobe.h"

#include "panel/concordancemodel.h"
#include "panel/concordancetab.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "panel/writtenformsbox.h"
#include "shell/mainfrm.h"
#include "widgets/sortlistctrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

double Ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The 用例 tab shown (or sorted) until its lines are on screen: ms until
// then and the longest stall, including what painting them costs after.
struct Fill {
    double dShownMs = 0;
    double dStallMs = 0;
    double dBusyMs = 0;
    int nLines = 0;
};

Fill TimeFill(CConcordanceTab& tab, CStallProbe& probe, const std::function<void()>& start)
{
    Fill fill;
    bool bChanged = false;
    const QMetaObject::Connection connection =
        QObject::connect(&tab, &CConcordanceTab::linesChanged, [&bChanged] { bChanged = true; });
    QElapsedTimer timer;
    probe.Start();
    timer.start();
    start();
    WaitFor([&] { return bChanged && !tab.IsBuilding(); });
    tab.View()->viewport()->repaint();
    fill.dShownMs = Ms(timer);
    Settle(300);
    fill.dStallMs = probe.LongestMs();
    fill.dBusyMs = probe.BusiestMs();
    probe.Stop();
    QObject::disconnect(connection);
    fill.nLines = tab.Model()->rowCount();
    return fill;
}

} // namespace

void CPanelStalls::Run(CMainFrame& frame, const QStringList& vecQueries)
{
    CLeftForm* pPanel = frame.m_pLeftForm;
    if (!pPanel)
        return;
    CConcordanceTab& tab = *pPanel->m_pConcordance;
    CStallProbe probe;
    pPanel->SelectWholeWork();
    pPanel->m_wndTab->setCurrentIndex(1);
    pPanel->m_chkVariants->setChecked(true);
    QApplication::processEvents();

    // stall: the longest gap of the event loop; busy: the most processor
    // time the GUI thread spent within one gap (the rest of a stall is time
    // it waited for a core).
    std::printf("%-6s %7s %7s | %7s %11s | %6s %6s | %7s %7s %11s | %7s %11s\n", "query", "rows", "search", "forms",
                "stall/busy", "untick", "tick", "lines", "shown", "stall/busy", "resort", "stall/busy");
    std::printf("%-6s %7s %7s | %7s %11s | %6s %6s | %7s %7s %11s | %7s %11s\n", "", "", "ms", "ms", "ms", "ms", "ms",
                "", "ms", "ms", "ms", "ms");
    for (const QString& strQuery : vecQueries) {
        pPanel->m_wndTab->setCurrentIndex(1);
        tab.SortBox()->setCurrentIndex(0);
        pPanel->m_wndKeyword->setText(strQuery);
        Settle(200);

        // The search itself runs on the GUI thread, from the button to the
        // first list page painted.
        QElapsedTimer timer;
        timer.start();
        pPanel->m_btnSearch->click();
        pPanel->m_lstResults->viewport()->repaint();
        const double dSearch = Ms(timer);

        // The forms are counted on a worker thread.
        probe.Start();
        timer.restart();
        WaitFor([&] { return !pPanel->IsCountingWrittenForms(); });
        const double dForms = Ms(timer);
        Settle(100);
        const double dFormsStall = probe.LongestMs();
        const double dFormsBusy = probe.BusiestMs();
        probe.Stop();

        // Unticking the second form and ticking it again: the click's own time.
        double dUntick = 0, dTick = 0;
        const auto& vecBoxes = pPanel->m_pForms->Boxes();
        if (vecBoxes.size() >= 2) {
            QCheckBox* pBox = vecBoxes[1].pBox;
            timer.restart();
            pBox->click();
            pPanel->repaint();
            dUntick = Ms(timer);
            Settle(100);
            timer.restart();
            pBox->click();
            pPanel->repaint();
            dTick = Ms(timer);
            Settle(100);
        }

        const Fill shown = TimeFill(tab, probe, [&] { pPanel->m_wndTab->setCurrentIndex(2); });
        const Fill resorted = TimeFill(tab, probe, [&] { tab.SortBox()->setCurrentIndex(1); });

        std::printf("%-6s %7zu %7.0f | %7.0f %5.0f/%5.0f | %6.0f %6.0f | %7d %7.0f %5.0f/%5.0f | %7.0f %5.0f/%5.0f\n",
                    qPrintable(strQuery), pPanel->m_session.Rows().size(), dSearch, dForms, dFormsStall, dFormsBusy,
                    dUntick, dTick, shown.nLines, shown.dShownMs, shown.dStallMs, shown.dBusyMs, resorted.dShownMs,
                    resorted.dStallMs, resorted.dBusyMs);
        std::fflush(stdout);
    }
}
