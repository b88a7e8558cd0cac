// The search command end to end: the panel's keyword field and options,
// the summary, the result list in pages of 100 rows with its pager, the
// Enter key, the scope radios and the refusals with their messages.

#include "panel_test_util.h"

#include "panel/htmlctrl.h"
#include "session/searchquery.h"
#include "widgets/sortlistctrl.h"
#include "widgets/tooltipresourcebutton.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace paneltest;

namespace {

QString Summary(std::size_t nRows, std::uint64_t nHits)
{
    return QString::fromStdString(CSearchQuery::Summary(nRows, nHits));
}

} // namespace

TEST(Search, RowsAndSummaryForQueriesModesAndRanges)
{
    PanelFrame fx;
    struct Row {
        int nRange;
        const char* pszQuery;
        int nMode;
        std::vector<quintptr> vecDocs; // listed on list page 1, in order
        std::uint64_t nHits;
    } rows[] = {
        // The range starts on the whole work, the tree's first item.
        {0, "明月", 0, {0, 4}, 4},
        {kJingBu, "鶴", 0, {3}, 1},
        {kShiBu, "雁", 0, {257, 258}, 2},
        {kJingBu, "明月 春風", 0, {}, 0},
        {kJingBu, "明月 春風", 1, {0, 5, 1, 4}, 6}, // sorted by page: 1, 1, 2, 5
        {kJingBu, "明月\u3000春風", 1, {0, 5, 1, 4}, 6}, // a full-width space separates alike
        {kZhouyi, "明月 春風", 1, {0, 1, 4}, 5}, // a book as range
        {kShangshuVol1, "春風", 0, {5}, 1}, // a volume as range
        {kJingBu, "白日依山", 0, {2}, 1},
        {kJingBu, "明?出", 0, {0}, 1},
        {kJingBu, "白*盡", 0, {2}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszQuery);
        if (row.nRange)
            fx.SelectItem(row.nRange);
        fx.Search(QString::fromUtf8(row.pszQuery), row.nMode);
        EXPECT_EQ(fx.ListedDocs(), row.vecDocs);
        EXPECT_EQ(fx.Panel().m_stcSummary->text(), Summary(row.vecDocs.size(), row.nHits));
        EXPECT_EQ(fx.Panel().m_session.Pager().m_nResultPages, row.vecDocs.empty() ? 0 : 1);
        EXPECT_EQ(fx.Panel().m_session.Pager().m_nCurResultPage, row.vecDocs.empty() ? 0 : 1);
        EXPECT_TRUE(RecordedMessages().isEmpty()) << RecordedMessages().join(QLatin1Char('\n')).toStdString();
    }
    // The columns and the labels of a row.
    fx.SelectItem(kJingBu);
    fx.Search(QStringLiteral("鶴"));
    CSortListCtrl& list = *fx.Panel().m_lstResults;
    ASSERT_EQ(list.columnCount(), 4);
    const QStringList vecHeaders = {QStringLiteral("類別"), QStringLiteral("書名"), QStringLiteral("巻"),
                                    QStringLiteral("頁")};
    const int vecWidths[] = {45, 80, 60, 60};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.headerItem()->text(i), vecHeaders[i]);
        EXPECT_EQ(list.columnWidth(i), vecWidths[i]);
    }
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("經部"));
    EXPECT_EQ(list.GetItemText(0, 1), QStringLiteral("周易"));
    EXPECT_EQ(list.GetItemText(0, 2), QStringLiteral("卷二"));
    EXPECT_EQ(list.GetItemText(0, 3), QStringLiteral("4"));
    // The query is kept as typed, full-width spaces made ordinary ones; the
    // search does not rewrite it.
    fx.Search(QStringLiteral("明月\u3000春風"), 1);
    EXPECT_EQ(fx.Panel().m_session.Keywords(), u"明月 春風");
}

