// Runs the panel tests inside the real application object, on the
// offscreen platform, with the profile in a temporary folder and message
// boxes recorded instead of shown (see panel_test_util.h).

#include "panel_test_util.h"

#include "platform/appmessage.h"
#include "shell/book.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/qttestprocess.h"

// Qt and the web engine keep some allocations until the process ends; with
// AddressSanitizer they would all be reported as leaks. And the web engine's
// own Chromium code, which is not instrumented, frees some objects of a
// loaded page with a sized delete of a base class; that is reported as a
// new-delete type mismatch inside the library when a view goes.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:new_delete_type_mismatch=0";
}

QStringList& RecordedMessages()
{
    static QStringList vecMessages;
    return vecMessages;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir profileDir;
    nadr::test::PrepareQtTestProcess(profileDir);
    CBookApp app(argc, argv);
    SetMessageHook([](QWidget*, const QString& strText) { RecordedMessages().append(strText); });
    return RUN_ALL_TESTS();
}
