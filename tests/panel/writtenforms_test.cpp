// The written forms under the summary: counted away from the GUI thread
// after a search with variants, a check box per form, unticking one
// searching again without it (summary, list, page, tree counts, 用例) and
// ticking it bringing it back; hidden without variants or a second form.

#include "panel_test_util.h"

#include "panel/concordancemodel.h"
#include "panel/concordancetab.h"
#include "panel/treehitcounts.h"
#include "panel/writtenformsbox.h"
#include "session/searchquery.h"
#include "widgets/tooltipresourcebutton.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

using namespace paneltest;

namespace {

// 国 and 國 are variants. Slots: 1 經部 (docs 0-2), 4 史部 (doc 3).
// Doc 0 holds 國家 twice and 国家 once, doc 1 国家, doc 2 國家; 大事 is
// found in one form only.
constexpr int kFormsJingBu = 1;

const std::string& FormsDataFolder()
{
    static nadr::test::CorpusFixture corpus;
    static const std::string strFolder = [] {
        corpus.SetVariants("56FD,570B\n");
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 1, "國家大事，国家小事，國家。");
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 2, "国家");
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 3, "國家");
        corpus.AddPage("02_史部", "01_史記", "01_卷一", 1, "国家国家");
        const std::string strError = corpus.Build();
        if (!strError.empty())
            qFatal("cannot build the test data set: %s", strError.c_str());
        return corpus.data();
    }();
    return strFolder;
}

struct FormsFrame : PanelFrame {
    // The range is 經部, where both forms stand.
    FormsFrame() : PanelFrame(QString::fromStdString(FormsDataFolder())) { SelectItem(kFormsJingBu); }

    // Searches and waits for the forms to be counted.
    void SearchForms(const QString& strQuery)
    {
        Search(strQuery);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Panel().IsCountingWrittenForms(); }, 20000));
        QApplication::processEvents();
    }
    CWrittenFormsBox& Box() { return *Panel().m_pForms; }
    QStringList Captions()
    {
        QStringList v;
        for (const CWrittenFormsBox::FormBox& box : Box().Boxes())
            v << box.pBox->text() + (box.pBox->isChecked() ? "" : " (unticked)");
        return v;
    }
    QCheckBox* BoxOf(const QString& strForm)
    {
        for (const CWrittenFormsBox::FormBox& box : Box().Boxes())
            if (box.strForm == strForm)
                return box.pBox;
        return nullptr;
    }
    QString Summary() { return Panel().m_stcSummary->text(); }
    QString TreeCount(int nSlot)
    {
        return Panel().m_vecTreeItems.at(std::size_t(nSlot))->text(CTreeHitCounts::kCountColumn);
    }
    std::size_t ConcordanceLines()
    {
        Panel().m_wndTab->setCurrentIndex(2);
        QApplication::processEvents();
        CConcordanceTab& tab = *Panel().m_pConcordance;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tab.IsBuilding(); }, 20000));
        QApplication::processEvents();
        const std::size_t n = tab.Model()->Rows().size();
        Panel().m_wndTab->setCurrentIndex(1);
        QApplication::processEvents();
        return n;
    }
};

QString Summary(std::size_t nRows, std::uint64_t nHits)
{
    return QString::fromStdString(CSearchQuery::Summary(nRows, nHits));
}

} // namespace

TEST(WrittenForms, ChoosingARangeKeepsTheFormsTickedAsTheyAreAndTheRowsFollowIt)
{
    FormsFrame fx;
    fx.SearchForms(QStringLiteral("國家"));
    fx.BoxOf(QStringLiteral("國家"))->click(); // 国家 only
    QApplication::processEvents();
    ASSERT_EQ(fx.ListedDocs(), (std::vector<quintptr>{0, 1}));
    // 全書, then the counted 史部: the rows follow each range at once, and
    // 國家 stays unticked.
    struct Step {
        int nSlot; // CSearchQuery::kWholeWork: the tree's first item
        const char* pszRange;
        std::vector<quintptr> vecDocs;
    } steps[] = {
        {CSearchQuery::kWholeWork, "全書", {0, 3, 1}}, // page 1 of either category first
        {4, "史部", {3}},
        {kFormsJingBu, "經部", {0, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszRange);
        if (step.nSlot == CSearchQuery::kWholeWork)
            fx.Panel().SelectWholeWork();
        else
            fx.SelectItem(step.nSlot);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fx.Panel().IsCountingWrittenForms(); }, 20000));
        QApplication::processEvents();
        EXPECT_EQ(fx.Panel().m_stcRange->text(), QString::fromUtf8(step.pszRange));
        EXPECT_EQ(fx.ListedDocs(), step.vecDocs);
        EXPECT_FALSE(fx.BoxOf(QStringLiteral("國家")) && fx.BoxOf(QStringLiteral("國家"))->isChecked());
        EXPECT_TRUE(fx.Panel().m_session.ExcludedForms().count({0, u"國家"}));
    }
}

