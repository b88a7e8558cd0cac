// Runs the shell tests inside the real application object, so that every
// event passes CBookApp::notify (the splash's filter) as in the program.
// The profile goes to a temporary folder instead of the user's, and
// message boxes are dropped instead of shown.

#include "platform/appmessage.h"
#include "shell/book.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/qttestprocess.h"

// Qt and the web engine keep some allocations until the process ends; with
// AddressSanitizer they would all be reported as leaks.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir profileDir;
    nadr::test::PrepareQtTestProcess(profileDir);
    CBookApp app(argc, argv);
    // The frames here have no data set beside them: the panel's messages
    // about it must not wait for a click.
    SetMessageHook([](QWidget*, const QString&) {});
    return RUN_ALL_TESTS();
}
