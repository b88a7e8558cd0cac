// The scholar's tools in the panel: the 用例 tab filled on a worker thread
// and opening a line at its hit, the counts in the contents tree and the
// search again over a counted node, the keyword history, the export.

#include "panel_test_util.h"

#include "panel/concordancemodel.h"
#include "panel/concordancetab.h"
#include "panel/exportmenu.h"
#include "panel/searchhistorymenu.h"
#include "panel/treehitcounts.h"
#include "session/searchquery.h"
#include "session/tableexport.h"
#include "widgets/resource.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>

using namespace paneltest;

namespace {

// Shows the 用例 tab and waits for its lines.
CConcordanceModel& ShowConcordance(PanelFrame& fx)
{
    fx.Panel().m_wndTab->setCurrentIndex(2);
    QApplication::processEvents();
    CConcordanceTab& tab = *fx.Panel().m_pConcordance;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tab.IsBuilding(); }, 20000));
    QApplication::processEvents();
    return *tab.Model();
}

std::vector<std::uint32_t> LineDocs(const CConcordanceModel& model)
{
    std::vector<std::uint32_t> v;
    for (std::size_t i = 0; i < model.Rows().size(); ++i)
        v.push_back(model.Row(i).line.doc);
    return v;
}

QString Cell(const CConcordanceModel& model, int nRow, int nCol)
{
    return model.data(model.index(nRow, nCol)).toString();
}

} // namespace

TEST(SearchTools, TabsKeepTheirCaptionsAndTheConcordanceComesThird)
{
    PanelFrame fx;
    QTabWidget& tabs = *fx.Panel().m_wndTab;
    ASSERT_EQ(tabs.count(), 5);
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("目録"));
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("検索"));
    EXPECT_EQ(tabs.tabText(2), QStringLiteral("用例"));
    EXPECT_EQ(tabs.tabText(3), QStringLiteral("統計"));
    EXPECT_EQ(tabs.tabText(4), QStringLiteral("類似"));
    tabs.setCurrentIndex(2);
    QApplication::processEvents();
    // The tree would lie over the tab's list.
    EXPECT_FALSE(fx.Panel().m_wndTree->isVisible());
    EXPECT_TRUE(fx.Panel().m_pConcordance->isVisible());
    for (int nTab : {3, 4}) {
        tabs.setCurrentIndex(nTab);
        QApplication::processEvents();
        EXPECT_FALSE(fx.Panel().m_wndTree->isVisible()) << nTab;
    }
    tabs.setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(fx.Panel().m_wndTree->isVisible());
}

TEST(SearchTools, ConcordanceFollowsTheLastSearchAndItsRange)
{
    PanelFrame fx;
    fx.SelectItem(kJingBu);
    fx.Search(QStringLiteral("明月"));
    CConcordanceModel& model = ShowConcordance(fx);
    // Three hits on 周易 p1 and one on p5; by right context the line with
    // nothing after the hit (海上生明月) comes first.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(Cell(model, 0, CConcordanceModel::kHit), QStringLiteral("明月"));
    EXPECT_EQ(Cell(model, 0, CConcordanceModel::kBook), QStringLiteral("周易"));
    EXPECT_EQ(Cell(model, 0, CConcordanceModel::kVolume), QStringLiteral("卷二"));
    EXPECT_EQ(Cell(model, 0, CConcordanceModel::kPage), QStringLiteral("5"));
    EXPECT_EQ(Cell(model, 0, CConcordanceModel::kLeft), QStringLiteral("海上生"));

    // Sorted again at once from the lines in hand, without building them
    // anew, the places going with their lines; and back.
    fx.Panel().m_pConcordance->SortBox()->setCurrentIndex(2); // by position
    EXPECT_FALSE(fx.Panel().m_pConcordance->IsBuilding());
    EXPECT_EQ(LineDocs(model), (std::vector<std::uint32_t>{0, 0, 0, 4}));
    EXPECT_EQ(Cell(model, 3, CConcordanceModel::kPage), QStringLiteral("5"));
    // What is exported stands as shown: page 5 (document 4) last.
    const std::string strTsv = CTableExport::ConcordanceRows(CTableExport::Format::Tsv, model.Rows(), model.Order());
    const std::string strLast = strTsv.substr(strTsv.rfind('\n', strTsv.size() - 2) + 1);
    EXPECT_NE(strLast.find("\t5\t4\t"), std::string::npos) << strTsv;
    fx.Panel().m_pConcordance->SortBox()->setCurrentIndex(0);
    EXPECT_FALSE(fx.Panel().m_pConcordance->IsBuilding());
    EXPECT_EQ(Cell(model, 0, CConcordanceModel::kLeft), QStringLiteral("海上生"));
    EXPECT_EQ(Cell(model, 0, CConcordanceModel::kPage), QStringLiteral("5"));
    fx.Panel().m_pConcordance->SortBox()->setCurrentIndex(2);
    ShowConcordance(fx);

    // A search while the tab is on show refills it, with the new range.
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("雁"));
    fx.Panel().m_wndTab->setCurrentIndex(2);
    ShowConcordance(fx);
    EXPECT_EQ(LineDocs(model), (std::vector<std::uint32_t>{257, 258}));
    EXPECT_EQ(fx.Panel().m_pConcordance->StatusLabel()->text(), QStringLiteral("2 行"));
}

