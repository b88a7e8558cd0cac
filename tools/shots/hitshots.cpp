// Takes the screenshots of the reader's aids around the hits: the find-all
// list of a page with several hits and the status text, F3 carried from a
// page's last hit to the next row's page, and the tooltip of a rare
// character under the pointer. Runs the real main window under an X server
// (tools/readershots.sh runs any such program) and prints what each picture
// should show.
// Usage: hitshots --data DIR --out DIR

#include "panel/bookview.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "panel/pagehitslist.h"
#include "shell/book.h"
#include "shell/mainfrm.h"
#include "shotapp.h"
#include "widgets/resource.h"
#include "widgets/sortlistctrl.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <cstdio>

namespace {

QString g_strOut;

void Shot(const char* pszName, int nWaitMs = 2500)
{
    SaveScreen(g_strOut, QString::fromUtf8(pszName), nWaitMs);
}

// The middle of the first occurrence of `strChar` on the page, in the
// view's coordinates; (-1, -1) when the page does not hold it.
QPoint CharOnPage(CBookView& view, const QString& strChar)
{
    return PagePoint(view, QStringLiteral("(function (t) {"
                                          "  var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
                                          "  for (var n = w.nextNode(); n; n = w.nextNode()) {"
                                          "    var i = n.data.indexOf(t);"
                                          "    if (i < 0) continue;"
                                          "    var r = document.createRange();"
                                          "    r.setStart(n, i); r.setEnd(n, i + t.length);"
                                          "    var b = r.getBoundingClientRect();"
                                          "    return [b.left + b.width / 2, b.top + b.height / 2];"
                                          "  }"
                                          "  return null;"
                                          "})('%1')")
                               .arg(strChar));
}

void Search(CLeftForm& panel, const QString& strQuery)
{
    panel.SelectWholeWork();
    panel.m_wndTab->setCurrentIndex(1);
    panel.m_wndKeyword->setText(strQuery);
    panel.OnSearch();
}

// Opens the row of the first list page with the most hits.
int OpenRowWithMostHits(CLeftForm& panel)
{
    const auto rows = panel.m_session.CurrentRows();
    std::size_t nBest = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].hits > rows[nBest].hits)
            nBest = i;
    panel.m_lstResults->setCurrentItem(panel.m_lstResults->topLevelItem(int(nBest)));
    return int(nBest);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<CBookApp> pApp = StartShotApp(argc, argv, "hitshots", g_strOut);
    if (!pApp)
        return 2;
    CMainFrame& frame = *pApp->MainFrame();
    CLeftForm& panel = *frame.m_pLeftForm;
    CBookView& view = *frame.m_pBookView;
    QTest::qWait(2000);

    // The find-all list of a page with several hits of 明月, and the status text.
    Search(panel, QStringLiteral("明月"));
    const int nRow = OpenRowWithMostHits(panel);
    frame.m_pHitsDock->toggleViewAction()->trigger();
    QTest::qWait(500);
    frame.m_pHitsList->setCurrentCell(std::min(2, frame.m_pHitsList->rowCount() - 1), CPageHitsList::kHit);
    Shot("1-find-all-list");
    std::printf("1: row %d, %d hits listed, status \"%s\"\n", nRow + 1, frame.m_pHitsList->rowCount(),
                qPrintable(frame.m_pReadingPosition->text()));

    // F3 from the page's last hit: the next row's page at its first hit.
    while (panel.m_session.CanNextHit())
        frame.OnCommand(ID_NEXT_RESULT);
    const std::int64_t nDocBefore = panel.m_session.Hits().m_nShownDoc;
    frame.OnCommand(ID_NEXT_RESULT);
    Shot("2-f3-next-page");
    std::printf("2: document %lld -> %lld, status \"%s\"\n", static_cast<long long>(nDocBefore),
                static_cast<long long>(panel.m_session.Hits().m_nShownDoc),
                qPrintable(frame.m_pReadingPosition->text()));

    // The tooltip of a rare character under the pointer.
    frame.m_pHitsDock->hide();
    Search(panel, QStringLiteral("鼉"));
    panel.m_lstResults->setCurrentItem(panel.m_lstResults->topLevelItem(0));
    QTest::qWait(2500);
    const QPoint ptChar = CharOnPage(view, QStringLiteral("鼉"));
    QWidget* pRender = view.focusProxy();
    if (ptChar.x() < 0 || !pRender) {
        std::fprintf(stderr, "hitshots: the page of 鼉 does not show it\n");
        return 1;
    }
    // The time from the pointer's rest to the tip: the page waits 300 ms
    // for the pointer to stop; the first tip also reads the database.
    auto hoverMs = [&](QPoint pt, const QString& strCodePoint) {
        QElapsedTimer timer;
        QTest::mouseMove(pRender, pt);
        timer.start();
        if (!QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text().contains(strCodePoint); }, 15000))
            std::fprintf(stderr, "hitshots: no tooltip came for %s\n", qPrintable(strCodePoint));
        return timer.elapsed();
    };
    QTest::mouseMove(pRender, ptChar - QPoint(0, 60));
    QTest::qWait(500);
    const qint64 nColdMs = hoverMs(ptChar, QStringLiteral("U+9F09"));
    const qint64 nWarmMs = hoverMs(CharOnPage(view, QStringLiteral("蛟")), QStringLiteral("U+86DF"));
    const qint64 nAgainMs = hoverMs(ptChar, QStringLiteral("U+9F09"));
    Shot("3-char-tooltip", 800);
    std::printf("3: tooltip after %lld ms (first, the database read), %lld ms (another character), %lld ms (asked "
                "again): %s\n",
                static_cast<long long>(nColdMs), static_cast<long long>(nWarmMs), static_cast<long long>(nAgainMs),
                qPrintable(QToolTip::text().left(200)));
    frame.close();
    return 0;
}
