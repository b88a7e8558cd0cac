/*
 * Splits the command line between the screenshot program and the reader, then lets the caller
 * photograph the screen or query the page. StartShotApp must come first, since the other two need
 * its application. Their waits process events, which is how the window repaints and a script's
 * answer arrives.
 */
#include "shotapp.h"

#include "panel/bookview.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <cstdio>
#include <vector>

std::unique_ptr<CBookApp> StartShotApp(int argc, char* argv[], const char* pszProgram, QString& strOut)
{
    int nOut = -1;
    // Stops one short of the end, so a trailing --out without a folder counts as missing.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--out")
            nOut = i;
    if (nOut < 0) {
        std::fprintf(stderr, "usage: %s --data DIR --out DIR\n", pszProgram);
        return nullptr;
    }
    strOut = QString::fromLocal8Bit(argv[nOut + 1]);
    QDir().mkpath(strOut);
    // Takes effect only if set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The application keeps references to its arguments for its lifetime.
    static std::vector<char*> s_vecArgv;
    static int s_nArgc = 0;
    static char szEmbedding[] = "--embedding";
    for (int i = 0; i < argc; ++i)
        if (i != nOut && i != nOut + 1)
            s_vecArgv.push_back(argv[i]);
    s_vecArgv.push_back(szEmbedding);
    // Counted before the closing null: "prog --data D --out O" becomes "prog --data D
    // --embedding", so 4.
    s_nArgc = int(s_vecArgv.size());
    s_vecArgv.push_back(nullptr);
    auto pApp = std::make_unique<CBookApp>(s_nArgc, s_vecArgv.data());
    if (!pApp->InitInstance()) {
        std::fprintf(stderr, "%s: the reader did not start\n", pszProgram);
        return nullptr;
    }
    return pApp;
}

QString SaveScreen(const QString& strOut, const QString& strName, int nWaitMs)
{
    QTest::qWait(nWaitMs);
    const QString strPath = strOut + QLatin1Char('/') + strName + QStringLiteral(".png");
    // Window 0 is the whole screen, so popup menus are captured too.
    QGuiApplication::primaryScreen()->grabWindow(0).save(strPath);
    std::printf("%s\n", qPrintable(strPath));
    std::fflush(stdout);
    return strPath;
}

QPoint PagePoint(CBookView& view, const QString& strScript)
{
    QPoint pt(-1, -1);
    bool bDone = false;
    view.page()->runJavaScript(strScript, QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
        const QVariantList xy = result.toList();
        // At zoom 1.5, [100, 40] becomes (150, 60); null converts to an empty list and leaves (-1,
        // -1).
        if (xy.size() == 2)
            pt = QPoint(int(xy[0].toDouble() * view.zoomFactor()), int(xy[1].toDouble() * view.zoomFactor()));
        bDone = true;
    });
    if (!QTest::qWaitFor([&] { return bDone; }, 10000))
        return QPoint(-1, -1);
    return pt;
}
