// Opening result rows into the page view: the two result files in turn,
// the anchors, the view's location, stepping from hit to hit with F3 and
// Alt+F3, and the view's own menu and commands.

#include "render/resultpage.h"
#include "panel_test_util.h"
#include "panel/pagehitslist.h"

#include "widgets/resource.h"
#include "widgets/sortlistctrl.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QWebEnginePage>

#include <QTemporaryDir>

#include <QPrinterInfo>

#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QTimer>

using namespace paneltest;

namespace {

int CountAnchors(const QByteArray& page)
{
    int n = 0;
    while (page.contains(QStringLiteral("<a name=\"%1\"></a>").arg(n, 4, 10, QLatin1Char('0')).toLatin1()))
        ++n;
    return n;
}

} // namespace

TEST(ResultView, OpeningRowsWritesTheTwoFilesInTurnAndShowsTheFirstAnchor)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.Search(QStringLiteral("明月"));
    ASSERT_EQ(fx.ListedDocs(), (std::vector<quintptr>{0, 4}));
    struct Step {
        int nRow;
        int nAnchors;
        bool bFirstFile;
    } steps[] = {{0, 3, true}, {1, 1, false}, {0, 3, true}, {0, 3, false}}; // the same row twice too
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nRow);
        fx.OpenRow(step.nRow);
        const QString strFile = step.bFirstFile ? panel.m_strResultPage1 : panel.m_strResultPage2;
        const QByteArray page = ReadFile(strFile);
        EXPECT_EQ(CountAnchors(page), step.nAnchors);
        EXPECT_EQ(panel.m_session.Hits().m_nHitCount, step.nAnchors);
        EXPECT_EQ(panel.m_session.Hits().m_nCurHit, 0);
        EXPECT_EQ(QString::fromStdString(panel.m_session.Hits().m_strShownResult), strFile);
        EXPECT_EQ(panel.m_session.Hits().m_bUseResultPage1, !step.bFirstFile);
        EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(strFile, QStringLiteral("0000")));
        // The page is the highlighted result page of that document.
        std::vector<char> expected;
        nadr::OpenResultPage(panel.m_session.Index(), nadr::ParseQuery(u"明月"), true, nadr::Scope::kWhole,
                             static_cast<std::uint32_t>(fx.ListedDocs()[std::size_t(step.nRow)]), expected);
        EXPECT_EQ(page, QByteArray(expected.data(), qsizetype(expected.size())));
    }
    // The web view gets there (it loads on its own).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fx.View().url().toString() == FileUrl(panel.m_strResultPage2, QStringLiteral("0000")); }, 20000));
    // The row's page is the page read now (周易 卷一 page 1); the contents
    // tree and the range stay as they were.
    EXPECT_EQ(panel.m_session.Browse().m_nCurItem, kZhouyiVol1);
    EXPECT_EQ(panel.m_session.Browse().m_nCurPage, 1);
    EXPECT_EQ(panel.m_session.Range(), CSearchQuery::kWholeWork);
}

TEST(ResultView, SortingTheListKeepsEachRowWithItsPage)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.Search(QStringLiteral("明月 春風"), 1);
    ASSERT_EQ(fx.ListedDocs(), (std::vector<quintptr>{0, 5, 1, 4}));
    fx.OpenRow(3); // doc 4
    EXPECT_EQ(CountAnchors(ReadFile(panel.m_strResultPage1)), 1);
    const int nHitsBefore = panel.m_session.Hits().m_nHitCount;
    panel.m_lstResults->OnColumnClick(CSortListCtrl::kPageColumn);
    panel.m_lstResults->OnColumnClick(CSortListCtrl::kPageColumn); // reversed
    EXPECT_EQ(fx.ListedDocs(), (std::vector<quintptr>{4, 1, 0, 5}));
    // Sorting is no new selection: nothing was opened again.
    EXPECT_TRUE(panel.m_session.Hits().m_bUseResultPage1 == false && panel.m_session.Hits().m_nHitCount == nHitsBefore);
    fx.OpenRow(2); // doc 0 now
    EXPECT_EQ(CountAnchors(ReadFile(panel.m_strResultPage2)), 3);
}