TEST(SearchTools, ClickingALineOpensItsPageAtThatHit)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kZhouyiVol1);
    fx.Search(QStringLiteral("明月"));
    CConcordanceModel& model = ShowConcordance(fx);
    panel.m_pConcordance->SortBox()->setCurrentIndex(2);
    ShowConcordance(fx);
    ASSERT_EQ(model.rowCount(), 3);
    for (int nRow : {2, 0, 1}) {
        SCOPED_TRACE(nRow);
        emit panel.m_pConcordance->View()->clicked(model.index(nRow, CConcordanceModel::kHit));
        const QString strFile = QString::fromStdString(panel.m_session.Hits().m_strShownResult);
        EXPECT_EQ(fx.View().GetLocationURL(),
                  FileUrl(strFile, QString::fromStdString(CHitState::AnchorFragment(nRow)).mid(1)));
        EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 3);
        EXPECT_EQ(panel.m_session.Hits().m_nCurHit, nRow);
        // The hit steps go on from the line's hit.
        EXPECT_EQ(panel.m_session.CanNextHit(), nRow < 2);
        EXPECT_EQ(panel.m_session.CanPrevHit(), nRow > 0);
    }
}

TEST(SearchTools, TreeCountsPagesAndHitsOfTheWholeWorkAndSearchesAgainOnAClick)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    constexpr int kCol = CTreeHitCounts::kCountColumn;
    auto count = [&](int nSlot) { return panel.m_vecTreeItems.at(std::size_t(nSlot))->text(kCol); };
    EXPECT_EQ(count(kJingBu), QString());

    fx.SelectItem(kJingBu);
    fx.Search(QStringLiteral("鶴"));
    // The range was 經部, the counts cover every category.
    EXPECT_EQ(count(kJingBu), QStringLiteral("1頁 1箇所"));
    EXPECT_EQ(count(kShiBu), QStringLiteral("250頁 250箇所"));
    // Children are counted when their parent opens; those without hits get nothing.
    EXPECT_EQ(count(kShiji), QString());
    panel.m_vecTreeItems[kShiBu]->setExpanded(true);
    panel.m_vecTreeItems[kJingBu]->setExpanded(true);
    EXPECT_EQ(count(kShiji), QStringLiteral("250頁 250箇所"));
    EXPECT_EQ(count(kZhouyi), QStringLiteral("1頁 1箇所"));
    EXPECT_EQ(count(kShangshu), QString());
    // The names stay as they were: the range path is built from them.
    EXPECT_EQ(panel.m_vecTreeItems[kShiji]->text(0), QStringLiteral("史記"));

    // A click on a counted node makes it the range and searches again.
    panel.m_wndTab->setCurrentIndex(0);
    fx.SelectItem(kShiji);
    emit panel.m_wndTree->itemClicked(panel.m_vecTreeItems[kShiji], 0);
    QApplication::processEvents();
    EXPECT_EQ(panel.m_session.Rows().size(), 250u);
    EXPECT_EQ(panel.m_stcRange->text(), QStringLiteral("史部\\史記"));

    // A refused query takes the counts away.
    fx.Search(QStringLiteral("abc"));
    EXPECT_EQ(count(kShiBu), QString());
}