TEST(Search, ListPagesOfAHundredRowsWithThePager)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    struct Row {
        const char* pszQuery;
        std::size_t nRows;
        int nPages;
    } rows[] = {{"鳩", 100, 1}, {"鷺", 101, 2}, {"鶴", 250, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszQuery);
        fx.Search(QString::fromUtf8(row.pszQuery));
        EXPECT_EQ(panel.m_session.Rows().size(), row.nRows);
        EXPECT_EQ(panel.m_stcSummary->text(), Summary(row.nRows, row.nRows));
        EXPECT_EQ(panel.m_session.Pager().m_nResultPages, row.nPages);
        EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, 1);
        // List page 1: the first 100 rows, pages 1 to 100 of 史記 卷一 (docs 7 on).
        ASSERT_EQ(panel.m_lstResults->GetItemCount(), 100);
        EXPECT_EQ(panel.m_lstResults->GetItemData(0), 7u);
        EXPECT_EQ(panel.m_lstResults->GetItemData(99), 106u);
        EXPECT_TRUE(panel.m_btnPrev->isVisible());
        EXPECT_FALSE(panel.m_btnPrev->isEnabled());
        EXPECT_EQ(panel.m_btnNext->isEnabled(), row.nPages > 1);
        EXPECT_EQ(panel.m_edtPage->text(), QStringLiteral("1"));
        EXPECT_EQ(panel.m_edtPage->isReadOnly(), row.nPages == 1);
        EXPECT_EQ(panel.m_stcPageTotal->text(), QStringLiteral("/%1").arg(row.nPages));
        EXPECT_TRUE(panel.m_edtPage->isVisible());
        EXPECT_TRUE(panel.m_stcPageTotal->isVisible());

        // ">" to the last list page, then "<" back.
        for (int nPage = 2; nPage <= row.nPages; ++nPage)
            panel.m_btnNext->click();
        const std::size_t nLastRows = row.nRows - std::size_t(row.nPages - 1) * 100;
        EXPECT_EQ(std::size_t(panel.m_lstResults->GetItemCount()), nLastRows);
        EXPECT_EQ(panel.m_lstResults->GetItemData(0), quintptr(7 + (row.nPages - 1) * 100));
        EXPECT_FALSE(panel.m_btnNext->isEnabled());
        EXPECT_EQ(panel.m_btnPrev->isEnabled(), row.nPages > 1);
        EXPECT_EQ(panel.m_edtPage->text(), QString::number(row.nPages));
        panel.m_btnNext->click(); // disabled: nothing
        EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, row.nPages);
        if (row.nPages > 1) {
            panel.OnNextResultPage(); // also when it arrives regardless
            EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, row.nPages);
            panel.m_btnPrev->click();
            EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, row.nPages - 1);
            EXPECT_TRUE(panel.m_btnNext->isEnabled());
        }
    }
}

TEST(Search, PageBoxCommitGoesToATypedListPageOrRestoresTheCurrentOne)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鶴"));
    struct Row {
        const char* pszTyped;
        int nPageAfter;
        const char* pszBoxAfter;
    } rows[] = {{"3", 3, "3"}, {"0", 3, "3"}, {"4", 3, "3"}, {"", 3, "3"}, {"2", 2, "2"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszTyped);
        panel.m_edtPage->setText(QString::fromUtf8(row.pszTyped));
        panel.CommitPageEdit();
        EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, row.nPageAfter);
        EXPECT_EQ(panel.m_edtPage->text(), QString::fromUtf8(row.pszBoxAfter));
        EXPECT_EQ(panel.m_edtPage->selectedText(), panel.m_edtPage->text()) << "the whole number is selected";
        EXPECT_EQ(panel.m_lstResults->GetItemData(0), quintptr(7 + (row.nPageAfter - 1) * 100));
    }
    // Leaving the box commits it too.
    panel.m_edtPage->setFocus();
    QApplication::processEvents();
    panel.m_edtPage->setText(QStringLiteral("1"));
    panel.m_wndKeyword->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, 1);
    EXPECT_EQ(panel.m_lstResults->GetItemData(0), 7u);
}

TEST(Search, EnterInTheKeywordFieldSearchesAndInThePageBoxGoesToTheListPage)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鳩")); // one list page
    ASSERT_EQ(panel.m_session.Pager().m_nResultPages, 1);

    // Enter in the keyword field searches.
    panel.m_wndKeyword->setFocus();
    QApplication::processEvents();
    panel.m_wndKeyword->setText(QStringLiteral("鷺"));
    QTest::keyClick(panel.m_wndKeyword, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(panel.m_session.Rows().size(), 101u);
    EXPECT_EQ(panel.m_stcSummary->text(), Summary(101, 101));
    ASSERT_EQ(panel.m_session.Pager().m_nResultPages, 2);

    // With two list pages on show Enter in the keyword field still searches:
    // a new keyword and Enter replace the list.
    panel.m_wndKeyword->setText(QStringLiteral("鳩"));
    panel.m_edtPage->setText(QStringLiteral("2"));
    QTest::keyClick(panel.m_wndKeyword, Qt::Key_Enter);
    QApplication::processEvents();
    EXPECT_EQ(panel.m_session.Rows().size(), 100u);
    EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, 1);
    EXPECT_EQ(panel.m_lstResults->GetItemCount(), 100);

    // Enter in the page box goes to the typed list page.
    panel.m_wndKeyword->setText(QStringLiteral("鶴"));
    QTest::keyClick(panel.m_wndKeyword, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(panel.m_session.Pager().m_nResultPages, 3);
    panel.m_edtPage->setFocus();
    QApplication::processEvents();
    panel.m_edtPage->setText(QStringLiteral("3"));
    QTest::keyClick(panel.m_edtPage, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, 3);
    EXPECT_EQ(panel.m_lstResults->GetItemCount(), 50);
    EXPECT_EQ(panel.m_session.Rows().size(), 250u);
    EXPECT_TRUE(RecordedMessages().isEmpty());
}