TEST(ResultView, F3AndAltF3StepThroughTheAnchorsAndOnAcrossTheRowsOfTheResult)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    EXPECT_FALSE(fx.Enabled(ID_PREV_RESULT));
    EXPECT_FALSE(fx.Enabled(ID_NEXT_RESULT));
    fx.Search(QStringLiteral("明月"));
    ASSERT_EQ(fx.ListedDocs(), (std::vector<quintptr>{0, 4}));
    fx.OpenRow(0); // three anchors
    QString strStatus;
    QObject::connect(&panel, &CLeftForm::statusMessage, [&](const QString& strText) { strStatus = strText; });
    struct Step {
        QKeySequence key; // empty: the state after opening
        std::int64_t nDoc; // the page on screen
        int nHit;
        const char* pszWhere; // the status bar's position text
        const char* pszStatus; // what the status bar says of the step
    } steps[] = {
        {QKeySequence(), 0, 0, "1/3 · 1/2", ""},
        {QKeySequence(Qt::Key_F3), 0, 1, "2/3 · 1/2", ""},
        {QKeySequence(Qt::Key_F3), 0, 2, "3/3 · 1/2", ""},
        {QKeySequence(Qt::Key_F3), 4, 0, "1/1 · 2/2", ""}, // the next row at its first hit
        {QKeySequence(Qt::Key_F3), 4, 0, "1/1 · 2/2", "検索結果の最後の箇所です。"},
        {QKeySequence(Qt::ALT | Qt::Key_F3), 0, 2, "3/3 · 1/2", ""}, // the previous row at its last hit
        {QKeySequence(Qt::ALT | Qt::Key_F3), 0, 1, "2/3 · 1/2", ""},
        {QKeySequence(Qt::ALT | Qt::Key_F3), 0, 0, "1/3 · 1/2", ""},
        {QKeySequence(Qt::ALT | Qt::Key_F3), 0, 0, "1/3 · 1/2", "検索結果の最初の箇所です。"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszWhere);
        strStatus.clear();
        if (!step.key.isEmpty())
            QTest::keySequence(&fx.Frame(), step.key);
        QApplication::processEvents();
        EXPECT_EQ(panel.m_session.Hits().m_nShownDoc, step.nDoc);
        EXPECT_EQ(panel.m_session.Hits().m_nCurHit, step.nHit);
        EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(QString::fromStdString(panel.m_session.Hits().m_strShownResult),
                                                      QStringLiteral("%1").arg(step.nHit, 4, 10, QLatin1Char('0'))));
        EXPECT_EQ(panel.ReadingPositionText(), QString::fromUtf8(step.pszWhere));
        EXPECT_EQ(fx.Frame().m_pReadingPosition->text(), QString::fromUtf8(step.pszWhere));
        EXPECT_EQ(strStatus, QString::fromUtf8(step.pszStatus));
        // The list's selection follows the row on screen.
        QTreeWidgetItem* pCurrent = panel.m_lstResults->currentItem();
        ASSERT_NE(pCurrent, nullptr);
        EXPECT_EQ(panel.m_lstResults->GetItemData(panel.m_lstResults->indexOfTopLevelItem(pCurrent)),
                  quintptr(step.nDoc));
        EXPECT_TRUE(fx.Enabled(ID_PREV_RESULT) && fx.Enabled(ID_NEXT_RESULT));
    }

    const QString strFile = QString::fromStdString(panel.m_session.Hits().m_strShownResult);
    // F3 and Alt+F3 belong to the page on screen: a browsed page shows the
    // marks of the search standing, and 尚書 卷一 page 1 has no 明月, so F3
    // does not bring the result page back.
    fx.SelectItem(kShangshuVol1);
    const QString strBrowsed = fx.View().GetLocationURL();
    EXPECT_EQ(strBrowsed,
              FileUrl(QString::fromStdString(panel.m_session.Hits().m_strShownResult), QStringLiteral("0000")));
    EXPECT_NE(strBrowsed, FileUrl(strFile, QStringLiteral("0000")));
    EXPECT_FALSE(fx.Enabled(ID_NEXT_RESULT));
    EXPECT_EQ(fx.Frame().m_pReadingPosition->text(), QString());
    QTest::keySequence(&fx.Frame(), QKeySequence(Qt::Key_F3));
    QApplication::processEvents();
    EXPECT_EQ(fx.View().GetLocationURL(), strBrowsed);

    // After a new search F3 reopens no page of the previous one.
    fx.OpenRow(0);
    fx.Search(QStringLiteral("春風"));
    EXPECT_EQ(panel.m_session.Hits().m_nCurHit, 0);
    EXPECT_FALSE(fx.Enabled(ID_NEXT_RESULT));
    EXPECT_FALSE(fx.Enabled(ID_PREV_RESULT));
    const QString strBefore = fx.View().GetLocationURL();
    QTest::keySequence(&fx.Frame(), QKeySequence(Qt::Key_F3));
    QApplication::processEvents();
    EXPECT_EQ(fx.View().GetLocationURL(), strBefore);
}

