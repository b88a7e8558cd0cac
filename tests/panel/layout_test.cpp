// The panel's own layout as a user sees it: every control whole and apart
// at any size, the list taking the room below them, the paging bar only
// while there are result pages and always in sight, and the contents tab
// hiding the search controls without losing them.

#include "panel_test_util.h"

#include "widgets/tooltipresourcebutton.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace paneltest;

namespace {

// What a user sees of the search tab: each control whole inside the
// panel, none over another, the radios inside their frames, the list
// taking the room below them.
void ExpectSearchTabReadable(CLeftForm& panel)
{
    const QRect rcPanel = panel.rect();
    QWidget* const vecStacked[] = {panel.m_stcKeyword,  panel.m_wndKeyword, panel.m_wndLine,
                                   panel.m_chkVariants, panel.m_grpMode,    panel.m_grpScope,
                                   panel.m_grpRange,    panel.m_stcSummary, panel.m_lstResults};
    for (QWidget* pControl : vecStacked) {
        SCOPED_TRACE(pControl->objectName().toStdString());
        EXPECT_TRUE(pControl->isVisible());
        EXPECT_TRUE(rcPanel.contains(pControl->geometry()));
    }
    for (std::size_t i = 0; i < std::size(vecStacked); ++i)
        for (std::size_t j = i + 1; j < std::size(vecStacked); ++j)
            EXPECT_FALSE(vecStacked[i]->geometry().intersects(vecStacked[j]->geometry()))
                << vecStacked[i]->objectName().toStdString() << " over " << vecStacked[j]->objectName().toStdString();
    // The button beside the field, the radios and the range in their frames.
    EXPECT_FALSE(panel.m_btnSearch->geometry().intersects(panel.m_wndKeyword->geometry()));
    EXPECT_TRUE(rcPanel.contains(panel.m_btnSearch->geometry()));
    const std::pair<QWidget*, QWidget*> framed[] = {
        {panel.m_radAnd, panel.m_grpMode},       {panel.m_radOr, panel.m_grpMode},
        {panel.m_radScope[0], panel.m_grpScope}, {panel.m_radScope[1], panel.m_grpScope},
        {panel.m_radScope[2], panel.m_grpScope}, {panel.m_stcRange, panel.m_grpRange},
    };
    for (auto [pInner, pFrame] : framed)
        EXPECT_TRUE(pFrame->geometry().contains(pInner->geometry()))
            << pInner->objectName().toStdString() << " at " << pInner->x() << "," << pInner->y() << " "
            << pInner->width() << "x" << pInner->height() << " in " << pFrame->x() << "," << pFrame->y() << " "
            << pFrame->width() << "x" << pFrame->height();
    EXPECT_FALSE(panel.m_radScope[0]->geometry().intersects(panel.m_radScope[1]->geometry()));
    EXPECT_FALSE(panel.m_radScope[1]->geometry().intersects(panel.m_radScope[2]->geometry()));
    // The list runs from under the summary to the pager, or to the bottom.
    const int nListEnd = panel.m_btnPrev->isVisible() ? panel.m_btnPrev->y() : rcPanel.bottom();
    EXPECT_LE(nListEnd - panel.m_lstResults->geometry().bottom(), 8);
    EXPECT_GT(panel.m_lstResults->height(), 0);
}

// The pager whole inside the panel, under the list, its parts apart.
void ExpectPagerVisible(CLeftForm& panel)
{
    QWidget* const vecPager[] = {panel.m_btnPrev, panel.m_edtPage, panel.m_stcPageTotal, panel.m_btnNext};
    for (QWidget* pControl : vecPager) {
        SCOPED_TRACE(pControl->objectName().toStdString());
        EXPECT_TRUE(pControl->isVisible());
        EXPECT_TRUE(panel.rect().contains(pControl->geometry()));
        EXPECT_GT(pControl->y(), panel.m_lstResults->geometry().bottom());
    }
    for (std::size_t i = 0; i + 1 < std::size(vecPager); ++i)
        EXPECT_LT(vecPager[i]->geometry().right(), vecPager[i + 1]->x());
}

} // namespace

TEST(Layout, TheSearchTabShowsEveryControlWholeAndApart)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    panel.m_wndTab->setCurrentIndex(1);
    QApplication::processEvents();
    ExpectSearchTabReadable(panel);
    struct Row {
        QWidget* pControl;
        const char* pszText;
    } rows[] = {
        {panel.m_stcKeyword, "キーワードを入力して下さい。"},
        {panel.m_btnSearch, "検索"},
        {panel.m_chkVariants, "簡繁・中日等の異体字の関連"},
        {panel.m_grpMode, "検索方法："},
        {panel.m_radAnd, "and"},
        {panel.m_radOr, "or"},
        {panel.m_grpScope, "検索対象："},
        {panel.m_radScope[0], "全文"},
        {panel.m_radScope[1], "正文"},
        {panel.m_radScope[2], "注釈"},
        {panel.m_grpRange, "検索範囲："},
        {panel.m_stcRange, "全書"},
        {panel.m_stcSummary, "検索集計："},
    };
    for (const Row& row : rows) {
        QString strText;
        if (auto* pLabel = qobject_cast<QLabel*>(row.pControl))
            strText = pLabel->text();
        else if (auto* pButton = qobject_cast<QAbstractButton*>(row.pControl))
            strText = pButton->text();
        else if (auto* pGroup = qobject_cast<QGroupBox*>(row.pControl))
            strText = pGroup->title();
        EXPECT_EQ(strText, QString::fromUtf8(row.pszText));
    }
    // No result pages: no pager; the contents tree is on the other tab.
    for (QWidget* pControl : {static_cast<QWidget*>(panel.m_wndTree), static_cast<QWidget*>(panel.m_btnPrev),
                              static_cast<QWidget*>(panel.m_btnNext), static_cast<QWidget*>(panel.m_edtPage),
                              static_cast<QWidget*>(panel.m_stcPageTotal)})
        EXPECT_FALSE(pControl->isVisible()) << pControl->objectName().toStdString();
    // The range is written in red; the keyword field plainly legible, black on white.
    EXPECT_EQ(panel.m_stcRange->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(panel.m_wndKeyword->font().pixelSize(), 14);
    EXPECT_TRUE(panel.m_wndKeyword->styleSheet().contains(QStringLiteral("color: #000000")));
    EXPECT_TRUE(panel.m_wndKeyword->styleSheet().contains(QStringLiteral("background: #FFFFFF")));
}

