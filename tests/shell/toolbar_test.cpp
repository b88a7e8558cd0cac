// The navigation toolbar: item order, tooltips, images, the replacement of
// magenta by the background behind each button, the slider and the page box.

#include "shell_test_util.h"

#include "widgets/resource.h"
#include "shell/scrolltoolbar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

TEST(ToolBar, ItemsInTheOrderOfLayout128WithTooltips)
{
    FrameFixture fx;
    CSCrollToolBar& bar = fx.Frame().m_wndToolBar;
    const std::vector<int> vecExpected = {32778, 57634, 0,     32777, 0,     32791, 32780, 32781, 32790,
                                          0,     32805, 32806, 0,     57664, 0,     32787, 32788};
    EXPECT_EQ(bar.Layout(), vecExpected);

    struct Tip {
        int nId;
        const char* pszTip;
    } tips[] = {{32778, "すべて選択"},   {57634, "コピー"}, {32777, "印刷"},     {32791, "上の巻へ"},
                {32780, "上の頁"},       {32781, "次の頁"}, {32790, "次の巻へ"}, {32805, "上の検索結果"},
                {32806, "次の検索結果"}, {57664, "情報"}};
    const QList<QAction*> vecActions = bar.actions();
    // The panel's toggle follows the layout's items; back, forward and the
    // go-to field are on a toolbar of their own.
    ASSERT_EQ(vecActions.size(), qsizetype(vecExpected.size()) + 2);
    EXPECT_EQ(vecActions[qsizetype(vecExpected.size()) + 1], fx.Frame().FindAction(ID_FULL_VIEW));
    ASSERT_NE(fx.Frame().m_pReaderBar, nullptr);
    EXPECT_EQ(fx.Frame().m_pReaderBar->actions().size(), 3);
    EXPECT_EQ(fx.Frame().m_pReaderBar->actions()[0], fx.Frame().m_pBackAction);
    int nTip = 0;
    for (size_t i = 0; i < vecExpected.size(); ++i) {
        SCOPED_TRACE(i);
        QAction* pAction = vecActions[qsizetype(i)];
        if (vecExpected[i] == 0) {
            EXPECT_TRUE(pAction->isSeparator());
            continue;
        }
        if (vecExpected[i] == ID_SLIDER_SLOT || vecExpected[i] == ID_PAGEEDIT_SLOT) {
            // The placeholders hold the controls, never a button.
            auto* pWidgetAction = qobject_cast<QWidgetAction*>(pAction);
            ASSERT_NE(pWidgetAction, nullptr);
            QWidget* pExpected = vecExpected[i] == ID_SLIDER_SLOT ? static_cast<QWidget*>(&bar.m_wndSlider)
                                                                  : static_cast<QWidget*>(&bar.m_wndPageEdit);
            EXPECT_EQ(bar.widgetForAction(pAction), pExpected);
            EXPECT_EQ(bar.ButtonFor(vecExpected[i]), nullptr);
            continue;
        }
        EXPECT_EQ(pAction, fx.Frame().FindAction(vecExpected[i])) << "the button shares the menu command";
        EXPECT_EQ(pAction->toolTip().toStdString(), tips[nTip].pszTip);
        EXPECT_EQ(tips[nTip].nId, vecExpected[i]);
        auto* pButton = qobject_cast<QToolButton*>(bar.ButtonFor(vecExpected[i]));
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(pButton->iconSize(), QSize(40, 40));
        EXPECT_FALSE(pAction->icon().isNull());
        ++nTip;
    }
    EXPECT_EQ(nTip, 10);
}

