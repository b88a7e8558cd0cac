#include "data/allocator.h"
#include "shell/book.h"
#include "shell/versionoption.h"

int main(int argc, char* argv[])
{
    if (AskedForVersion(argc, argv)) {
        PrintVersion();
        return 0;
    }
    nadr::RetainFreedMemory();
    // The page view's web engine shares its GL context with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CBookApp app(argc, argv);
    if (!app.InitInstance())
        return app.CommandLine().bOk ? 1 : 2;
    const int nExitCode = app.exec();
    return app.ExitInstance(nExitCode);
}