TEST(Search, RefusalsShowTheirMessagesAndARefusedQueryListsNothing)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鶴"));
    ASSERT_EQ(panel.m_session.Rows().size(), 250u);

    // Nothing typed: the message, and the last query stays.
    fx.Search(QString());
    EXPECT_EQ(RecordedMessages(), QStringList{QStringLiteral("何かキーワードを入力して検索をして下さい。")});
    EXPECT_EQ(panel.m_session.Keywords(), u"鶴");
    EXPECT_EQ(panel.m_session.Rows().size(), 250u);

    // No range: the message, no search.
    RecordedMessages().clear();
    panel.m_session.ChooseRange(0);
    fx.Search(QStringLiteral("雁"));
    EXPECT_EQ(RecordedMessages(), QStringList{QStringLiteral("検索範囲をまた指定していません。")});
    EXPECT_EQ(panel.m_session.Rows().size(), 250u);
    EXPECT_EQ(panel.m_lstResults->GetItemCount(), 100);

    // A query the index refuses: a message naming what a keyword may hold,
    // and no rows, not even those of the last search.
    RecordedMessages().clear();
    panel.m_session.ChooseRange(kShiBu);
    fx.Search(QStringLiteral("abc"));
    ASSERT_EQ(RecordedMessages().size(), 1);
    // The command's message, then where the parser stopped.
    EXPECT_TRUE(RecordedMessages().constFirst().startsWith(
        QString::fromUtf8(CSearchQuery::kRefusedMessage.data(), qsizetype(CSearchQuery::kRefusedMessage.size()))));
    EXPECT_TRUE(RecordedMessages().constFirst().contains(QStringLiteral("1 字目")))
        << RecordedMessages().constFirst().toStdString();
    EXPECT_TRUE(panel.m_session.Rows().empty());
    EXPECT_EQ(panel.m_lstResults->GetItemCount(), 0);
    EXPECT_EQ(panel.m_session.Pager().m_nResultPages, 0);
    EXPECT_EQ(panel.m_stcSummary->text(), Summary(0, 0));
    EXPECT_FALSE(panel.m_btnPrev->isVisible());
}

TEST(Search, ScopeRadiosReopenTheIndexAndHighlightTheNextRowWithTheirScope)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.Search(QStringLiteral("秋月")); // in an annotation of 周易 卷一 p2
    EXPECT_EQ(fx.ListedDocs(), std::vector<quintptr>{1});
    struct Row {
        int nButton;
        int nScope;
        std::vector<quintptr> vecDocs;
    } rows[] = {
        {1, 1, {}}, // 正文: the main text only
        {2, 2, {1}}, // 注釈
        {2, 2, {1}}, // clicking the checked one again reopens all the same
        {0, 0, {1}}, // 全文
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nButton);
        // Another scope behind the panel's back, so that the click is seen to set it.
        panel.m_session.ChangeScope((row.nScope + 1) % 3);
        QTest::mouseClick(panel.m_radScope[row.nButton], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(panel.m_radScope[row.nButton]->isChecked());
        EXPECT_EQ(panel.m_session.Scope(), row.nScope);
        EXPECT_TRUE(panel.m_session.Index().IsOpen());
        fx.Search(QStringLiteral("秋月"));
        EXPECT_EQ(fx.ListedDocs(), row.vecDocs);
    }

    // The scope does not touch the rows; the next row opened is marked in
    // the new scope: 春風 lies in the main text, so in the annotations it
    // has no mark.
    fx.Search(QStringLiteral("春風"));
    ASSERT_EQ(fx.ListedDocs(), (std::vector<quintptr>{5, 1}));
    QTest::mouseClick(panel.m_radScope[2], Qt::LeftButton);
    EXPECT_EQ(fx.ListedDocs(), (std::vector<quintptr>{5, 1}));
    fx.OpenRow(1);
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 0);
    QTest::mouseClick(panel.m_radScope[0], Qt::LeftButton);
    fx.OpenRow(1);
    EXPECT_EQ(panel.m_session.Hits().m_nHitCount, 1);
    EXPECT_TRUE(RecordedMessages().isEmpty());
}

