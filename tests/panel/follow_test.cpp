// The result list and the keys follow what the reader is looking at, each
// as a sequence of user actions: Enter in the keyword field, a row opened
// becoming the page read, a click on the selected row, F3 after a new
// search, sorting the whole result, the list page label and columns, the
// toolbar's page box, the panel's toggle on the toolbar, and the whole work
// as a range.

#include "panel_test_util.h"

#include "session/searchquery.h"
#include "shell/scrolltoolbar.h"
#include "widgets/resource.h"
#include "widgets/sortlistctrl.h"
#include "widgets/tooltipresourcebutton.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <set>

using namespace paneltest;

namespace {

// Clicks list row nRow with the mouse, as the reader does.
void ClickRow(PanelFrame& fx, int nRow)
{
    CSortListCtrl& list = *fx.Panel().m_lstResults;
    const QRect rc = list.visualItemRect(list.topLevelItem(nRow));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    QApplication::processEvents();
}

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

} // namespace

TEST(Follow, AnOpenedRowIsThePageReadByTheStepsTheSliderAndThePageBox)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kZhouyiVol1); // the volume last chosen in the contents
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鶴"));
    fx.OpenRow(14); // 史記 卷一 page 15
    ASSERT_EQ(fx.ListedDocs().at(14), quintptr(7 + 14));
    EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndSlider.maximum(), 250);
    EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndSlider.GetPos(), 15);
    EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndPageEdit.GetWindowText(), QStringLiteral("%1/15").arg(kDocCount));
    // ▶: page 16 of the same volume, not a page of 周易.
    fx.Frame().OnCommand(ID_NEXT_PAGE);
    EXPECT_EQ(panel.m_session.Browse().m_nCurItem, kShijiVol1);
    EXPECT_EQ(panel.m_session.Browse().m_nCurPage, 16);
    // Shown with the marks of the search standing, F3 ready for its hit.
    const QString strShown = QString::fromStdString(panel.m_session.Hits().m_strShownResult);
    EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(strShown, QStringLiteral("0000")));
    EXPECT_TRUE(ReadFile(strShown).contains("<a name=\"0000\""));
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 1);
    EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndSlider.GetPos(), 16);
    // The volume step continues from there too.
    fx.Frame().OnCommand(ID_NEXT_VOLUME);
    EXPECT_EQ(panel.m_session.Browse().m_nCurItem, kShijiVol2);
}

TEST(Follow, AClickOnTheSelectedRowOpensItAgain)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.Search(QStringLiteral("明月"));
    ClickRow(fx, 0);
    EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(panel.m_strResultPage1, QStringLiteral("0000")));
    fx.Frame().OnCommand(ID_NEXT_PAGE); // browse away, to a page without 明月
    EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(panel.m_strResultPage2, QStringLiteral("0000")));
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 0);
    ClickRow(fx, 0); // already selected
    EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(panel.m_strResultPage1, QStringLiteral("0000")));
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 3);
    ClickRow(fx, 1); // another row: opened once
    EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(panel.m_strResultPage2, QStringLiteral("0000")));
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 1);
    EXPECT_TRUE(panel.m_session.Hits().m_bUseResultPage1) << "the other row's click opened one page, not two";
}

TEST(Follow, HeaderClicksSortTheWholeResultInCorpusOrderAndReverse)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    panel.SelectWholeWork();
    fx.Search(QStringLiteral("鶴")); // 周易 page 4 and all 250 pages of 史記 卷一
    ASSERT_EQ(panel.m_session.Rows().size(), 251u);
    QHeaderView& header = *panel.m_lstResults->header();
    const auto clickHeader = [&](int nCol) {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header.sectionViewportPosition(nCol) + 5, header.height() / 2));
        QApplication::processEvents();
    };
    panel.m_btnNext->click(); // list page 2 on show
    clickHeader(1); // 書名: 周易 before 史記, as in the contents
    EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, 1);
    EXPECT_EQ(panel.m_lstResults->GetItemText(0, 1), QStringLiteral("周易"));
    EXPECT_EQ(panel.m_lstResults->GetItemCount(), 100);
    clickHeader(1); // reversed: 周易 is the last row of the last list page
    EXPECT_EQ(panel.m_lstResults->GetItemText(0, 1), QStringLiteral("史記"));
    panel.m_btnNext->click();
    panel.m_btnNext->click();
    EXPECT_EQ(panel.m_lstResults->GetItemText(panel.m_lstResults->GetItemCount() - 1, 1), QStringLiteral("周易"));
    clickHeader(3); // 頁 over the whole result
    EXPECT_EQ(panel.m_lstResults->GetItemText(0, 3), QStringLiteral("1"));
    clickHeader(3);
    EXPECT_EQ(panel.m_lstResults->GetItemText(0, 3), QStringLiteral("250"));
    EXPECT_EQ(header.sortIndicatorSection(), 3);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(fx.View().GetLocationURL(), QStringLiteral("about:blank")) << "sorting opens no row";
}

