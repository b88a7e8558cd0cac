#include "statsstalls.h"

#include "stallprobe.h"

#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "panel/statstab.h"
#include "shell/mainfrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Runs the event loop until the tab's count has ended and what it shows is
// painted, then a little longer for what a reset leaves to paint.
void WaitForCount(CStatsTab& tab)
{
    WaitFor([&tab] { return !tab.IsCounting(); });
    tab.repaint();
    Settle(300);
}

// The tab's spin boxes in their order: 左, 右, 字数 (the length of the
// strings), 最小.
void SetSpin(CStatsTab& tab, int nBox, int nValue)
{
    const QList<QSpinBox*> boxes = tab.findChildren<QSpinBox*>();
    if (boxes.size() > nBox)
        boxes[nBox]->setValue(nValue);
}

void Measure(CStatsTab& tab, CStallProbe& probe, const char* pszWhat, CStatsJob::Kind kind)
{
    tab.SetKind(kind);
    QElapsedTimer timer;
    probe.Start();
    timer.start();
    tab.Start();
    WaitForCount(tab);
    const double dMs = double(timer.nsecsElapsed()) / 1e6 - 300;
    std::printf("%-28s %8.0f %7.0f %7.0f  %s\n", pszWhat, dMs, probe.LongestMs(), probe.BusiestMs(),
                qPrintable(tab.StatusLabel()->text()));
    probe.Stop();
    std::fflush(stdout);
}

} // namespace

void CStatsStalls::Run(CMainFrame& frame, const QStringList& vecQueries)
{
    CLeftForm* pPanel = frame.m_pLeftForm;
    CStatsTab* pTab = pPanel ? pPanel->findChild<CStatsTab*>() : nullptr;
    if (!pTab)
        return;
    CStallProbe probe;
    pPanel->SelectWholeWork();
    pPanel->m_chkVariants->setChecked(true);
    QApplication::processEvents();

    // done: from the start button to the result painted; stall: the
    // longest gap of the event loop meanwhile; busy: the most processor
    // time the GUI thread spent within one gap.
    std::printf("%-28s %8s %7s %7s\n", "count", "done ms", "stall", "busy");
    for (const QString& strQuery : vecQueries) {
        pPanel->m_wndTab->setCurrentIndex(1);
        pPanel->m_wndKeyword->setText(strQuery);
        pPanel->m_btnSearch->click();
        QApplication::processEvents();
        pPanel->m_wndTab->setCurrentWidget(pTab);
        SetSpin(*pTab, 2, 1);
        const QByteArray query = strQuery.toUtf8();
        // The clusters leave their window of one character on each side.
        pTab->SetKind(CStatsJob::Kind::Collocates);
        SetSpin(*pTab, 0, 5);
        SetSpin(*pTab, 1, 5);
        Measure(*pTab, probe, ("collocates " + query).constData(), CStatsJob::Kind::Collocates);
        Measure(*pTab, probe, ("clusters " + query).constData(), CStatsJob::Kind::Clusters);
        Measure(*pTab, probe, ("plot " + query).constData(), CStatsJob::Kind::Plot);
    }
    SetSpin(*pTab, 2, 1);
    Measure(*pTab, probe, "frequency, characters", CStatsJob::Kind::Frequency);
    SetSpin(*pTab, 2, 2);
    Measure(*pTab, probe, "frequency, two characters", CStatsJob::Kind::Frequency);
    // Keyness of the first category against the whole work.
    QTreeWidget* pTree = pPanel->m_wndTree;
    if (pTree->topLevelItemCount() > 1) {
        pTree->setCurrentItem(pTree->topLevelItem(1));
        QApplication::processEvents();
        pPanel->m_wndTab->setCurrentWidget(pTab);
        SetSpin(*pTab, 2, 1);
        Measure(*pTab, probe, "keyness, characters", CStatsJob::Kind::Keyness);
        SetSpin(*pTab, 2, 2);
        Measure(*pTab, probe, "keyness, two characters", CStatsJob::Kind::Keyness);
    }
}
