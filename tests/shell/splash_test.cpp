// The splash: shown only with its movie and when enabled, never twice,
// ended by a key or mouse press (which is swallowed) or by its timer.

#include "shell_test_util.h"

#include "shell/book.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QMovie>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A receiver that counts what reaches it.
struct InputCounter : QLineEdit {
    int nKeys = 0;
    int nPresses = 0;
    void keyPressEvent(QKeyEvent* e) override
    {
        // The base class still handles the key, so a delivered letter shows both in the counter
        // and in text().
        ++nKeys;
        QLineEdit::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        ++nPresses;
        QLineEdit::mousePressEvent(e);
    }
};

// A one-frame animation written at test time (Qt writes no GIF; QMovie
// plays any format it reads, PNG included).
QString WriteMovie(const QTemporaryDir& dir)
{
    const QString strPath = dir.filePath(QStringLiteral("main.gif"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    // The format is named explicitly because the writer would otherwise derive it from the .gif
    // suffix.
    QImageWriter writer(strPath, "png");
    writer.write(image);
    return strPath;
}

// The splash settings are static and outlive a test, so the constructor sets all three and the
// destructor puts them back with the splash disabled. A new fixture also makes the splash
// available again after an earlier one has been shown and ended, which the loop over input kinds
// relies on.
struct SplashFixture {
    QTemporaryDir dir;
    QWidget owner;
    InputCounter* pInput = nullptr;

    SplashFixture()
    {
        CSplashWnd::SetMovieFile(WriteMovie(dir));
        CSplashWnd::SetTimeout(50000);
        CSplashWnd::EnableSplash(true);
        pInput = new InputCounter;
        // The owner deletes the input as its child, so the fixture needs no delete for it.
        pInput->setParent(&owner);
        owner.resize(300, 200);
        owner.show();
        (void)QTest::qWaitForWindowExposed(&owner);
    }
    ~SplashFixture()
    {
        // This runs while the owner and the movie's folder still exist, since members are
        // destroyed after the destructor body. Current() is null once the splash has ended, and
        // deleting null does nothing.
        delete CSplashWnd::Current();
        CSplashWnd::SetMovieFile(QString());
        CSplashWnd::SetTimeout(50000);
        CSplashWnd::EnableSplash(false);
        QApplication::processEvents();
    }
};

} // namespace

TEST(Splash, CoversTheScreenAndPlaysTheMovie)
{
    SplashFixture fx;
    CSplashWnd::ShowSplash(&fx.owner);
    CSplashWnd* pSplash = CSplashWnd::Current();
    ASSERT_NE(pSplash, nullptr);
    EXPECT_TRUE(pSplash->isVisible());
    // The owner is only 300 by 200, so matching the screen's geometry shows that the splash is not
    // sized to its owner.
    EXPECT_EQ(pSplash->geometry(), fx.owner.screen()->geometry());
    ASSERT_NE(pSplash->Movie(), nullptr);
    EXPECT_EQ(pSplash->Movie()->fileName(), CSplashWnd::MovieFile());
    EXPECT_NE(pSplash->Movie()->state(), QMovie::NotRunning);
}

TEST(Splash, KeyOrMousePressEndsItAndIsNotDelivered)
{
    enum class Input { Key, ShortcutKey, LeftClick, RightClick, MiddleClick };
    for (Input input : {Input::Key, Input::ShortcutKey, Input::LeftClick, Input::RightClick, Input::MiddleClick}) {
        SCOPED_TRACE(int(input));
        // Each kind of input needs its own fixture, because a splash that has ended does not come
        // up again by calling ShowSplash alone.
        SplashFixture fx;
        bool bShortcutFired = false;
        auto* pShortcut = new QAction(&fx.owner);
        pShortcut->setShortcut(QKeySequence(Qt::Key_F3));
        QObject::connect(pShortcut, &QAction::triggered, [&] { bShortcutFired = true; });
        fx.owner.addAction(pShortcut);
        // A shortcut fires only in an active window. Without this, bShortcutFired could stay false
        // even if F3 got through.
        fx.owner.activateWindow();
        fx.pInput->setFocus();

        CSplashWnd::ShowSplash(&fx.owner);
        // QPointer turns null when the object is destroyed, which allows the check for its
        // deletion below.
        QPointer<CSplashWnd> pSplash = CSplashWnd::Current();
        ASSERT_NE(pSplash, nullptr);
        // The input is sent to the line edit, not to the splash, so it has to be caught on its way
        // through the application object. The release that follows may still arrive; the counters
        // record presses only.
        switch (input) {
        case Input::Key:
            QTest::keyClick(fx.pInput, Qt::Key_A);
            break;
        case Input::ShortcutKey:
            QTest::keyClick(fx.pInput, Qt::Key_F3);
            break;
        case Input::LeftClick:
            QTest::mouseClick(fx.pInput, Qt::LeftButton);
            break;
        case Input::RightClick:
            QTest::mouseClick(fx.pInput, Qt::RightButton);
            break;
        case Input::MiddleClick:
            QTest::mouseClick(fx.pInput, Qt::MiddleButton);
            break;
        }
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
        EXPECT_EQ(fx.pInput->nKeys, 0);
        EXPECT_EQ(fx.pInput->nPresses, 0);
        EXPECT_TRUE(fx.pInput->text().isEmpty());
        EXPECT_FALSE(bShortcutFired);
        QApplication::processEvents();
        // processEvents() does not deliver deferred deletions here, so they are sent explicitly by
        // their event type.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pSplash.isNull()) << "the splash object goes with its window";

        // With the splash gone, input is delivered again.
        QTest::keyClick(fx.pInput, Qt::Key_B);
        EXPECT_EQ(fx.pInput->nKeys, 1);
    }
}

TEST(Splash, OtherEventsPassWhileItIsUp)
{
    SplashFixture fx;
    CSplashWnd::ShowSplash(&fx.owner);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    // A mouse move, a key release and a resize are neither key nor mouse presses, so none of them
    // may end the splash.
    QTest::mouseMove(fx.pInput, QPoint(5, 5));
    QTest::keyRelease(fx.pInput, Qt::Key_A);
    fx.pInput->resize(120, 30);
    QApplication::processEvents();
    EXPECT_NE(CSplashWnd::Current(), nullptr);
}

TEST(Splash, TimerEndsIt)
{
    SplashFixture fx;
    // The fixture has set 50000, so the short timeout must come after it and before ShowSplash.
    // The wait below returns as soon as the splash is gone; 5000 ms is only its upper limit.
    CSplashWnd::SetTimeout(30);
    CSplashWnd::ShowSplash(&fx.owner);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return CSplashWnd::Current() == nullptr; }, 5000));
}