TEST(Layout, ThePagerStaysInSightAtEverySizeAndTheContentsTabHidesAndKeepsEverything)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鶴"));
    QApplication::processEvents();
    ExpectSearchTabReadable(panel);
    ExpectPagerVisible(panel);
    EXPECT_EQ(panel.m_btnPrev->ToolText(), QStringLiteral("Previous Page"));
    EXPECT_EQ(panel.m_btnNext->ToolText(), QStringLiteral("Next Page"));

    // The contents tab: only the tree, filling the tab, even with result pages.
    panel.m_wndTab->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(panel.m_wndTree->isVisible());
    EXPECT_TRUE(panel.rect().contains(panel.m_wndTree->geometry()));
    EXPECT_GT(panel.m_wndTree->height(), panel.height() * 3 / 4);
    for (QWidget* pControl : {static_cast<QWidget*>(panel.m_lstResults), static_cast<QWidget*>(panel.m_btnPrev),
                              static_cast<QWidget*>(panel.m_edtPage), static_cast<QWidget*>(panel.m_wndKeyword),
                              static_cast<QWidget*>(panel.m_stcSummary), static_cast<QWidget*>(panel.m_chkVariants)})
        EXPECT_FALSE(pControl->isVisible()) << pControl->objectName().toStdString();
    // Back on the search tab, as it was.
    panel.m_wndTab->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(panel.m_lstResults->GetItemCount(), 100);
    EXPECT_EQ(panel.m_wndKeyword->text(), QStringLiteral("鶴"));
    ExpectPagerVisible(panel);

    // A narrower panel after a drag of the splitter bar, and a small
    // window: laid out again, the pager still in sight.
    fx.Frame().m_wndSplitter.setSizes({200, 1000});
    QApplication::processEvents();
    EXPECT_EQ(panel.width(), 200);
    ExpectSearchTabReadable(panel);
    ExpectPagerVisible(panel);
    fx.Frame().resize(640, 480);
    QApplication::processEvents();
    SCOPED_TRACE(testing::Message() << "panel " << panel.width() << "x" << panel.height());
    ExpectPagerVisible(panel);
}

TEST(Layout, TheSearchPlacesTheListAndThePagingBarWhereTheLayoutPassDoes)
{
    // Right after a search, before any repaint, the list and the paging bar
    // already stand where every later layout pass puts them: the list does
    // not jump when the panel is next painted.
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    QWidget* const vecArea[] = {panel.m_lstResults, panel.m_btnPrev, panel.m_btnNext, panel.m_edtPage,
                                panel.m_stcPageTotal};
    // With list pages (the bar shown) and without (the list to the bottom).
    for (const char* pszQuery : {"鶴", "明月", "雁"}) {
        SCOPED_TRACE(pszQuery);
        fx.Search(QString::fromUtf8(pszQuery));
        panel.LayoutControls();
        std::vector<QRect> vecExpected;
        std::vector<bool> vecVisible;
        for (QWidget* pControl : vecArea) {
            vecExpected.push_back(pControl->geometry());
            vecVisible.push_back(pControl->isVisible());
            pControl->setGeometry(0, 0, 1, 1);
        }
        panel.LayoutPagingBar();
        for (std::size_t i = 0; i < std::size(vecArea); ++i) {
            EXPECT_EQ(vecArea[i]->isVisible(), vecVisible[i]) << vecArea[i]->objectName().toStdString();
            if (vecVisible[i]) {
                EXPECT_EQ(vecArea[i]->geometry(), vecExpected[i]) << vecArea[i]->objectName().toStdString();
            }
        }
        EXPECT_EQ(panel.m_lstResults->geometry().top(), 250);
        EXPECT_EQ(panel.m_btnPrev->isVisible(), panel.m_session.Pager().m_nResultPages > 0);
    }
}

TEST(Layout, LayingOutOnRepaintDoesNotItselfCauseRepaints)
{
    // The layout runs on every repaint; if it moved or restacked anything
    // each time, the panel would repaint for ever.
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鶴"));
    QTest::qWait(200);
    struct PaintCounter : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::Paint)
                ++n;
            return false;
        }
    } counter;
    panel.installEventFilter(&counter);
    panel.update();
    QTest::qWait(300);
    panel.removeEventFilter(&counter);
    EXPECT_LE(counter.n, 2);
}