TEST(Follow, ThePagerLabelShowsAnyNumberInFullAndTheColumnsWidenWithThePanel)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    panel.SelectWholeWork();
    fx.Search(QStringLiteral("鶴"));
    // A label as long as 1 070 list pages would need.
    panel.m_stcPageTotal->setText(QStringLiteral("/1070"));
    panel.LayoutControls();
    const QLabel& label = *panel.m_stcPageTotal;
    EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance(QStringLiteral("/1070")));
    EXPECT_LE(label.geometry().right(), panel.m_btnNext->geometry().left());
    const int nBefore = panel.m_lstResults->columnWidth(1);
    const QSize size = panel.size();
    panel.resize(size.width() + 300, size.height());
    panel.LayoutControls();
    EXPECT_GT(panel.m_lstResults->columnWidth(1), nBefore);
    int nSum = 0;
    for (int i = 0; i < 4; ++i)
        nSum += panel.m_lstResults->columnWidth(i);
    EXPECT_LE(nSum, panel.m_lstResults->viewport()->width());
    panel.resize(size); // the splitter keeps the panel's width in the profile
    panel.LayoutControls();
}

TEST(Follow, TheToolbarPageBoxGoesToATypedPageOfTheVolumeRead)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShijiVol1);
    CXEdit& box = fx.Frame().m_wndToolBar.m_wndPageEdit;
    EXPECT_FALSE(box.isReadOnly());
    struct Step {
        const char* pszTyped;
        int nPageAfter;
    } steps[] = {{"120", 120}, {"259/7", 7}, {"251", 7}, {"abc", 7}, {"250", 250}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszTyped);
        box.setFocus();
        box.setText(QString::fromUtf8(step.pszTyped));
        QTest::keyClick(&box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(panel.m_session.Browse().m_nCurPage, step.nPageAfter);
        EXPECT_EQ(box.GetWindowText(), QStringLiteral("%1/%2").arg(kDocCount).arg(step.nPageAfter));
        EXPECT_EQ(ReadFile(panel.m_strBrowsePage), StoredPage(7 + std::size_t(step.nPageAfter) - 1));
        EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndSlider.GetPos(), step.nPageAfter);
    }
    EXPECT_TRUE(RecordedMessages().isEmpty());
}

TEST(Follow, ThePanelsToggleIsOnTheToolbarToo)
{
    PanelFrame fx;
    auto* pButton = fx.Frame().m_wndToolBar.findChild<QToolButton*>(QStringLiteral("FullViewButton"));
    ASSERT_NE(pButton, nullptr);
    EXPECT_TRUE(pButton->isVisible());
    EXPECT_TRUE(fx.Panel().isVisible());
    pButton->click();
    QApplication::processEvents();
    EXPECT_FALSE(fx.Panel().isVisible());
    EXPECT_TRUE(pButton->isVisible()) << "found where the other buttons are while the panel is hidden";
    pButton->click();
    QApplication::processEvents();
    EXPECT_TRUE(fx.Panel().isVisible());
}

TEST(Follow, TheWholeWorkIsARangeAboveTheCategories)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    panel.m_wndTree->setCurrentItem(panel.m_wndTree->topLevelItem(0));
    QApplication::processEvents();
    EXPECT_EQ(panel.m_session.Range(), CSearchQuery::kWholeWork);
    EXPECT_EQ(panel.m_stcRange->text(), QStringLiteral("全書"));
    EXPECT_EQ(fx.View().GetLocationURL(), QStringLiteral("about:blank")) << "no page to show for the whole work";
    fx.Search(QStringLiteral("雁"));
    EXPECT_EQ(fx.ListedDocs(), (std::vector<quintptr>{257, 258}));
    fx.Search(QStringLiteral("明月 鶴"), 1);
    std::set<std::string> categories;
    for (int i = 0; i < panel.m_lstResults->GetItemCount(); ++i)
        categories.insert(Utf8(panel.m_lstResults->GetItemText(i, 0)));
    EXPECT_EQ(categories, (std::set<std::string>{"經部", "史部"}));
    EXPECT_TRUE(RecordedMessages().isEmpty());
}
