// Takes the screenshots of the 類似 tab on a data set: a line of a poem
// pasted with one character changed and searched, the list of the places
// found with the side-by-side view of a print that differs, that place's
// page opened with the place and its differences marked, and the page's
// right-click menu over a selection with "類似箇所を検索". Runs the real
// main window under an X server (tools/readershots.sh runs any such
// program).
// Usage: similarshots --data DIR --out DIR

#include "panel/bookview.h"
#include "panel/leftform.h"
#include "panel/similartab.h"
#include "shell/book.h"
#include "shotapp.h"
#include "shell/mainfrm.h"

#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <cstdio>

namespace {

QString g_strOut;

void Shot(const char* pszName, int nWaitMs = 2500)
{
    SaveScreen(g_strOut, QString::fromUtf8(pszName), nWaitMs);
}

// Selects the first stretch of the page's text that reads `strText` (it
// may run over several marks) and returns its middle in the view's
// coordinates; (-1, -1) when the page does not hold it.
QPoint SelectOnPage(CBookView& view, const QString& strText)
{
    return PagePoint(view, QStringLiteral("(function (t) {"
                                          "  window.getSelection().removeAllRanges();"
                                          "  if (!window.find(t)) return null;" // across the marks' spans
                                          "  var b = window.getSelection().getRangeAt(0).getBoundingClientRect();"
                                          "  return [b.left + b.width / 2, b.top + b.height / 2];"
                                          "})('%1')")
                               .arg(strText));
}

} // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<CBookApp> pApp = StartShotApp(argc, argv, "similarshots", g_strOut);
    if (!pApp)
        return 2;
    CMainFrame& frame = *pApp->MainFrame();
    CLeftForm& panel = *frame.m_pLeftForm;
    CBookView& view = *frame.m_pBookView;
    QTest::qWait(2000);

    // 靜夜思 as 唐詩三百首 prints it, its last character changed (鄉 to 園).
    panel.SelectWholeWork();
    CSimilarTab& tab = *panel.m_pSimilar;
    panel.m_wndTab->setCurrentWidget(&tab);
    tab.SearchPassage(QStringLiteral("床前明月光，疑是地上霜，\n舉頭望明月，低頭思故園。"));
    if (!QTest::qWaitFor([&] { return !tab.IsSearching(); }, 60000)) {
        std::fprintf(stderr, "similarshots: the search did not end within a minute\n");
        return 1;
    }
    Shot("1-similar-list");
    // The print that differs most: a variant form and substitutions (全唐詩
    // reads 牀前看月光 … 舉頭望山月).
    std::size_t nRow = 0;
    for (std::size_t i = 0; i < tab.Rows().size(); ++i)
        if (tab.Rows()[i].passage.Differences() > tab.Rows()[nRow].passage.Differences())
            nRow = i;
    tab.List()->selectRow(int(nRow));
    Shot("2-similar-aligned");
    emit tab.List()->cellActivated(int(nRow), 0);
    Shot("3-similar-page");

    // The page's menu over a selected line.
    const QPoint ptLine = SelectOnPage(view, QStringLiteral("舉頭望山月，低頭思故鄉"));
    QWidget* pRender = view.focusProxy();
    if (ptLine.x() < 0 || !pRender) {
        std::fprintf(stderr, "similarshots: the opened page does not hold the line to select\n");
        return 1;
    }
    QTest::qWait(500);
    QTest::mousePress(pRender, Qt::RightButton, {}, ptLine);
    QTest::mouseRelease(pRender, Qt::RightButton, {}, ptLine);
    Shot("4-similar-menu", 1000);
    // Chosen: the selection is searched in the 類似 tab.
    if (QMenu* pMenu = view.ShownContextMenu()) {
        QAction* pSimilar = pMenu->actions().value(3);
        pMenu->close();
        if (pSimilar)
            pSimilar->trigger();
    }
    if (!QTest::qWaitFor([&] { return !tab.IsSearching(); }, 60000)) {
        std::fprintf(stderr, "similarshots: the search of the selection did not end within a minute\n");
        return 1;
    }
    Shot("5-similar-from-selection");
    frame.close();
    return 0;
}
