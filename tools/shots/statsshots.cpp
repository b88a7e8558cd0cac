// Takes the review pictures of the 統計 tab on a data set: the collocates
// of 明月 over the whole work, and the dispersion plot of 明月 and 春風.
// Runs the real main window under an X server, like readershots (use
// tools/readershots.sh with this binary as its third argument).
// Usage: statsshots --data DIR --out DIR

#include "panel/dispersionview.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "panel/statstab.h"
#include "shell/book.h"
#include "shotapp.h"
#include "shell/mainfrm.h"

#include <QRadioButton>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

QString g_strOut;

void Shot(const char* pszName)
{
    QTest::qWait(1500);
    const QString strPath = g_strOut + QLatin1Char('/') + QString::fromUtf8(pszName) + QStringLiteral(".png");
    QGuiApplication::primaryScreen()->grabWindow(0).save(strPath);
    std::printf("%s\n", qPrintable(strPath));
}

void Search(CLeftForm& panel, const QString& strQuery, int nMatchMode = 0)
{
    panel.SelectWholeWork();
    (nMatchMode == 0 ? panel.m_radAnd : panel.m_radOr)->setChecked(true);
    panel.m_wndTab->setCurrentIndex(1);
    panel.m_wndKeyword->setText(strQuery);
    panel.OnSearch();
    QTest::qWait(300);
}

// Shows the statistics tab, runs its count and waits for it.
void Count(CLeftForm& panel, CStatsTab& tab, CStatsJob::Kind kind)
{
    panel.m_wndTab->setCurrentWidget(&tab);
    tab.SetKind(kind);
    tab.Start();
    if (!QTest::qWaitFor([&] { return !tab.IsCounting(); }, 120000))
        std::fprintf(stderr, "statsshots: the count did not end in two minutes\n");
}

} // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<CBookApp> pApp = StartShotApp(argc, argv, "statsshots", g_strOut);
    if (!pApp)
        return 2;
    CMainFrame& frame = *pApp->MainFrame();
    CLeftForm& panel = *frame.m_pLeftForm;
    CStatsTab* pTab = panel.findChild<CStatsTab*>();
    if (!pTab) {
        std::fprintf(stderr, "statsshots: the panel has no 統計 tab\n");
        return 1;
    }
    // A wider panel than the default, as a reader would drag it for tables.
    frame.m_wndSplitter.setSizes({520, 760});
    QTest::qWait(2000);

    Search(panel, QStringLiteral("明月"));
    Count(panel, *pTab, CStatsJob::Kind::Collocates);
    Shot("1-collocates-明月");

    // "or": pages holding either; "and" would keep only those holding both.
    Search(panel, QStringLiteral("明月 春風"), 1);
    // The picture is a thousand pixels wide.
    frame.m_wndSplitter.setSizes({1040, 240});
    Count(panel, *pTab, CStatsJob::Kind::Plot);
    Shot("2-plot-明月-春風");
    pTab->PlotView()->Render().save(g_strOut + QStringLiteral("/3-plot-明月-春風-export.png"), "PNG");
    frame.close();
    return 0;
}
