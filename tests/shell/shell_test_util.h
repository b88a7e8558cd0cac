#pragma once
// Helpers shared by the shell tests.

#include "panel/bookview.h"
#include "panel/leftform.h"
#include "platform/platform.h"
#include "shell/bookdoc.h"
#include "shell/mainfrm.h"
#include "shell/splash.h"
#include "support/qttestprocess.h"

#include <QApplication>
#include <QSettings>
#include <QTest>

#include <memory>

inline void ClearProfile()
{
    QSettings(QString::fromLatin1(platform::kProfileOrganization), QCoreApplication::applicationName()).clear();
}

inline QString ProfilePanes()
{
    return platform::GetProfileString(QStringLiteral("SplitterWnd"), QStringLiteral("Panes_0"),
                                      QStringLiteral("<absent>"));
}

// A frame as start-up builds it, shown at a fixed size and active, with
// no splash and no companion program.
struct FrameFixture {
    CBookDoc doc;
    std::unique_ptr<CMainFrame> pFrame;

    explicit FrameFixture(bool bShow = true, QSize size = QSize(1200, 700))
    {
        CSplashWnd::EnableSplash(false);
        CMainFrame::SetCompanionProgram(QStringLiteral("/nonexistent/end"));
        doc.OnNewDocument();
        pFrame = std::make_unique<CMainFrame>(&doc);
        if (!pFrame->LoadFrame())
            return;
        if (bShow) {
            nadr::test::ShowActive(*pFrame, size);
        }
    }
    ~FrameFixture()
    {
        pFrame.reset();
        CMainFrame::SetCompanionProgram(QString());
    }
    CMainFrame& Frame() { return *pFrame; }
};
