// The reader over a library of small members: each member a top node under
// 全書, rows of every member naming theirs, counts on the member nodes, a
// row's page marked, the 用例 lines; the tools that read one data set shut
// and saying why; a member missing refused with its name.

#include "panel_test_util.h"

#include "panel/concordancemodel.h"
#include "panel/concordancetab.h"
#include "panel/treehitcounts.h"
#include "support/libraryshelf.h"

#include <gtest/gtest.h>

#include <QTabWidget>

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

    // Statistics and similar passages read one data set: shut, and saying so.
    for (const QString& strCaption : {QStringLiteral("統計"), QStringLiteral("類似")}) {
        int nTab = -1;
        for (int i = 0; i < panel.m_wndTab->count(); ++i)
            if (panel.m_wndTab->tabText(i) == strCaption)
                nTab = i;
        ASSERT_GE(nTab, 0);
        EXPECT_FALSE(panel.m_wndTab->isTabEnabled(nTab));
        EXPECT_EQ(panel.m_wndTab->tabToolTip(nTab).toStdString(), CLeftForm::kOneDataSetMessage);
    }
    panel.SearchSimilar(QStringLiteral("天地之間"));
    EXPECT_EQ(RecordedMessages(), QStringList{QString::fromUtf8(CLeftForm::kOneDataSetMessage.data())});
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
