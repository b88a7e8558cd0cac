// Takes the review pictures of the tools that read a library as one data
// set: a search with its written forms, the collocates in the 統計 tab, and
// a passage searched in the 類似 tab with its place opened. Meant for a
// library of real texts whose members hold 黄帝 and its variant form and
// sutras (Kanseki Repository texts KR2a0002 and KR6a0001 imported as two
// members; tools/readershots.sh runs it).
// Usage: libraryshots --data DIR --out DIR

#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "panel/similartab.h"
#include "panel/statstab.h"
#include "shell/book.h"
#include "shell/mainfrm.h"
#include "shotapp.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

namespace {

QString g_strOut;

void Shot(const char* pszName, int nWaitMs = 2500)
{
    SaveScreen(g_strOut, QString::fromUtf8(pszName), nWaitMs);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<CBookApp> pApp = StartShotApp(argc, argv, "libraryshots", g_strOut);
    if (!pApp)
        return 2;
    CMainFrame& frame = *pApp->MainFrame();
    CLeftForm& panel = *frame.m_pLeftForm;
    frame.m_wndSplitter.setSizes({560, 720});
    QTest::qWait(2000);

    // The search and its written forms, counted over every member.
    panel.SelectWholeWork();
    panel.m_wndTab->setCurrentIndex(1);
    panel.m_wndKeyword->setText(QStringLiteral("黄帝"));
    panel.OnSearch();
    if (!QTest::qWaitFor([&] { return !panel.IsCountingWrittenForms(); }, 60000))
        std::fprintf(stderr, "libraryshots: the written forms were not counted within a minute\n");
    Shot("1-library-forms");

    // Collocates of the search, over every member.
    CStatsTab* pStats = panel.findChild<CStatsTab*>();
    if (!pStats) {
        std::fprintf(stderr, "libraryshots: the panel has no 統計 tab\n");
        return 1;
    }
    panel.m_wndTab->setCurrentWidget(pStats);
    pStats->SetKind(CStatsJob::Kind::Collocates);
    pStats->Start();
    if (!QTest::qWaitFor([&] { return !pStats->IsCounting(); }, 120000))
        std::fprintf(stderr, "libraryshots: the count did not end in two minutes\n");
    Shot("2-library-collocates");

    // The opening of many sutras, searched in every member: its places lie in
    // the second, 長阿含經.
    CSimilarTab& similar = *panel.m_pSimilar;
    panel.m_wndTab->setCurrentWidget(&similar);
    similar.SearchPassage(QStringLiteral("一時，佛在舍衛國祇樹給孤獨園，與大比丘眾"));
    if (!QTest::qWaitFor([&] { return !similar.IsSearching(); }, 60000)) {
        std::fprintf(stderr, "libraryshots: the similar search did not end within a minute\n");
        return 1;
    }
    Shot("3-library-similar");
    if (!similar.Rows().empty()) {
        emit similar.List()->cellActivated(0, 0);
        Shot("4-library-similar-page");
    }
    frame.close();
    return 0;
}