TEST(ToolBar, SliderAndPageBoxAtStart)
{
    FrameFixture fx;
    CSCrollToolBar& bar = fx.Frame().m_wndToolBar;
    EXPECT_EQ(bar.m_wndSlider.minimum(), 0);
    EXPECT_EQ(bar.m_wndSlider.maximum(), 0);
    EXPECT_EQ(bar.m_wndSlider.width(), 300);
    EXPECT_EQ(bar.m_wndSlider.orientation(), Qt::Horizontal);
    EXPECT_NE(bar.m_wndSlider.tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(bar.m_wndSlider.m_nBackgroundId, IDB_TOOLBAR_BACKGROUND);
    EXPECT_TRUE(bar.m_wndSlider.isVisible());
    EXPECT_TRUE(bar.m_wndPageEdit.isVisible());
    EXPECT_TRUE(bar.m_wndPageEdit.text().isEmpty());
    EXPECT_EQ(bar.m_wndPageEdit.m_nBackgroundId, IDB_TOOLBAR_BACKGROUND);
    EXPECT_GT(bar.m_wndPageEdit.x(), bar.m_wndSlider.x());
    EXPECT_EQ(bar.m_nBackgroundId, IDB_TOOLBAR_BACKGROUND);
}

TEST(ToolBar, PageBoxTakesWhatTheUserTypes)
{
    // A page number typed here goes to that page (tests/panel/follow_test.cpp).
    FrameFixture fx;
    CXEdit& edit = fx.Frame().m_wndToolBar.m_wndPageEdit;
    edit.SetWindowText(QStringLiteral("3/120"));
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("99"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.GetWindowText(), QStringLiteral("3/1209"));
    EXPECT_FALSE(edit.isReadOnly());
}

TEST(ToolBar, SliderMovesReportThePage)
{
    FrameFixture fx;
    CSCrollToolBar& bar = fx.Frame().m_wndToolBar;
    std::vector<int> vecPages;
    QObject::connect(&bar, &CSCrollToolBar::pageScrolled, [&](int n) { vecPages.push_back(n); });
    bar.m_wndSlider.SetRange(1, 10);
    bar.m_wndSlider.setFocus();
    QTest::keyClick(&bar.m_wndSlider, Qt::Key_Right);
    QTest::keyClick(&bar.m_wndSlider, Qt::Key_End);
    EXPECT_EQ(vecPages, (std::vector<int>{1, 2, 10}));
}

TEST(ToolBar, MagentaTakesTheBackgroundBehindEachButton)
{
    // Background: every pixel encodes its own position, so a replaced pixel
    // tells where it was taken from.
    QImage background(600, 47, QImage::Format_RGB888);
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 600; ++x)
            background.setPixel(x, y, qRgb(x % 256, y, x / 256));
    const QRgb magenta = qRgb(255, 0, 255);
    const QRgb face = qRgb(1, 2, 3);
    // Two 40x40 images, all magenta but one blue pixel at (5, 5) of each.
    QImage strip(80, 40, QImage::Format_RGB888);
    strip.fill(magenta);
    strip.setPixel(5, 5, qRgb(0, 0, 200));
    strip.setPixel(45, 5, qRgb(0, 0, 200));
    // Layout: button, separator, button, then a placeholder with no image.
    const std::vector<int> vecLayout = {32778, 0, 57634, 32787};
    CXToolBar::ReplaceTransparent(strip, background, vecLayout, 40, 40, QColor(magenta), QColor(face));

    struct Probe {
        int x, y; // in the strip
        QRgb expected;
    } probes[] = {
        // First image, top row: background column 3, row 3 (from the top).
        {0, 0, qRgb(3, 3, 0)},
        {39, 39, qRgb(42, 42, 0)},
        {5, 5, qRgb(0, 0, 200)}, // not magenta: kept
        // Second image: x0 = 3 + 47 (first button) + 6 (separator) = 56.
        {40, 0, qRgb(56, 3, 0)},
        {79, 10, qRgb(95, 13, 0)},
        {45, 5, qRgb(0, 0, 200)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(strip.pixel(p.x, p.y) & 0xffffff, p.expected & 0xffffff);
    }

    // A background too small: the pixels behind it take the button face.
    QImage small(20, 47, QImage::Format_RGB888);
    small.fill(qRgb(9, 9, 9));
    QImage strip2(40, 40, QImage::Format_RGB888);
    strip2.fill(magenta);
    CXToolBar::ReplaceTransparent(strip2, small, {32778}, 40, 40, QColor(magenta), QColor(face));
    EXPECT_EQ(strip2.pixel(0, 0) & 0xffffff, qRgb(9, 9, 9) & 0xffffff); // column 3: inside
    EXPECT_EQ(strip2.pixel(16, 0) & 0xffffff, qRgb(9, 9, 9) & 0xffffff); // column 19: inside
    EXPECT_EQ(strip2.pixel(17, 0) & 0xffffff, face & 0xffffff); // column 20: outside
}

TEST(ToolBar, ImagesOfTheProgramCarryNoMagentaAfterLoading)
{
    FrameFixture fx;
    CSCrollToolBar& bar = fx.Frame().m_wndToolBar;
    ASSERT_EQ(bar.m_ilNormal.size(), 10);
    ASSERT_EQ(bar.m_ilDisabled.size(), 10);
    ASSERT_EQ(bar.m_ilHot.size(), 10);
    for (const QList<QImage>* pList : {&bar.m_ilNormal, &bar.m_ilDisabled, &bar.m_ilHot})
        for (const QImage& image : *pList) {
            ASSERT_EQ(image.size(), QSize(40, 40));
            int nMagenta = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    nMagenta += (image.pixel(x, y) & 0xffffff) == 0xff00ff;
            EXPECT_EQ(nMagenta, 0);
        }
    // The corner of the first image is the background at column 3, row 3.
    const QImage background = QImage(BitmapPath(IDB_TOOLBAR_BACKGROUND)).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(bar.m_ilNormal[0].pixel(0, 0), background.pixel(3, 3));
}

TEST(ToolBar, LoadImagesNeedsImages)
{
    CXToolBar bar;
    bar.LoadToolBar({32778}, {});
    bar.SetImageSize(40, 40);
    EXPECT_FALSE(bar.LoadImages(0, QColor(255, 0, 255), QImage(40, 40, QImage::Format_RGB888), {}, {}));
    EXPECT_FALSE(bar.LoadImages(1, QColor(255, 0, 255), QImage(), {}, {}));
    EXPECT_FALSE(bar.LoadToolBar({}, {}));
}
