// Reading commands as sequences of user actions: back and forward across
// browsing and result pages, go to, copy with citation, the result rows
// copied, bookmarks, zoom and vertical writing with the view's style.

#include "panel_test_util.h"

#include "panel/bookmarkmenu.h"
#include "platform/platform.h"
#include "session/citation.h"
#include "widgets/resource.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <QClipboard>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace paneltest;

namespace {

void Keys(PanelFrame& fx, QKeySequence key)
{
    QTest::keySequence(&fx.Frame(), key);
    QApplication::processEvents();
}

// Runs a script in the page's isolated world and waits for its number.
double Evaluate(CBookView& view, const QString& strScript)
{
    double dValue = -1;
    bool bDone = false;
    view.page()->runJavaScript(strScript, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        dValue = v.toDouble();
        bDone = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!bDone && timer.elapsed() < 20000)
        QTest::qWait(20);
    return dValue;
}

} // namespace

TEST(Reading, BackAndForwardAcrossBrowsingAndResultPages)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    EXPECT_FALSE(fx.Frame().m_pBackAction->isEnabled());
    fx.SelectItem(kZhouyiVol1); // page 1
    fx.Frame().OnCommand(ID_NEXT_PAGE); // page 2
    fx.SelectItem(kJingBu); // the range; still reading page 2
    fx.Search(QStringLiteral("明月"));
    fx.OpenRow(1); // 周易 卷二 page 5, one hit
    ASSERT_EQ(panel.m_session.Browse().m_nCurPage, 5);
    EXPECT_TRUE(fx.Frame().m_pBackAction->isEnabled());
    EXPECT_FALSE(fx.Frame().m_pForwardAction->isEnabled());

    Keys(fx, QKeySequence(Qt::ALT | Qt::Key_Left));
    EXPECT_EQ(panel.m_session.Browse().m_nCurItem, kZhouyiVol1);
    EXPECT_EQ(panel.m_session.Browse().m_nCurPage, 2);
    // Marked with the search standing; 明月 has no hit on this page.
    EXPECT_EQ(fx.View().GetLocationURL(),
              FileUrl(QString::fromStdString(panel.m_session.Hits().m_strShownResult), QStringLiteral("0000")));
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 0);
    EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndSlider.GetPos(), 2);
    Keys(fx, QKeySequence(Qt::ALT | Qt::Key_Left));
    EXPECT_EQ(panel.m_session.Browse().m_nCurPage, 1);
    EXPECT_FALSE(fx.Frame().m_pBackAction->isEnabled());

    // A new search in between: forward still shows the old result page
    // marked with its own query.
    fx.Search(QStringLiteral("鶴"));
    Keys(fx, QKeySequence(Qt::ALT | Qt::Key_Right));
    Keys(fx, QKeySequence(Qt::ALT | Qt::Key_Right));
    EXPECT_EQ(panel.m_session.Browse().m_nCurItem, kZhouyiVol2);
    EXPECT_EQ(panel.m_session.Browse().m_nCurPage, 5);
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 1);
    const QString strShown = QString::fromStdString(panel.m_session.Hits().m_strShownResult);
    EXPECT_TRUE(ReadFile(strShown).contains("<a name=\"0000\">"));
    EXPECT_FALSE(fx.Frame().m_pForwardAction->isEnabled());
}

TEST(Reading, GoToOpensTheNamedPageOrSaysItNamesNone)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    Keys(fx, QKeySequence(Qt::CTRL | Qt::Key_G));
    QLineEdit& field = *fx.Frame().m_pGoToField;
    EXPECT_EQ(QApplication::focusWidget(), &field);
    struct Step {
        const char* pszTyped;
        int nSlot, nPage; // the page read after
        bool bMessage;
    } steps[] = {
        {"《周易》卷一，第2頁", kZhouyiVol1, 2, false},
        {"史記 卷二 2", kShijiVol2, 2, false},
        {"經部《尚書》卷一 p. 1", kShangshuVol1, 1, false},
        {"史記 卷二 3", kShangshuVol1, 1, true}, // no such page: nothing changes
        {"hello", kShangshuVol1, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszTyped);
        RecordedMessages().clear();
        field.setText(QString::fromUtf8(step.pszTyped));
        QTest::keyClick(&field, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(panel.m_session.Browse().m_nCurItem, step.nSlot);
        EXPECT_EQ(panel.m_session.Browse().m_nCurPage, step.nPage);
        EXPECT_EQ(RecordedMessages().size(), step.bMessage ? 1 : 0);
        if (step.bMessage) {
            EXPECT_EQ(RecordedMessages().constFirst().toStdString(), std::string(CCitation::kNotFoundMessage));
        }
        EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(panel.m_strBrowsePage));
    }
}

TEST(Reading, CopyWithCitationAndTheResultRowsAsText)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.Search(QStringLiteral("明月"));
    fx.OpenRow(0);
    QApplication::clipboard()->clear();
    Keys(fx, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("《周易》卷一，第1頁"));
    // With a selection: the text, then the citation.
    // The offscreen platform may give the page no selection; the copy of a
    // selection is then left to the screenshots in a real window, and the
    // rest of the test still runs.
    fx.View().triggerPageAction(QWebEnginePage::SelectAll);
    if (QTest::qWaitFor([&] { return fx.View().selectedText().contains(QStringLiteral("明月出天山")); }, 5000)) {
        Keys(fx, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        const QString strCopied = QApplication::clipboard()->text();
        EXPECT_TRUE(strCopied.contains(QStringLiteral("明月出天山"))) << strCopied.toStdString();
        EXPECT_TRUE(strCopied.endsWith(QStringLiteral("\n《周易》卷一，第1頁"))) << strCopied.toStdString();
    } else {
        std::fprintf(stderr, "no selection on this platform: the copy of a selection was not checked\n");
    }
    // The category first when the settings say so.
    platform::WriteProfileString(QStringLiteral("Settings"), QStringLiteral("CitationForm"), QStringLiteral("1"));
    EXPECT_EQ(panel.CitationOfPageRead(), QStringLiteral("經部《周易》卷一，第1頁"));
    platform::WriteProfileString(QStringLiteral("Settings"), QStringLiteral("CitationForm"), QStringLiteral("0"));

    // Ctrl+C in the result list copies the selected row.
    panel.m_lstResults->setFocus();
    fx.OpenRow(1);
    QTest::keySequence(panel.m_lstResults, QKeySequence::Copy);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("經部\t周易\t卷二\t5\n"));
}