TEST(WrittenForms, UntickingAFormSearchesAgainWithoutIt)
{
    FormsFrame fx;
    fx.SearchForms(QStringLiteral("國家"));
    EXPECT_EQ(fx.Captions(), QStringList({QStringLiteral("國家 3"), QStringLiteral("国家 2")}));
    ASSERT_TRUE(fx.Box().isVisible());
    // The list moves down below the forms, the summary stays where it was.
    EXPECT_EQ(fx.Box().y(), 250);
    EXPECT_GT(fx.Panel().m_lstResults->y(), fx.Box().geometry().bottom());
    EXPECT_LT(fx.Panel().m_lstResults->geometry().bottom(), fx.Panel().m_btnPrev->y());

    struct Row {
        const char* pszClicked;
        QStringList vecCaptions;
        std::vector<quintptr> vecDocs;
        QString strSummary;
        int nAnchorsOfFirstRow;
        QString strTreeCount; // 經部
        std::size_t nLines; // of the 用例 tab
    } rows[] = {
        {"国家", {"國家 3", "国家 2 (unticked)"}, {0, 2}, Summary(2, 3), 2, "2頁 3箇所", 3},
        {"國家", {"國家 3 (unticked)", "国家 2 (unticked)"}, {}, Summary(0, 0), 0, "", 0},
        {"国家", {"國家 3 (unticked)", "国家 2"}, {0, 1}, Summary(2, 2), 1, "2頁 2箇所", 2},
        {"國家", {"國家 3", "国家 2"}, {0, 1, 2}, Summary(3, 5), 3, "3頁 5箇所", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszClicked);
        fx.BoxOf(QString::fromUtf8(row.pszClicked))->click();
        QApplication::processEvents();
        EXPECT_EQ(fx.Captions(), row.vecCaptions);
        EXPECT_EQ(fx.ListedDocs(), row.vecDocs);
        EXPECT_EQ(fx.Summary(), row.strSummary);
        EXPECT_EQ(fx.TreeCount(kFormsJingBu), row.strTreeCount);
        if (!row.vecDocs.empty()) {
            fx.OpenRow(0);
            EXPECT_EQ(fx.Panel().m_session.Hits().m_nHitCount, row.nAnchorsOfFirstRow);
        }
        EXPECT_EQ(fx.ConcordanceLines(), row.nLines);
        EXPECT_TRUE(fx.Box().isVisible()) << "the forms stay to be ticked again";
    }
}

TEST(WrittenForms, TheListKeepsItsPlaceWhenTheFormsCome)
{
    FormsFrame fx;
    fx.Search(QStringLiteral("國家"));
    const int nListTop = fx.Panel().m_lstResults->y();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.Panel().IsCountingWrittenForms(); }, 20000));
    QApplication::processEvents();
    ASSERT_EQ(fx.Box().Boxes().size(), 2u);
    EXPECT_EQ(fx.Panel().m_lstResults->y(), nListTop);
}

TEST(WrittenForms, ANewSearchTicksEveryFormAgain)
{
    FormsFrame fx;
    fx.SearchForms(QStringLiteral("國家"));
    fx.BoxOf(QStringLiteral("国家"))->click();
    QApplication::processEvents();
    fx.SearchForms(QStringLiteral("國家"));
    EXPECT_EQ(fx.Captions(), QStringList({QStringLiteral("國家 3"), QStringLiteral("国家 2")}));
    EXPECT_EQ(fx.Summary(), Summary(3, 5));
}

TEST(WrittenForms, HiddenWithoutVariantsOrASecondForm)
{
    FormsFrame fx;
    struct Row {
        const char* pszQuery;
        bool bVariants;
    } rows[] = {
        {"國家", false}, // variants off: nothing is counted
        {"大事", true}, // one form only
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszQuery);
        fx.SearchForms(QStringLiteral("國家"));
        ASSERT_TRUE(fx.Box().isVisible());
        fx.Panel().m_chkVariants->setChecked(row.bVariants);
        fx.SearchForms(QString::fromUtf8(row.pszQuery));
        EXPECT_FALSE(fx.Box().isVisible());
        EXPECT_EQ(fx.Panel().m_lstResults->y(), 250);
        fx.Panel().m_chkVariants->setChecked(true);
    }
    // On the contents tab the forms go with the rest of the search tab.
    fx.SearchForms(QStringLiteral("國家"));
    fx.Panel().m_wndTab->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_FALSE(fx.Box().isVisible());
    fx.Panel().m_wndTab->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(fx.Box().isVisible());
}
