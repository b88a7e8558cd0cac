/*
 * Starts the application over one data set and hands its main frame to the caller's function. The
 * first argument names the data, the rest become the queries. The function runs from a zero timer,
 * hence inside exec(), and quitting that loop leads on to ExitInstance.
 */
#include "benchwindow.h"

#include "data/allocator.h"
#include "shell/book.h"

#include <QTimer>

#include <cstdio>
#include <vector>

int RunOnMainWindow(int argc, char* argv[], const char* usage,
                    const std::function<void(CMainFrame&, const QStringList&)>& run)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    nadr::RetainFreedMemory();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The application reads its options as nadr does: no splash, this data set.
    char szEmbedding[] = "--embedding";
    char szData[] = "--data";
    // Qt requires these arguments to outlive the application object, so they are locals declared
    // before it.
    std::vector<char*> vecArgs = {argv[0], szEmbedding, szData, argv[1]};
    // Counted before the closing null is added: nArgs is 4, the array has 5 entries.
    int nArgs = int(vecArgs.size());
    vecArgs.push_back(nullptr);
    CBookApp app(nArgs, vecArgs.data());
    QStringList vecQueries;
    for (int i = 2; i < argc; ++i)
        vecQueries.append(QString::fromLocal8Bit(argv[i]));
    if (!app.InitInstance())
        return 1;
    QTimer::singleShot(0, &app, [&app, &vecQueries, &run] {
        if (CMainFrame* pFrame = app.MainFrame()) {
            run(*pFrame, vecQueries);
            pFrame->close();
        }
        app.quit();
    });
    const int nExitCode = app.exec();
    return app.ExitInstance(nExitCode);
}
