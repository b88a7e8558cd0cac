// The splitter: hiding and showing the panel, activation, and the pane
// sizes written to and read from the profile.

#include "shell_test_util.h"

#include "shell/st_splitterwnd.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// A splitter of two plain panes, shown in a window of the given width.
struct SplitterFixture {
    QWidget window;
    ST_SplitterWnd* pSplitter = nullptr;

    explicit SplitterFixture(bool bShow = true, int nWidth = 1000)
    {
        pSplitter = new ST_SplitterWnd(0);
        // The two functions build the left and the right pane; each gets the parent to use and
        // returns the new widget.
        pSplitter->Create(
            &window, [](QWidget* p) -> QWidget* { return new QLabel(QStringLiteral("left"), p); },
            [](QWidget* p) -> QWidget* { return new QLabel(QStringLiteral("right"), p); }, true, 59648);
        if (bShow) {
            window.resize(nWidth, 400);
            // The window has no layout, so the splitter does not follow its size and is given the
            // same width by hand.
            pSplitter->setGeometry(0, 0, nWidth, 400);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            QApplication::processEvents();
        }
    }
    // Arguments are row and column. There is a single row, so only the column differs between the
    // panes.
    QWidget* Left() const { return pSplitter->GetPane(0, 0); }
    QWidget* Right() const { return pSplitter->GetPane(0, 1); }
    // Destroys the splitter, which records its sizes.
    void Destroy()
    {
        delete pSplitter;
        pSplitter = nullptr;
    }
};

} // namespace

TEST(Splitter, StartsWithTheFirstPane260WideAndTheSecondTakingTheRest)
{
    ClearProfile();
    SplitterFixture fx;
    EXPECT_EQ(fx.Left()->width(), 260);
    // The handle's width depends on the widget style, so it is asked for instead of assumed.
    EXPECT_EQ(fx.Left()->width() + fx.pSplitter->handleWidth() + fx.Right()->width(), 1000);
    // -1 means that no column or row is hidden; otherwise the field holds the index of the hidden
    // one.
    EXPECT_EQ(fx.pSplitter->m_nHiddenCol, -1);
    EXPECT_EQ(fx.pSplitter->m_nHiddenRow, -1);
    EXPECT_EQ(fx.pSplitter->m_strSection, QStringLiteral("SplitterWnd"));
}

TEST(Splitter, HidingTheActivePanelActivatesThePageViewAndShowingDoesNotTakeItBack)
{
    ClearProfile();
    SplitterFixture fx;
    fx.pSplitter->SetActivePane(fx.Left());
    // A hidden pane cannot stay active, so the first toggle moves activation to the right pane.
    // The second toggle shows the panel again but leaves activation where it is.
    fx.pSplitter->ToggleSide(0);
    EXPECT_EQ(fx.pSplitter->GetActivePane(), fx.Right());
    EXPECT_FALSE(fx.Left()->isVisible());
    fx.pSplitter->ToggleSide(0);
    EXPECT_EQ(fx.pSplitter->GetActivePane(), fx.Right());
    EXPECT_TRUE(fx.Left()->isVisible());
}

TEST(Splitter, ShowingBringsThePanelBackAtItsEarlierWidth)
{
    ClearProfile();
    SplitterFixture fx;
    // The sizes and the handle add up to exactly 1000, so the splitter has no reason to scale them
    // and 333 stays 333.
    fx.pSplitter->setSizes({333, 1000 - 333 - fx.pSplitter->handleWidth()});
    QApplication::processEvents();
    ASSERT_EQ(fx.Left()->width(), 333);
    fx.pSplitter->HideColumn(0);
    QApplication::processEvents();
    // The handle disappears together with the hidden pane, so the right pane gets the full 1000
    // and not 1000 less the handle.
    EXPECT_EQ(fx.Right()->width(), 1000);
    fx.pSplitter->ShowColumn();
    QApplication::processEvents();
    EXPECT_EQ(fx.Left()->width(), 333);
    EXPECT_EQ(fx.Right()->width(), 1000 - 333 - fx.pSplitter->handleWidth());
}

TEST(Splitter, ToggleOnlyActsOnTheHiddenColumn)
{
    ClearProfile();
    SplitterFixture fx;
    // At most one column is hidden at a time. While column 1 is hidden, requests for column 0 are
    // ignored, and only another toggle of column 1 brings it back.
    fx.pSplitter->ToggleSide(1);
    EXPECT_EQ(fx.pSplitter->m_nHiddenCol, 1);
    fx.pSplitter->ToggleSide(0); // another column is hidden: nothing
    EXPECT_EQ(fx.pSplitter->m_nHiddenCol, 1);
    EXPECT_TRUE(fx.Left()->isVisible());
    fx.pSplitter->HideColumn(0); // already one hidden: nothing
    EXPECT_EQ(fx.pSplitter->m_nHiddenCol, 1);
    fx.pSplitter->ToggleSide(1);
    EXPECT_EQ(fx.pSplitter->m_nHiddenCol, -1);
    EXPECT_TRUE(fx.Right()->isVisible());
}