TEST(Reading, BookmarksAreAddedOpenedRenamedDeletedAndKept)
{
    // One bookmark from an earlier data set whose page is gone.
    platform::WriteProfileString(QStringLiteral("Bookmarks"), QStringLiteral("List"),
                                 QStringLiteral("消えた頁\t9\t經部\t周易\t卷一\n"));
    {
        PanelFrame fx;
        CBookmarkMenu& menu = *fx.Frame().m_pBookmarkMenu;
        ASSERT_EQ(menu.Bookmarks().Items().size(), 1u);
        fx.SelectItem(kShijiVol1);
        EXPECT_FALSE(menu.Open(0));
        EXPECT_EQ(RecordedMessages(), QStringList{CBookmarkMenu::GoneMessage()});
        EXPECT_EQ(fx.Panel().m_session.Browse().m_nCurItem, kShijiVol1) << "no other page opened";
        EXPECT_TRUE(menu.Remove(0));

        // Ctrl+D proposes the page's place as the name.
        fx.Frame().OnCommand(ID_NEXT_PAGE);
        QString strProposed;
        menu.SetNamePrompt([&](QWidget*, const QString&, const QString& s) {
            strProposed = s;
            return QStringLiteral("史記の二頁");
        });
        Keys(fx, QKeySequence(Qt::CTRL | Qt::Key_D));
        EXPECT_TRUE(strProposed.endsWith(QStringLiteral("《史記》卷一，第2頁"))) << strProposed.toStdString();
        ASSERT_EQ(menu.Bookmarks().Items().size(), 1u);
        EXPECT_TRUE(menu.Rename(0, QStringLiteral("鴻門")));
        fx.SelectItem(kZhouyiVol1);
        EXPECT_TRUE(menu.Open(0));
        EXPECT_EQ(fx.Panel().m_session.Browse().m_nCurItem, kShijiVol1);
        EXPECT_EQ(fx.Panel().m_session.Browse().m_nCurPage, 2);
        // The menu lists it by name.
        QStringList vecTitles;
        for (QAction* pAction : menu.actions())
            if (pAction->menu())
                vecTitles << pAction->text();
        EXPECT_EQ(vecTitles, QStringList{QStringLiteral("鴻門")});
    }
    // Kept in the profile for the next start.
    PanelFrame fx;
    ASSERT_EQ(fx.Frame().m_pBookmarkMenu->Bookmarks().Items().size(), 1u);
    EXPECT_EQ(fx.Frame().m_pBookmarkMenu->Bookmarks().Items()[0].strName, u"鴻門");
    EXPECT_TRUE(fx.Frame().m_pBookmarkMenu->Remove(0));
}

TEST(Reading, TheTextCellTakesTheRoomOnEvenAndOddPagesAndZoomAndVerticalAreKept)
{
    PanelFrame fx;
    CBookView& view = fx.View();
    fx.Search(QStringLiteral("明月"));
    for (int nRow : {0, 1}) {
        SCOPED_TRACE(nRow);
        fx.OpenRow(nRow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.url().toString() == fx.View().GetLocationURL(); }, 20000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Evaluate(view, QStringLiteral("document.querySelectorAll('td.nadr-text').length")) == 1; },
            20000));
        const double dText = Evaluate(view, QStringLiteral("document.querySelector('td.nadr-text').offsetWidth"));
        const double dMargin = Evaluate(view, QStringLiteral("document.querySelector('td.nadr-margin').offsetWidth"));
        EXPECT_GT(dText, 3 * dMargin);
    }
    // Zoom keys, kept in the profile.
    Keys(fx, QKeySequence(Qt::CTRL | Qt::Key_0));
    Keys(fx, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.1);
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("View"), QStringLiteral("Zoom")), QStringLiteral("1.1"));
    Keys(fx, QKeySequence(Qt::CTRL | Qt::Key_Minus));
    Keys(fx, QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 0.9);
    Keys(fx, QKeySequence(Qt::CTRL | Qt::Key_0));
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0);
    // Vertical writing, hits still stepped with F3.
    QAction* pVertical = fx.Frame().findChild<QAction*>(QStringLiteral("VerticalMode"));
    ASSERT_NE(pVertical, nullptr);
    pVertical->trigger();
    EXPECT_TRUE(view.ReadingStyle().IsVertical());
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("View"), QStringLiteral("Vertical")), QStringLiteral("1"));
    fx.OpenRow(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Evaluate(view,
                            QStringLiteral(
                                "getComputedStyle(document.documentElement).writingMode == 'vertical-rl' ? 1 : 0")) ==
                   1;
        },
        20000));
    Keys(fx, QKeySequence(Qt::Key_F3));
    EXPECT_EQ(fx.Panel().m_session.Hits().m_nCurHit, 1);
    pVertical->trigger();
    EXPECT_FALSE(view.ReadingStyle().IsVertical());
}
