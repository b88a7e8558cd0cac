// panel_stalls DATA QUERY...: builds the reader's main window over the data
// set in DATA as nadr does (without the splash), measures how long the
// window stays busy for each query (see panelstalls.h) and quits.

#include "data/allocator.h"
#include "panelstalls.h"
#include "shell/book.h"

#include <QTimer>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: panel_stalls DATA QUERY...\n");
        return 2;
    }
    nadr::RetainFreedMemory();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    char szEmbedding[] = "--embedding";
    char szData[] = "--data";
    std::vector<char*> vecArgs = {argv[0], szEmbedding, szData, argv[1]};
    int nArgs = int(vecArgs.size());
    vecArgs.push_back(nullptr);
    CBookApp app(nArgs, vecArgs.data());
    QStringList vecQueries;
    for (int i = 2; i < argc; ++i)
        vecQueries.append(QString::fromLocal8Bit(argv[i]));
    if (!app.InitInstance())
        return 1;
    QTimer::singleShot(0, &app, [&app, &vecQueries] {
        if (CMainFrame* pFrame = app.MainFrame()) {
            CPanelStalls::Run(*pFrame, vecQueries);
            pFrame->close();
        }
        app.quit();
    });
    const int nExitCode = app.exec();
    return app.ExitInstance(nExitCode);
}
