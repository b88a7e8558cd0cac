// The panel's own layout: every control at its place for the panel's size,
// the paging bar only while there are result pages, and the contents tab
// hiding the search controls without losing them.

#include "panel_test_util.h"

#include "widgets/tooltipresourcebutton.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace paneltest;

namespace {

QWidget* Control(CLeftForm& panel, int nId)
{
    return panel.findChild<QWidget*>(QString::number(nId));
}

}  // namespace

TEST(Layout, SearchTabPlacesEveryControlByThePanelsSize)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    panel.m_wndTab->setCurrentIndex(1);
    QApplication::processEvents();
    const int W = panel.width();
    const int H = panel.height();
    ASSERT_EQ(W, 260);
    struct Row {
        int nId;
        QRect rc;
        const char* pszText;  // caption, or null
    } rows[] = {
        {CLeftForm::IDC_TAB, QRect(0, 0, W - 1, H - 1), nullptr},
        {CLeftForm::IDC_KEYWORD_LABEL, QRect(5, 28, W - 10, 15), "キーワードを入力して下さい。"},
        {CLeftForm::IDC_KEYWORD, QRect(5, 45, W - 60, 27), nullptr},
        {CLeftForm::IDC_SEARCH, QRect(W - 50, 45, 45, 25), "検索"},
        {CLeftForm::IDC_LINE, QRect(4, 75, W - 8, 1), nullptr},
        {CLeftForm::IDC_VARIANTS, QRect(5, 80, W - 15, 15), "簡繁・中日等の異体字の関連"},
        {CLeftForm::IDC_MODE_GROUP, QRect(5, 100, W - 10, 40), "検索方法："},
        {CLeftForm::IDC_AND, QRect(10, 115, 50, 20), "and"},
        {CLeftForm::IDC_OR, QRect(W - 70, 115, 50, 20), "or"},
        {CLeftForm::IDC_SCOPE_GROUP, QRect(5, 145, W - 10, 40), "検索対象："},
        {CLeftForm::IDC_WHOLE_TEXT, QRect(10, 160, 60, 20), "全文"},
        {CLeftForm::IDC_MAIN_TEXT, QRect(97, 160, 60, 20), "正文"},
        {CLeftForm::IDC_ANNOTATIONS, QRect(189, 160, 60, 20), "注釈"},
        {CLeftForm::IDC_RANGE_GROUP, QRect(5, 190, W - 10, 40), "検索範囲："},
        {CLeftForm::IDC_RANGE, QRect(10, 205, W - 30, 20), "經部"},
        {CLeftForm::IDC_SUMMARY, QRect(5, 235, W - 15, 15), "検索集計："},
        // No result pages: no paging bar, the list to 4 pixels above the bottom.
        {CLeftForm::IDC_RESULT_LIST, QRect(5, 250, W - 10, H - 254), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nId);
        QWidget* pControl = Control(panel, row.nId);
        ASSERT_NE(pControl, nullptr);
        EXPECT_TRUE(pControl->isVisible());
        EXPECT_EQ(pControl->geometry(), row.rc);
        if (!row.pszText)
            continue;
        QString strText;
        if (auto* pLabel = qobject_cast<QLabel*>(pControl))
            strText = pLabel->text();
        else if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
            strText = pButton->text();
        else if (auto* pGroup = qobject_cast<QGroupBox*>(pControl))
            strText = pGroup->title();
        EXPECT_EQ(strText, QString::fromUtf8(row.pszText));
    }
    for (int nId : {int(CLeftForm::IDC_CONTENTS), int(CLeftForm::IDC_HIDDEN_EDIT),
                    int(CLeftForm::IDC_PREV_RESULT_PAGE), int(CLeftForm::IDC_NEXT_RESULT_PAGE),
                    int(CLeftForm::IDC_RESULT_PAGE), int(CLeftForm::IDC_RESULT_PAGE_TOTAL)})
        EXPECT_FALSE(Control(panel, nId)->isVisible()) << nId;
    // The range is written in red; the keyword field plainly legible, black on white.
    EXPECT_EQ(panel.m_stcRange->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(panel.m_wndKeyword->font().pixelSize(), 14);
    EXPECT_TRUE(panel.m_wndKeyword->styleSheet().contains(QStringLiteral("color: #000000")));
    EXPECT_TRUE(panel.m_wndKeyword->styleSheet().contains(QStringLiteral("background: #FFFFFF")));
}

TEST(Layout, PagingBarWithResultPagesAndTheContentsTabHidesAndKeepsEverything)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鶴"));
    QApplication::processEvents();
    const int W = panel.width();
    const int H = panel.height();
    const int bw = panel.m_btnPrev->width();
    const int bh = panel.m_btnPrev->height();
    ASSERT_EQ(QSize(bw, bh), QSize(32, 32));
    const int E = bh + 2;
    const int Y = H - E - 3;
    const int X = (W - 139) / 2 + 37;
    EXPECT_EQ(panel.m_btnPrev->geometry(), QRect(5, Y, bw, 32));
    EXPECT_EQ(panel.m_btnNext->geometry(), QRect(W - bw - 5, Y, bw, 32));
    EXPECT_EQ(panel.m_edtPage->geometry(), QRect(X, Y + 6, 35, 20));
    EXPECT_EQ(panel.m_stcPageTotal->geometry(), QRect(X + 37, Y + 8, 30, 24));
    EXPECT_EQ(panel.m_lstResults->geometry(), QRect(5, 250, W - 10, H - 254 - E));
    EXPECT_EQ(panel.m_btnPrev->ToolText(), QStringLiteral("Previous Page"));
    EXPECT_EQ(panel.m_btnNext->ToolText(), QStringLiteral("Next Page"));

    // The contents tab: only the tree, even with result pages.
    panel.m_wndTab->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(panel.m_wndTree->isVisible());
    EXPECT_EQ(panel.m_wndTree->geometry(), QRect(5, 26, W - 10, H - 30));
    for (QWidget* pControl : {static_cast<QWidget*>(panel.m_lstResults), static_cast<QWidget*>(panel.m_btnPrev),
                              static_cast<QWidget*>(panel.m_edtPage), static_cast<QWidget*>(panel.m_wndKeyword),
                              static_cast<QWidget*>(panel.m_stcSummary), static_cast<QWidget*>(panel.m_chkVariants)})
        EXPECT_FALSE(pControl->isVisible()) << pControl->objectName().toStdString();
    // Back on the search tab, as it was.
    panel.m_wndTab->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(panel.m_btnPrev->isVisible());
    EXPECT_EQ(panel.m_lstResults->GetItemCount(), 100);
    EXPECT_EQ(panel.m_wndKeyword->text(), QStringLiteral("鶴"));
    EXPECT_EQ(panel.m_lstResults->geometry(), QRect(5, 250, W - 10, H - 254 - E));

    // A narrower panel after a drag of the splitter bar: laid out again.
    fx.Frame().m_wndSplitter.setSizes({200, 1000});
    QApplication::processEvents();
    EXPECT_EQ(panel.width(), 200);
    EXPECT_EQ(panel.m_btnSearch->geometry(), QRect(200 - 50, 45, 45, 25));
    EXPECT_EQ(panel.m_btnNext->geometry().left(), 200 - bw - 5);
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
            if (vecVisible[i])
                EXPECT_EQ(vecArea[i]->geometry(), vecExpected[i]) << vecArea[i]->objectName().toStdString();
        }
        EXPECT_EQ(panel.m_lstResults->geometry().top(), 250);
        EXPECT_EQ(panel.m_btnPrev->isVisible(), panel.m_session.m_pager.m_nResultPages > 0);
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