TEST(Splitter, ProfileTextWrittenWhenDestroyed)
{
    struct Case {
        const char* pszName;
        bool bShow;
        int nHideBeforeDrag; // hide the panel: -1 no, 0 after sizing
        const char* pszExpected;
    } cases[] = {
        // Never laid out: both sizes unknown, written as 100.
        {"before any layout", false, -1, "-1 100 -1 100"},
        // 260 + handle + rest = 1000.
        {"shown", true, -1, nullptr},
        // Hidden: the sizes recorded when it was hidden.
        {"hidden", true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ClearProfile();
        SplitterFixture fx(c.bShow);
        // A null expected text means that it depends on the handle width and is built below.
        QString strExpected = c.pszExpected ? QString::fromLatin1(c.pszExpected) : QString();
        if (c.bShow) {
            const int nRight = 1000 - 260 - fx.pSplitter->handleWidth();
            // The first number is the hidden column or -1, and the second and fourth are the pane
            // widths. With a handle of 5, the shown case gives "-1 260 -1 735" and the hidden one
            // "0 260 -1 735".
            strExpected = QStringLiteral("%1 260 -1 %2").arg(c.nHideBeforeDrag).arg(nRight);
            if (c.nHideBeforeDrag == 0) {
                fx.pSplitter->ToggleSide(0);
                QApplication::processEvents();
                // The window changes while hidden; the recorded sizes do not.
                fx.window.resize(1200, 400);
                fx.pSplitter->resize(1200, 400);
                QApplication::processEvents();
            }
        }
        // The entry is written by the splitter's destructor, so it has to be destroyed before the
        // profile is read.
        fx.Destroy();
        EXPECT_EQ(ProfilePanes(), strExpected);
    }
}

TEST(Splitter, RestoreAppliesASensibleEntryAndIgnoresOthers)
{
    struct Case {
        const char* pszValue; // nullptr: no entry
        bool bApplied;
        int nLeftWidth; // expected width of the panel (0: hidden)
    } cases[] = {
        {nullptr, false, 260},
        {"-1 300 -1 600", true, 300},
        {"  -1   180 -1 700 ", true, 180},
        {"0 220 -1 700", true, 0},
        {"", false, 260},
        {"garbage", false, 260},
        {"-1 300 -1", false, 260},
        {"-1 300 -1 600 7", false, 260},
        {"-1 abc -1 600", false, 260},
        {"5 300 -1 600", false, 260},
        {"-1 300 0 600", false, 260},
        {"-1 -5 -1 600", false, 260},
        {"-1 99999999999 -1 600", false, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszValue ? c.pszValue : "(none)");
        ClearProfile();
        // A null value leaves the entry out, while "" writes an empty one; neither is applied.
        if (c.pszValue)
            platform::WriteProfileString(QStringLiteral("SplitterWnd"), QStringLiteral("Panes_0"),
                                         QString::fromLatin1(c.pszValue));
        SplitterFixture fx(false);
        // The restore comes before the first layout. A rejected entry, such as one with a missing
        // or extra number, a negative width or a column that does not exist, leaves the starting
        // width of 260 in place.
        EXPECT_EQ(fx.pSplitter->RestoreSize(), c.bApplied);
        fx.window.resize(1000, 400);
        fx.pSplitter->setGeometry(0, 0, 1000, 400);
        fx.window.show();
        QApplication::processEvents();
        if (c.nLeftWidth == 0) {
            EXPECT_FALSE(fx.Left()->isVisible());
            EXPECT_EQ(fx.pSplitter->m_nHiddenCol, 0);
            // The entry "0 220 -1 700" hides the panel but still carries its width, so showing it
            // gives 220, not 260.
            fx.pSplitter->ToggleSide(0);
            QApplication::processEvents();
            EXPECT_EQ(fx.Left()->width(), 220) << "comes back at the restored width";
        } else {
            EXPECT_TRUE(fx.Left()->isVisible());
            // The stored widths need not fill the window: with 300 and 600 in a width of 1000 the
            // panel keeps 300.
            EXPECT_EQ(fx.Left()->width(), c.nLeftWidth);
        }
    }
    // The profile is shared by the tests of this process, so the last entry must not reach a later
    // one.
    ClearProfile();
}

TEST(Splitter, FrameRestoresTheProfileOfThePreviousRun)
{
    ClearProfile();
    {
        // The inner scope ends the first frame, which writes its pane sizes, before the second
        // frame is built and reads them.
        FrameFixture fx;
        fx.Frame().m_wndSplitter.setSizes({310, 600});
        QApplication::processEvents();
    }
    // Only the start is compared, because the right width depends on the frame and the handle.
    EXPECT_TRUE(ProfilePanes().startsWith(QStringLiteral("-1 310 -1 ")));
    {
        FrameFixture fx;
        EXPECT_EQ(fx.Frame().m_pLeftForm->width(), 310);
    }
    ClearProfile();
}
