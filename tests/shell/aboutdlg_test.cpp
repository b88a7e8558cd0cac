// The about box: borderless picture, closed by a left release, Enter or Esc.

#include "shell/aboutdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

// Checks how the about box looks and which input closes it. The first test reads flags, picture
// and size from a dialog that is not shown. The second runs exec() once per input, with the input
// queued beforehand so that it arrives inside the modal loop, and compares the result code. The
// third uses show(), which returns at once, so it can click and look directly.
TEST(AboutDlg, BorderlessWithThePicture)
{
    CAboutDlg dlg;
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dlg.windowTitle().isEmpty());
    ASSERT_NE(dlg.Picture(), nullptr);
    ASSERT_FALSE(dlg.Picture()->pixmap().isNull());
    EXPECT_EQ(dlg.Picture()->pixmap().size(), QSize(500, 350));
    EXPECT_EQ(dlg.size(), QSize(500, 350));
}

TEST(AboutDlg, ClosesOnLeftReleaseEnterAndEsc)
{
    enum class How { LeftReleaseOnPicture, Enter, Return, Escape };
    struct Case {
        How how;
        int nResult;
    } cases[] = {{How::LeftReleaseOnPicture, QDialog::Accepted},
                 {How::Enter, QDialog::Accepted},
                 {How::Return, QDialog::Accepted},
                 {How::Escape, QDialog::Rejected}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        CAboutDlg dlg;
        // exec() blocks, so the input has to be queued before it; the zero timer fires once the
        // dialog's own event loop runs.
        QTimer::singleShot(0, [&] {
            switch (c.how) {
            case How::LeftReleaseOnPicture:
                // The click lands on the picture; the release closes the box.
                QTest::mouseClick(dlg.Picture(), Qt::LeftButton, {}, QPoint(250, 170));
                break;
            case How::Enter:
                QTest::keyClick(&dlg, Qt::Key_Enter);
                break;
            case How::Return:
                QTest::keyClick(&dlg, Qt::Key_Return);
                break;
            case How::Escape:
                QTest::keyClick(&dlg, Qt::Key_Escape);
                break;
            }
            // Should the box still be open, end the test instead of hanging.
            QTimer::singleShot(2000, &dlg, [&] { dlg.done(-1); });
        });
        // The fallback result -1 differs from both Accepted (1) and Rejected (0), so a box that
        // ignored its input fails here.
        EXPECT_EQ(dlg.exec(), c.nResult);
    }
}

TEST(AboutDlg, RightClickDoesNotClose)
{
    CAboutDlg dlg;
    dlg.show();
    (void)QTest::qWaitForWindowExposed(&dlg);
    QTest::mouseClick(&dlg, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_TRUE(dlg.isVisible());
    // Rejected is also 0, so this value alone does not show an open box; the visibility check
    // above does.
    EXPECT_EQ(dlg.result(), 0);
}
