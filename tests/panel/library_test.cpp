// The reader over a library of small members: each member a top node under
// 全書, rows of every member naming theirs, counts on the member nodes, a
// row's page marked, the 用例 lines, the statistics and similar places as
// over one data set of the same texts; a member missing refused with its
// name.

#include "panel_test_util.h"

#include "panel/concordancemodel.h"
#include "panel/concordancetab.h"
#include "panel/similarjob.h"
#include "panel/statsjob.h"
#include "panel/treehitcounts.h"
#include "support/libraryshelf.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>
#include <QUrl>

#include <filesystem>

using namespace paneltest;

TEST(Library, TheTreeShowsEachMemberAndASearchFindsInEveryOne)
{
    nadr::test::LibraryShelf shelf;
    PanelFrame fx(QString::fromStdString(shelf.library()));
    CLeftForm& panel = fx.Panel();
    EXPECT_TRUE(RecordedMessages().isEmpty()) << RecordedMessages().join(u'|').toStdString();
    ASSERT_TRUE(panel.m_session.IsLibrary());

    QTreeWidget& tree = *panel.m_wndTree;
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top << tree.topLevelItem(i)->text(0);
    EXPECT_EQ(top,
              (QStringList{QStringLiteral("全書"), QStringLiteral("經部 易類"), QStringLiteral("經部 書類"),
                           QStringLiteral("史部 正史類 1"), QStringLiteral("史部 正史類 2"), QStringLiteral("子部")}));
    QTreeWidgetItem* pMember = tree.topLevelItem(3);
    ASSERT_EQ(pMember->childCount(), 1);
    EXPECT_EQ(pMember->child(0)->text(0), QStringLiteral("史部"));

    // The whole work: 2 + 2 + 4 + 2 + 2 pages, the member before the category.
    fx.Search(QStringLiteral("天"));
    ASSERT_EQ(panel.m_lstResults->GetItemCount(), 12);
    for (int i = 0; i < 12; ++i) {
        const QString strCategory = panel.m_lstResults->topLevelItem(i)->text(0);
        EXPECT_TRUE(strCategory.contains(QStringLiteral("／"))) << strCategory.toStdString();
    }
    EXPECT_EQ(pMember->text(CTreeHitCounts::kCountColumn), QStringLiteral("4頁 5箇所"));

    // The statistics of the search count what they count over the one data
    // set of the same texts, whose documents are numbered alike.
    CStatsJob stats;
    stats.search = panel.m_session.MakeConcordanceJob({});
    for (CStatsJob::Kind kind : {CStatsJob::Kind::Collocates, CStatsJob::Kind::Frequency, CStatsJob::Kind::Plot}) {
        stats.kind = kind;
        stats.search.strDataFolder = shelf.library();
        const CStatsJob::Result merged = stats.Run({});
        stats.search.strDataFolder = shelf.data();
        const CStatsJob::Result alone = stats.Run({});
        ASSERT_TRUE(merged.status.ok()) << merged.status.message();
        EXPECT_FALSE(merged.cells.empty() && merged.plot.marks.empty());
        EXPECT_EQ(merged.cells, alone.cells);
        EXPECT_EQ(merged.strSummary, alone.strSummary);
        EXPECT_EQ(merged.plot.chars, alone.plot.chars);
        ASSERT_EQ(merged.plot.marks.size(), alone.plot.marks.size());
        for (std::size_t k = 0; k < merged.plot.marks.size(); ++k)
            EXPECT_EQ(merged.plot.marks[k].size(), alone.plot.marks[k].size());
    }
    // Similar places likewise, each labelled in its member.
    CSimilarJob similar;
    similar.vecPassage = {U'天', U'地', U'玄', U'黃', U'宇', U'宙'};
    similar.dMinScore = 30;
    similar.strDataFolder = shelf.library();
    const CSimilarJob::Result places = similar.Run(nullptr, nullptr);
    similar.strDataFolder = shelf.data();
    const CSimilarJob::Result placesAlone = similar.Run(nullptr, nullptr);
    ASSERT_TRUE(places.status.ok()) << places.status.message();
    ASSERT_FALSE(places.rows.empty());
    ASSERT_EQ(places.rows.size(), placesAlone.rows.size());
    for (std::size_t i = 0; i < places.rows.size(); ++i) {
        EXPECT_EQ(places.rows[i].passage.doc, placesAlone.rows[i].passage.doc);
        EXPECT_EQ(places.rows[i].passage.score, placesAlone.rows[i].passage.score);
        EXPECT_EQ(places.rows[i].category,
                  panel.m_session.Data().MemberName(places.rows[i].passage.doc) + u"／" + placesAlone.rows[i].category);
        EXPECT_EQ(places.rows[i].page, placesAlone.rows[i].page);
    }
    EXPECT_EQ(places.rows.front().category, u"經部 易類／經部");

    // A row of a later member opens its page marked.
    for (int i = 0; i < 12; ++i)
        if (panel.m_lstResults->topLevelItem(i)->text(0).startsWith(QStringLiteral("子部"))) {
            fx.OpenRow(i);
            break;
        }
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 1);
    EXPECT_TRUE(panel.m_session.Data().MemberName(std::uint32_t(panel.m_session.Hits().m_nShownDoc)) == u"子部");

    // The member as range.
    fx.SelectItem(pMember->data(0, Qt::UserRole).toInt());
    EXPECT_EQ(panel.m_session.Rows().size(), 4u);

    // 用例 over the member.
    panel.m_wndTab->setCurrentWidget(panel.m_pConcordance);
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.m_pConcordance->IsBuilding(); }, 20000));
    QApplication::processEvents();
    EXPECT_EQ(panel.m_pConcordance->Model()->rowCount(), 5);
    // Sorted again from the places kept, as over a data set.
    panel.m_pConcordance->SortBox()->setCurrentIndex(2);
    EXPECT_FALSE(panel.m_pConcordance->IsBuilding());
    EXPECT_EQ(panel.m_pConcordance->Model()->rowCount(), 5);

    // The statistics and similar passages are open, as over a data set, and
    // a similar place opens its page marked in its member.
    for (int i = 0; i < panel.m_wndTab->count(); ++i)
        EXPECT_TRUE(panel.m_wndTab->isTabEnabled(i)) << panel.m_wndTab->tabText(i).toStdString();
    panel.OpenSimilarPlace(places.rows.front().passage);
    EXPECT_TRUE(RecordedMessages().isEmpty()) << RecordedMessages().join(u'|').toStdString();
    EXPECT_TRUE(ReadFile(QUrl(fx.View().GetLocationURL()).toLocalFile()).contains("<span class='similar'"));
}

TEST(Library, AMissingMemberIsRefusedWithItsName)
{
    nadr::test::LibraryShelf shelf;
    std::filesystem::remove_all(shelf.library() + "/02");
    PanelFrame fx(QString::fromStdString(shelf.library()));
    ASSERT_FALSE(RecordedMessages().isEmpty());
    EXPECT_TRUE(RecordedMessages().front().startsWith(
        QStringLiteral("データを開けませんでした。\nmember 經部 書類 (folder 02): ")))
        << RecordedMessages().join(u'|').toStdString();
}