TEST(ResultView, PageCommandsAndTheMenuOfTheViewNeedAShownPage)
{
    PanelFrame fx;
    CBookView& view = fx.View();
    EXPECT_EQ(view.GetLocationURL(), QStringLiteral("about:blank"));
    EXPECT_FALSE(view.IsPageShown());
    EXPECT_EQ(view.ContextMenu(), nullptr);
    for (int nId : {ID_EDIT_COPY, ID_SELECT_ALL, ID_PRINT, ID_PRINT_SETUP})
        EXPECT_FALSE(fx.Enabled(nId)) << nId;

    fx.SelectItem(kZhouyiVol1);
    EXPECT_TRUE(view.IsPageShown());
    for (int nId : {ID_EDIT_COPY, ID_SELECT_ALL, ID_PRINT, ID_PRINT_SETUP})
        EXPECT_TRUE(fx.Enabled(nId)) << nId;
    QMenu* pMenu = view.ContextMenu();
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->actions().size(), 4);
    EXPECT_EQ(pMenu->actions()[0]->property("commandId").toInt(), CBookView::ID_CONTEXT_COPY);
    EXPECT_EQ(pMenu->actions()[1]->property("commandId").toInt(), CBookView::ID_CONTEXT_SELECT_ALL);
    EXPECT_EQ(pMenu->actions()[1]->text(), QStringLiteral("すべて選択。"));
    EXPECT_EQ(pMenu->actions()[2]->property("commandId").toInt(), CBookView::ID_CONTEXT_COPY_CITED);
    EXPECT_EQ(pMenu->actions()[3]->property("commandId").toInt(), CBookView::ID_CONTEXT_SIMILAR);
    EXPECT_EQ(pMenu->actions()[3]->text(), QStringLiteral("類似箇所を検索"));
}

TEST(ResultView, ARightPressOverThePageShowsOnlyTheViewsMenu)
{
    PanelFrame fx;
    CBookView& view = fx.View();
    fx.SelectItem(kZhouyiVol1);
    // The browser's render widget appears once the page loads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.focusProxy() != nullptr; }, 20000));
    QWidget* pRender = view.focusProxy();
    QTest::mousePress(pRender, Qt::RightButton, {}, QPoint(50, 50));
    QMenu* pShown = view.ShownContextMenu();
    ASSERT_NE(pShown, nullptr);
    EXPECT_TRUE(pShown->isVisible());
    EXPECT_EQ(pShown->actions().size(), 4);
    pShown->close();
    QTest::mouseRelease(pRender, Qt::RightButton, {}, QPoint(50, 50));
}

TEST(ResultView, PrintSetupShowsPageSetupWhicheverPaneIsActive)
{
    PanelFrame fx;
    fx.SelectItem(kZhouyiVol1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fx.View().url().toString() == FileUrl(fx.Panel().m_strBrowsePage); }, 20000));
    // Without a printer the platform's page setup refuses to run: the
    // reader's own sets the page for PDF files.
    const char* pszPageSetup = QPrinterInfo::availablePrinters().isEmpty() ? "CPageSetupDlg" : "QPageSetupDialog";
    struct Row {
        QWidget* pActive;
        const char* pszDialog;
    } rows[] = {{fx.Frame().m_pBookView, pszPageSetup}, {fx.Frame().m_pLeftForm, pszPageSetup}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszDialog);
        fx.Frame().m_wndSplitter.SetActivePane(row.pActive);
        QString strSeen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* pModal = QApplication::activeModalWidget()) {
                strSeen = QString::fromLatin1(pModal->metaObject()->className());
                static_cast<QDialog*>(pModal)->reject();
            }
        });
        poll.start(50);
        fx.Frame().OnCommand(ID_PRINT_SETUP);
        poll.stop();
        EXPECT_EQ(strSeen, QString::fromLatin1(row.pszDialog));
    }
}

