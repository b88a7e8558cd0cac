// The tooltip buttons: the image shown for each state, sizing from the
// strip, hover tracking and the tooltip's tool rectangle.

#include "widgets/resource.h"
#include "widgets/tooltipresourcebutton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

// Four 32x32 images, each filled with its own colour.
const QRgb kColours[4] = {qRgb(10, 200, 10), qRgb(200, 10, 10), qRgb(10, 10, 200), qRgb(120, 120, 120)};

// Image i fills x from i * 32 to i * 32 + 31, so image 2 covers 64 to 95.
QPixmap MakeStrip()
{
    QImage strip(128, 32, QImage::Format_RGB32);
    QPainter p(&strip);
    for (int i = 0; i < 4; ++i)
        p.fillRect(i * 32, 0, 32, 32, QColor(kColours[i]));
    // The painter has to let go of the image before the image is converted.
    p.end();
    return QPixmap::fromImage(strip);
}

// The image number the button paints now, read back from its pixels.
int PaintedImage(CToolTipResourceButton& button)
{
    // Each image is one flat colour, so a single pixel near the middle identifies it. The mask
    // drops the alpha byte, leaving only red, green and blue to compare. No match gives -1, which
    // no test expects.
    const QRgb c = button.grab().toImage().pixel(16, 16);
    for (int i = 0; i < 4; ++i)
        if ((c & 0xffffff) == (kColours[i] & 0xffffff))
            return i;
    return -1;
}

// A shown window holding one button with the strip loaded. The window is the button's parent and
// deletes it, so pButton is valid only as long as the fixture.
struct ButtonFixture {
    QWidget window;
    CToolTipResourceButton* pButton;
    ButtonFixture()
    {
        window.resize(200, 100);
        pButton = new CToolTipResourceButton(&window);
        pButton->move(20, 30);
        // 80x25 differs from the 32x32 of one image, so a load that failed to resize the button
        // would be noticed.
        pButton->resize(80, 25);
        pButton->LoadStatePixmap(MakeStrip());
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

TEST(ResourceButton, LoadingTheStripMakesTheButtonOneImageLargeInPlace)
{
    ButtonFixture fx;
    EXPECT_EQ(fx.pButton->m_sizeImage, QSize(32, 32));
    EXPECT_EQ(fx.pButton->size(), QSize(32, 32));
    EXPECT_EQ(fx.pButton->pos(), QPoint(20, 30));
    // The program's own strips for "<" and ">".
    for (int nId : {IDB_PREV_PAGE, IDB_NEXT_PAGE}) {
        CToolTipResourceButton button;
        button.LoadStateBitmap(nId);
        EXPECT_EQ(button.size(), QSize(32, 32));
    }
    // A missing bitmap leaves the button as it was, without a picture.
    CToolTipResourceButton empty;
    empty.resize(50, 20);
    empty.LoadStateBitmap(0);
    EXPECT_TRUE(empty.m_bmStrip.isNull());
    EXPECT_EQ(empty.size(), QSize(50, 20));
}

TEST(ResourceButton, ImageChosenForEachState)
{
    // The rows fix the precedence: disabled beats hover (image 3, not 2), and pressed beats hover
    // (image 1, not 2).
    struct Case {
        const char* pszName;
        bool bEnabled, bDown, bHover;
        int nImage;
    } cases[] = {
        {"normal", true, false, false, 0},    {"hover", true, false, true, 2},
        {"pressed", true, true, false, 1},    {"pressed while hovered", true, true, true, 1},
        {"disabled", false, false, false, 3}, {"disabled while hovered", false, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ButtonFixture fx;
        fx.pButton->setEnabled(c.bEnabled);
        fx.pButton->setDown(c.bDown);
        // The flag is set directly, without mouse events, so the image depends on the state alone
        // and not on hover timing.
        fx.pButton->m_bHover = c.bHover;
        EXPECT_EQ(fx.pButton->CurrentImage(), c.nImage);
        // CurrentImage() gives the choice; the pixels prove that painting follows it.
        EXPECT_EQ(PaintedImage(*fx.pButton), c.nImage);
    }
}

TEST(ResourceButton, MouseOverShowsHoverAndLeavingResetsTracking)
{
    ButtonFixture fx;
    CToolTipResourceButton& button = *fx.pButton;
    EXPECT_FALSE(button.m_bTracking);
    QTest::mouseMove(&button, QPoint(10, 10));
    EXPECT_TRUE(button.m_bTracking);
    // Tracking is armed as soon as the move is handled, but the hover flag may follow later, so
    // the test waits up to two seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.m_bHover; }, 2000));
    EXPECT_EQ(PaintedImage(button), 2);

    // Pressing shows image 1; releasing over the button shows the hover image again.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(PaintedImage(button), 1);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(PaintedImage(button), 2);

    // sendEvent() delivers the leave before it returns, so the flags can be checked straight away
    // and the real pointer does not have to move.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.m_bHover);
    EXPECT_FALSE(button.m_bTracking);
    EXPECT_EQ(PaintedImage(button), 0);

    // The next entry arms tracking again.
    QTest::mouseMove(&button, QPoint(12, 12));
    EXPECT_TRUE(button.m_bTracking);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.m_bHover; }, 2000));
}

// The first text creates the tool with the button's size at that moment. A later text replaces the
// string and the active state but not the rectangle: after growing from 60x20 to 100x40 the tool
// still covers 60x20.
TEST(ToolTipButton, SecondTextKeepsTheFirstRectangle)
{
    QWidget window;
    auto* pButton = new CToolTipButton(&window);
    pButton->resize(60, 20);
    EXPECT_FALSE(pButton->HasTool());
    // A null text on a button without a tool creates none.
    pButton->SetToolTipText(nullptr);
    EXPECT_FALSE(pButton->HasTool());

    const QString strFirst = QStringLiteral("Previous Page");
    pButton->SetToolTipText(&strFirst, true);
    EXPECT_TRUE(pButton->HasToolTip());
    EXPECT_TRUE(pButton->IsToolTipActive());
    EXPECT_EQ(pButton->ToolText(), strFirst);
    EXPECT_EQ(pButton->ToolRect(), QRect(0, 0, 60, 20));

    pButton->resize(100, 40);
    const QString strSecond = QStringLiteral("Next Page");
    // The second argument sets whether the tooltip is active, so this call changes the text and
    // switches the tip off together.
    pButton->SetToolTipText(&strSecond, false);
    EXPECT_EQ(pButton->ToolText(), strSecond);
    EXPECT_EQ(pButton->ToolRect(), QRect(0, 0, 60, 20));
    EXPECT_FALSE(pButton->IsToolTipActive());
}