TEST(Search, OptionsStartAsAndWholeTextWithVariantsAndAreReadAtEverySearch)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    EXPECT_TRUE(panel.m_radAnd->isChecked());
    EXPECT_FALSE(panel.m_radOr->isChecked());
    EXPECT_TRUE(panel.m_radScope[0]->isChecked());
    EXPECT_TRUE(panel.m_chkVariants->isChecked());
    EXPECT_EQ(panel.m_chkVariants->text(), QStringLiteral("簡繁・中日等の異体字の関連"));
    panel.m_chkVariants->setChecked(false);
    fx.Search(QStringLiteral("明月 春風"), 1);
    EXPECT_EQ(panel.m_session.MatchMode(), 1);
    EXPECT_FALSE(panel.m_session.Variants());
    // Writing back: the options stay as the user left them.
    EXPECT_TRUE(panel.m_radOr->isChecked());
    EXPECT_FALSE(panel.m_chkVariants->isChecked());
    // The unit belongs to "and": set aside while "or" is chosen, read with "and".
    EXPECT_FALSE(panel.m_cmbUnit->isEnabled());
    panel.m_radAnd->setChecked(true);
    EXPECT_TRUE(panel.m_cmbUnit->isEnabled());
    panel.m_cmbUnit->setCurrentIndex(2);
    fx.Search(QStringLiteral("明月 春風"), 0);
    EXPECT_EQ(panel.m_session.Unit(), nadr::MatchUnit::kBook);
    EXPECT_EQ(panel.m_cmbUnit->currentIndex(), 2);
    EXPECT_FALSE(panel.m_wndKeyword->toolTip().isEmpty()) << "the field shows its syntax";
}

TEST(Search, TheListOpensTheRowOnEnterSelectsSeveralRowsAndShowsTheOrderItsRowsAreIn)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    CSortListCtrl& list = *panel.m_lstResults;
    fx.SelectItem(kShiBu);
    fx.Search(QStringLiteral("鶴"));
    // Enter on a row of list page 2 opens that row; it does not search again.
    panel.m_btnNext->click();
    QApplication::processEvents();
    ASSERT_EQ(panel.m_session.Pager().m_nCurResultPage, 2);
    fx.OpenRow(5);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(panel.m_session.Pager().m_nCurResultPage, 2);
    EXPECT_EQ(panel.m_session.Browse().m_nCurPage, 106);

    // Shift and Ctrl pick several rows; Ctrl+C copies them all.
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    list.clearSelection();
    for (int nRow : {0, 1, 2, 4})
        list.topLevelItem(nRow)->setSelected(true);
    QApplication::processEvents();
    EXPECT_EQ(list.selectedItems().size(), 4);
    EXPECT_EQ(panel.SelectedRowsText().count(QLatin1Char('\n')), 4);

    // A search after a sort lists the rows in page order again: no arrow.
    QHeaderView& header = *list.header();
    panel.OnResultColumnClick(3);
    panel.OnResultColumnClick(3);
    EXPECT_TRUE(header.isSortIndicatorShown());
    fx.Search(QStringLiteral("鶴"));
    EXPECT_FALSE(header.isSortIndicatorShown());
    EXPECT_EQ(fx.ListedDocs().front(), quintptr(7));
}

TEST(Search, AQueryOfOnlyWildcardsOrPunctuationIsToldItFindsNothing)
{
    PanelFrame fx;
    for (const char* pszQuery : {"?", "*", "???", "。，！", "＊"}) {
        SCOPED_TRACE(pszQuery);
        RecordedMessages().clear();
        fx.Search(QString::fromUtf8(pszQuery));
        EXPECT_EQ(RecordedMessages(),
                  QStringList{QString::fromUtf8(CSearchQuery::kNoCharacterMessage.data(),
                                                qsizetype(CSearchQuery::kNoCharacterMessage.size()))});
        EXPECT_EQ(fx.Panel().m_lstResults->GetItemCount(), 0);
    }
    // "＊" is a gap as "*" is.
    RecordedMessages().clear();
    fx.Search(QStringLiteral("白＊盡"));
    EXPECT_EQ(fx.ListedDocs(), std::vector<quintptr>{2});
    EXPECT_TRUE(RecordedMessages().isEmpty());
}