TEST(ResultView, WithoutAPrinterThePageGoesToAPdfFile)
{
    PanelFrame fx;
    fx.SelectItem(kZhouyiVol1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fx.View().url().toString() == FileUrl(fx.Panel().m_strBrowsePage); }, 20000));
    QTemporaryDir folder;
    const QString strPdf = folder.filePath(QStringLiteral("page.pdf"));
    bool bDone = false, bOk = false;
    QObject::connect(fx.View().page(), &QWebEnginePage::pdfPrintingFinished, [&](const QString&, bool bSuccess) {
        bDone = true;
        bOk = bSuccess;
    });
    fx.View().PrintToPdf(strPdf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bDone; }, 20000));
    EXPECT_TRUE(bOk);
    EXPECT_TRUE(ReadFile(strPdf).startsWith("%PDF"));
}

TEST(ResultView, TheFindAllListFollowsThePageAndItsRowsChooseTheHit)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    QDockWidget* pDock = fx.Frame().m_pHitsDock;
    CPageHitsList* pList = fx.Frame().m_pHitsList;
    EXPECT_FALSE(pDock->isVisible()) << "hidden until the 表示 menu shows it";
    fx.Search(QStringLiteral("明月"));
    fx.OpenRow(0);
    pDock->toggleViewAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pDock->isVisible(); }, 5000));
    ASSERT_EQ(pList->rowCount(), 3);
    struct Row {
        const char* pszNumber;
        const char* pszLeft;
        const char* pszHit;
        const char* pszRight;
    } rows[] = {
        // Ten indexed characters each side ("，" takes one, "。" none).
        {"1", "", "明月", "出天山，明月照我，明"},
        {"2", "明月出天山，", "明月", "照我，明月。"},
        {"3", "月出天山，明月照我，", "明月", "。"},
    };
    for (int nRow = 0; nRow < 3; ++nRow) {
        SCOPED_TRACE(nRow);
        EXPECT_EQ(pList->item(nRow, CPageHitsList::kNumber)->text(), QString::fromUtf8(rows[nRow].pszNumber));
        EXPECT_EQ(pList->item(nRow, CPageHitsList::kLeft)->text(), QString::fromUtf8(rows[nRow].pszLeft));
        EXPECT_EQ(pList->item(nRow, CPageHitsList::kHit)->text(), QString::fromUtf8(rows[nRow].pszHit));
        EXPECT_EQ(pList->item(nRow, CPageHitsList::kRight)->text(), QString::fromUtf8(rows[nRow].pszRight));
    }
    EXPECT_EQ(pList->currentRow(), 0);

    // A row clicked is the current hit, shown; F3 goes on from it and the
    // list's selection follows.
    pList->setCurrentCell(2, CPageHitsList::kHit);
    EXPECT_EQ(panel.m_session.Hits().m_nCurHit, 2);
    EXPECT_EQ(fx.View().GetLocationURL(),
              FileUrl(QString::fromStdString(panel.m_session.Hits().m_strShownResult), QStringLiteral("0002")));
    QTest::keySequence(&fx.Frame(), QKeySequence(Qt::ALT | Qt::Key_F3));
    QApplication::processEvents();
    EXPECT_EQ(pList->currentRow(), 1);

    // The next row's page: the list shows its one hit.
    QTest::keySequence(&fx.Frame(), QKeySequence(Qt::Key_F3));
    QTest::keySequence(&fx.Frame(), QKeySequence(Qt::Key_F3));
    QApplication::processEvents();
    ASSERT_EQ(panel.m_session.Hits().m_nShownDoc, 4);
    ASSERT_EQ(pList->rowCount(), 1);
    EXPECT_EQ(pList->item(0, CPageHitsList::kLeft)->text(), QStringLiteral("海上生"));
    // A browsed page without hits empties it.
    fx.SelectItem(kShangshuVol1);
    EXPECT_EQ(pList->rowCount(), 0);
}
