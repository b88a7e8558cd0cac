// The 類似 tab reached from the page: the view's menu searches the
// selection as a similar passage, a place opened shows its page with the
// place marked, and a keyword search brings the search's marks back.

#include "panel_test_util.h"

#include "panel/similartab.h"
#include "render/hitmarker.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

using namespace paneltest;

namespace {

// The page file the view shows now.
QByteArray ShownPage(PanelFrame& fx)
{
    return ReadFile(QUrl(fx.View().GetLocationURL()).toLocalFile());
}

} // namespace

TEST(SimilarFromThePage, TheViewsEntrySearchesTheSelectionAndThePlaceOpensMarked)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    CBookView& view = fx.View();
    CSimilarTab& tab = *panel.m_pSimilar;
    fx.SelectItem(kZhouyiVol1); // 明月出天山，明月照我，明月。
    QMenu* pMenu = view.ContextMenu();
    ASSERT_NE(pMenu, nullptr);
    QAction* pSimilar = pMenu->actions().value(3);
    ASSERT_NE(pSimilar, nullptr);
    EXPECT_FALSE(pSimilar->isEnabled()) << "nothing is selected";

    // The view's entry hands the selection on; the frame routes it to the
    // panel. (The offscreen platform draws no page, so nothing can be
    // selected in it: the entry is chosen in the real window by
    // tools/shots/similarshots.)
    const QString strSelected = QStringLiteral("明月出天山，\n明月照我");
    QSignalSpy finished(&tab, &CSimilarTab::searchFinished);
    emit view.similarSearchRequested(strSelected);
    EXPECT_EQ(panel.m_wndTab->currentWidget(), &tab);
    EXPECT_EQ(tab.PassageEdit()->toPlainText(), strSelected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 30000));
    ASSERT_FALSE(tab.Rows().empty()) << tab.StatusLabel()->text().toStdString();
    EXPECT_EQ(tab.Rows().front().passage.doc, 0u);
    EXPECT_EQ(tab.Rows().front().passage.score, 100.0);

    // Opened: a result file with the place marked, shown at its anchor.
    emit tab.List()->cellActivated(0, 0);
    QApplication::processEvents();
    const QString strShown = QString::fromStdString(panel.m_session.Hits().m_strShownResult);
    EXPECT_EQ(view.GetLocationURL(), FileUrl(strShown, QStringLiteral("0000")));
    QByteArray page = ShownPage(fx);
    EXPECT_TRUE(page.contains("<span class='similar'")) << page.toStdString();
    EXPECT_FALSE(page.contains(nadr::kMarkOpen.data()));

    // A keyword search: the page read shows the search's marks again.
    fx.Search(QStringLiteral("明月"));
    page = ShownPage(fx);
    EXPECT_EQ(page.count(nadr::kMarkOpen.data()), 3);
    EXPECT_FALSE(page.contains("class='similar"));
}

TEST(SimilarFromThePage, ASelectionTooShortIsNotSearchedAndTheTabSaysWhy)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    panel.SearchSimilar(QStringLiteral("明月，出天山。")); // five characters count
    EXPECT_EQ(panel.m_wndTab->currentWidget(), panel.m_pSimilar);
    EXPECT_FALSE(panel.m_pSimilar->IsSearching());
    EXPECT_TRUE(panel.m_pSimilar->StatusLabel()->text().startsWith(QStringLiteral("5 字でした。")))
        << panel.m_pSimilar->StatusLabel()->text().toStdString();
}