TEST(SearchTools, HistoryRemembersSearchesWithTheirOptionsAndRunsThemAgain)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kJingBu);
    fx.Search(QStringLiteral("明月 春風"), 1);
    fx.SelectItem(kShiBu);
    panel.m_chkVariants->setChecked(false);
    fx.Search(QStringLiteral("雁"));
    fx.Search(QStringLiteral("xyz")); // refused: not remembered

    const std::vector<CSearchHistory::Entry>& entries = panel.m_pHistory->History().Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], (CSearchHistory::Entry{u"雁", kShiBu, 0, false, 0}));
    EXPECT_EQ(entries[1], (CSearchHistory::Entry{u"明月 春風", kJingBu, 0, true, 1}));

    QMenu* pMenu = panel.m_pHistory->BuildMenu();
    ASSERT_GE(pMenu->actions().size(), 2);
    EXPECT_EQ(pMenu->actions()[1]->text(), QStringLiteral("明月 春風　［經部・全文・異体字・or］"));
    pMenu->actions()[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(panel.m_wndKeyword->text(), QStringLiteral("明月 春風"));
    EXPECT_TRUE(panel.m_radOr->isChecked());
    EXPECT_TRUE(panel.m_chkVariants->isChecked());
    EXPECT_EQ(panel.m_session.Range(), kJingBu);
    EXPECT_EQ(fx.ListedDocs(), (std::vector<quintptr>{0, 5, 1, 4}));

    // Kept in the profile: a new panel offers the same list.
    PanelFrame again;
    EXPECT_EQ(again.Panel().m_pHistory->History().Entries().front(),
              (CSearchHistory::Entry{u"明月 春風", kJingBu, 0, true, 1}));
}

TEST(SearchTools, AHistoryEntryOfTheWholeWorkIsNamedAndRunAsSuch)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.Search(QStringLiteral("鶴")); // the whole work, the range at start
    const QString strLong(60, QChar(u'鶴'));
    fx.Search(strLong);
    fx.SelectItem(kShangshuVol1);
    panel.m_radScope[1]->click();
    QApplication::processEvents();

    QMenu* pMenu = panel.m_pHistory->BuildMenu();
    ASSERT_GE(pMenu->actions().size(), 2);
    // A long query is cut in the menu, not in what it runs.
    EXPECT_EQ(pMenu->actions()[0]->text(),
              strLong.left(CSearchHistoryMenu::kMaxShownKeywords) + QStringLiteral("…　［全書・全文・異体字・and］"));
    EXPECT_EQ(pMenu->actions()[1]->text(), QStringLiteral("鶴　［全書・全文・異体字・and］"));
    pMenu->actions()[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(panel.m_session.Range(), CSearchQuery::kWholeWork);
    EXPECT_EQ(panel.m_stcRange->text(), QStringLiteral("全書"));
    EXPECT_EQ(panel.m_session.Scope(), 0);
    EXPECT_TRUE(panel.m_radScope[0]->isChecked());
    EXPECT_EQ(panel.m_session.Rows().size(), 251u);
}

TEST(SearchTools, HistoryEntriesThatDifferInTheUnitOfAndAreToldApartAndRestoreIt)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.Search(QStringLiteral("鶴"));
    panel.m_cmbUnit->setCurrentIndex(1);
    fx.Search(QStringLiteral("鶴"));

    QMenu* pMenu = panel.m_pHistory->BuildMenu();
    ASSERT_GE(pMenu->actions().size(), 2);
    EXPECT_EQ(pMenu->actions()[0]->text(), QStringLiteral("鶴　［全書・全文・異体字・and・同じ巻に］"));
    EXPECT_EQ(pMenu->actions()[1]->text(), QStringLiteral("鶴　［全書・全文・異体字・and］"));
    pMenu->actions()[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(panel.m_cmbUnit->currentIndex(), 0);
    pMenu = panel.m_pHistory->BuildMenu();
    pMenu->actions()[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(panel.m_cmbUnit->currentIndex(), 1);
}

TEST(SearchTools, ExportGoesToTheClipboardOrAFileWithEveryRow)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鶴")); // 250 rows over three list pages
    QMenu menu;
    exportmenu::AddActions(&menu, nullptr, QStringLiteral("検索結果"), [&](CTableExport::Format format) {
        return CTableExport::ResultRows(format, panel.m_session.Rows());
    });
    ASSERT_EQ(menu.actions().size(), 4);
    menu.actions()[0]->trigger();
    const QStringList vecLines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(vecLines.size(), 251);
    EXPECT_EQ(vecLines[1], QStringLiteral("史部\t史記\t卷一\t1\t1\t7"));

    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("用例.csv"));
    const std::string strText = CTableExport::ResultRows(CTableExport::Format::Csv, panel.m_session.Rows());
    EXPECT_TRUE(exportmenu::WriteFile(strPath, strText));
    EXPECT_EQ(ReadFile(strPath).toStdString(), strText);
    EXPECT_FALSE(exportmenu::WriteFile(dir.filePath(QStringLiteral("missing/x.csv")), strText));
}
