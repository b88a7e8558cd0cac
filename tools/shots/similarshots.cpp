// Takes the screenshots of the 類似 tab on a data set: a poem pasted and
// searched, the list of the places found with the side-by-side view of one
// that differs, and that place's page opened. Runs the real main window
// under an X server (tools/readershots.sh runs any such program).
// Usage: similarshots --data DIR --out DIR

#include "panel/leftform.h"
#include "panel/similartab.h"
#include "shell/book.h"
#include "shell/mainfrm.h"

#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

namespace {

QString g_strOut;

void Shot(const char* pszName)
{
    QTest::qWait(2500);
    const QString strPath = g_strOut + QLatin1Char('/') + QString::fromUtf8(pszName) + QStringLiteral(".png");
    QGuiApplication::primaryScreen()->grabWindow(0).save(strPath);
    std::printf("%s\n", qPrintable(strPath));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QStringList vecArgs;
    for (int i = 0; i < argc; ++i)
        vecArgs << QString::fromLocal8Bit(argv[i]);
    const qsizetype nOut = vecArgs.indexOf(QStringLiteral("--out"));
    if (nOut < 0 || nOut + 1 >= vecArgs.size()) {
        std::fprintf(stderr, "usage: similarshots --data DIR --out DIR\n");
        return 2;
    }
    g_strOut = vecArgs[nOut + 1];
    QDir().mkpath(g_strOut);
    std::vector<char*> vecArgv;
    for (int i = 0; i < argc; ++i)
        if (i != nOut && i != nOut + 1)
            vecArgv.push_back(argv[i]);
    static char szEmbedding[] = "--embedding";
    vecArgv.push_back(szEmbedding);
    int nArgc = int(vecArgv.size());
    vecArgv.push_back(nullptr);
    CBookApp app(nArgc, vecArgv.data());
    if (!app.InitInstance())
        return 1;
    CMainFrame& frame = *app.MainFrame();
    CLeftForm& panel = *frame.m_pLeftForm;
    QTest::qWait(2000);

    panel.SelectWholeWork();
    CSimilarTab& tab = *panel.m_pSimilar;
    panel.m_wndTab->setCurrentWidget(&tab);
    tab.SearchPassage(QStringLiteral("床前明月光，疑是地上霜。\n舉頭望明月，低頭思故鄉。"));
    if (!QTest::qWaitFor([&] { return !tab.IsSearching(); }, 60000)) {
        std::fprintf(stderr, "similarshots: the search did not end within a minute\n");
        return 1;
    }
    Shot("1-similar-list");
    // The first place that differs by more than variants.
    for (std::size_t i = 0; i < tab.Rows().size(); ++i)
        if (tab.Rows()[i].passage.score < 100) {
            tab.List()->selectRow(int(i));
            break;
        }
    Shot("2-similar-aligned");
    emit tab.List()->cellActivated(tab.List()->currentRow(), 0);
    Shot("3-similar-page-opened");
    frame.close();
    return 0;
}