TEST(Splash, DefaultTimeoutIsFiftySeconds)
{
    SplashFixture fx;
    CSplashWnd::ShowSplash(&fx.owner);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    auto* pTimer = CSplashWnd::Current()->findChild<QTimer*>();
    ASSERT_NE(pTimer, nullptr);
    // The interval is in milliseconds and equals the value the fixture passed to SetTimeout.
    EXPECT_EQ(pTimer->interval(), 50000);
    EXPECT_TRUE(pTimer->isSingleShot());
}

TEST(Splash, NeverShownTwice)
{
    SplashFixture fx;
    CSplashWnd::ShowSplash(&fx.owner);
    CSplashWnd* pFirst = CSplashWnd::Current();
    ASSERT_NE(pFirst, nullptr);
    CSplashWnd::ShowSplash(&fx.owner);
    // A call while the splash is up keeps the existing object. After the key press has ended it,
    // the third call below shows nothing, although the movie is still set.
    EXPECT_EQ(CSplashWnd::Current(), pFirst);
    QTest::keyClick(fx.pInput, Qt::Key_A);
    ASSERT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::ShowSplash(&fx.owner);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST(Splash, NoMovieOrNotEnabledMeansNoSplash)
{
    {
        // Each case has its own scope, so the destructor resets the static settings before the
        // next fixture sets them.
        SplashFixture fx;
        CSplashWnd::SetMovieFile(fx.dir.filePath(QStringLiteral("missing.gif")));
        CSplashWnd::ShowSplash(&fx.owner);
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
    }
    {
        SplashFixture fx;
        // The file exists but holds no image, so a check for existence alone would not be enough
        // to pass this case.
        QFile bad(CSplashWnd::MovieFile());
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a picture");
        bad.close();
        CSplashWnd::ShowSplash(&fx.owner);
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
    }
    {
        SplashFixture fx;
        CSplashWnd::EnableSplash(false);
        CSplashWnd::ShowSplash(&fx.owner);
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
    }
}

TEST(Splash, FrameShowsItFirstUnlessEmbedding)
{
    QTemporaryDir dir;
    for (bool bEmbedding : {false, true}) {
        SCOPED_TRACE(bEmbedding);
        // The movie is set in both rounds, which leaves the command line flag as the only reason
        // for the splash to be absent.
        CSplashWnd::SetMovieFile(WriteMovie(dir));
        const auto info =
            CBookApp::ParseCommandLine(bEmbedding ? QStringList{QStringLiteral("nadr"), QStringLiteral("--embedding")}
                                                  : QStringList{QStringLiteral("nadr")});
        CSplashWnd::EnableSplash(info.bShowSplash);
        CBookDoc doc;
        CMainFrame frame(&doc);
        // Nothing here calls ShowSplash: loading the frame brings the splash up, so EnableSplash
        // has to come before it.
        ASSERT_TRUE(frame.LoadFrame());
        EXPECT_EQ(CSplashWnd::Current() != nullptr, !bEmbedding);
        if (CSplashWnd::Current()) {
            EXPECT_EQ(CSplashWnd::Current()->parentWidget(), &frame);
        }
        delete CSplashWnd::Current();
        CSplashWnd::SetMovieFile(QString());
        CSplashWnd::EnableSplash(false);
        // This is set while the frame still exists, as it is destroyed at the end of the round.
        // The path is cleared only after both frames are gone, the same order FrameFixture keeps.
        CMainFrame::SetCompanionProgram(QStringLiteral("/nonexistent/end"));
    }
    CMainFrame::SetCompanionProgram(QString());
}
