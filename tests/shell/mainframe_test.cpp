// The main frame: menu 128, accelerators, caption, toolbar toggle, panes,
// the splitter-release rule and the companion program at exit.

#include "shell_test_util.h"

#include "widgets/resource.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <tuple>

namespace {

// One expected entry of the menu bar. Rows stand in display order, popup after popup, because the
// test compares them by position.
struct MenuRow {
    const char* pszPopup;
    int nId; // 0: separator
    const char* pszText;
};

// The menu bar exactly as the user sees it, each command with its key
// after a tab (where menus show keys).
// Items with id 0 and a text are the reader's own commands (print
// preview, citations, go to, reading style, back and forward, bookmarks).
const MenuRow kMenu[] = {
    {"ファイル(&F)", 32776, "印刷設定(&S)"},
    {"ファイル(&F)", 32777, "印刷(&P)"},
    {"ファイル(&F)", 0, "印刷プレビュー(&V)"},
    {"ファイル(&F)", 57665, "終了(&X)"},
    {"編集(&E)", 57634, "コピー(&C)\tCtrl+C"},
    {"編集(&E)", 32778, "すべて選択(&Q)"},
    {"編集(&E)", 0, ""},
    {"編集(&E)", 0, "引用付きでコピー(&I)\tCtrl+Shift+C"},
    {"編集(&E)", 0, "移動(&G)...\tCtrl+G"},
    {"編集(&E)", 0, ""},
    {"編集(&E)", 0, "部首から字を探す(&K)...\tCtrl+K"},
    {"編集(&E)", 0, "設定(&O)..."},
    {"表示(&V)", 59392, "ツールバー(&T)"},
    {"表示(&V)", 59393, "状態バー(&S)"},
    {"表示(&V)", 32774, "全表示(&p)"},
    {"表示(&V)", 0, "ヒット一覧(&H)"},
    {"表示(&V)", 0, ""},
    {"表示(&V)", 0, "縦書き(&W)"},
    {"表示(&V)", 0, "拡大(&I)\tCtrl++"},
    {"表示(&V)", 0, "縮小(&O)\tCtrl+-"},
    {"表示(&V)", 0, "標準の大きさ(&0)\tCtrl+0"},
    {"一覧", 32780, "上の頁へ(&P)"},
    {"一覧", 32781, "次の頁へ(&N)"},
    {"一覧", 0, ""},
    {"一覧", 32791, "上の巻へ"},
    {"一覧", 32790, "次の巻へ"},
    {"一覧", 0, ""},
    {"一覧", 32805, "上の検索結果\tAlt+F3"},
    {"一覧", 32806, "次の検索結果\tF3"},
    {"一覧", 0, ""},
    {"一覧", 0, "戻る(&B)\tAlt+←"},
    {"一覧", 0, "進む(&F)\tAlt+→"},
    {"栞(&B)", 0, "この頁に栞を挟む(&A)...\tCtrl+D"},
    {"ヘルプ(&H)", 57664, "バージョン(&A)..."},
    {"ヘルプ(&H)", 32798, "ヘルプ"},
};

// Counts the commands that reach the frame through its actions.
struct CommandSpy {
    // Watches the actions that exist when it is built and carry a commandId; an action added later
    // is not seen. The connections write into this object, so it must live as long as any of those
    // actions can fire.
    std::vector<int> vecIds;
    explicit CommandSpy(CMainFrame& frame)
    {
        // The search goes through all descendants, so actions owned by child widgets are included
        // too.
        for (QAction* pAction : frame.findChildren<QAction*>()) {
            const QVariant id = pAction->property("commandId");
            if (id.isValid())
                QObject::connect(pAction, &QAction::triggered, [this, n = id.toInt()] { vecIds.push_back(n); });
        }
    }
};

} // namespace

TEST(MainFrame, MenuHasEveryTextAndCommandInOrder)
{
    FrameFixture fx;
    QMenuBar* pBar = fx.Frame().menuBar();
    // The popups are flattened into one list of title, id and text, the same shape as kMenu.
    std::vector<std::tuple<std::string, int, std::string>> vecSeen;
    QStringList vecPopups;
    for (QAction* pPopup : pBar->actions()) {
        QMenu* pMenu = pPopup->menu();
        ASSERT_NE(pMenu, nullptr);
        vecPopups << pMenu->title();
        for (QAction* pItem : pMenu->actions()) {
            // The key is shown, not bound: the window's key action is the one.
            EXPECT_TRUE(pItem->shortcut().isEmpty());
            // An action without the property yields an invalid variant, whose toInt() is 0; this
            // is how the reader's own commands get id 0. Only the text tells them from separators.
            vecSeen.emplace_back(pMenu->title().toStdString(),
                                 pItem->isSeparator() ? 0 : pItem->property("commandId").toInt(),
                                 pItem->text().toStdString());
        }
    }
    EXPECT_EQ(vecPopups,
              (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"), QStringLiteral("表示(&V)"),
                           QStringLiteral("一覧"), QStringLiteral("栞(&B)"), QStringLiteral("ヘルプ(&H)")}));
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(vecSeen.size(), std::size(kMenu));
    for (size_t i = 0; i < std::size(kMenu); ++i) {
        SCOPED_TRACE(kMenu[i].pszText);
        EXPECT_EQ(std::get<0>(vecSeen[i]), kMenu[i].pszPopup);
        EXPECT_EQ(std::get<1>(vecSeen[i]), kMenu[i].nId);
        EXPECT_EQ(std::get<2>(vecSeen[i]), kMenu[i].pszText);
    }
}

TEST(MainFrame, CaptionIsTheApplicationTitleOnly)
{
    FrameFixture fx;
    EXPECT_EQ(fx.Frame().windowTitle(), QStringLiteral("book"));
    // A new document title must not reach the caption; pending events are handled first so that a
    // late update would show.
    fx.Frame().GetDocument()->SetTitle(QStringLiteral("something"));
    QApplication::processEvents();
    EXPECT_EQ(fx.Frame().windowTitle(), QStringLiteral("book"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("book"));
}

TEST(MainFrame, StatusBarItemTogglesTheStatusBarWithCheckMark)
{
    FrameFixture fx;
    QStatusBar* pStatusBar = fx.Frame().findChild<QStatusBar*>();
    ASSERT_NE(pStatusBar, nullptr);
    QAction* pItem = fx.Frame().FindAction(ID_VIEW_STATUS_BAR);
    // The bar starts visible, so the first trigger hides it and the second brings it back.
    for (bool bVisible : {false, true}) {
        pItem->trigger();
        QApplication::processEvents();
        EXPECT_EQ(pStatusBar->isVisibleTo(&fx.Frame()), bVisible);
        EXPECT_EQ(pItem->isChecked(), bVisible);
    }
    // Toggling the status bar leaves the other parts alone; a HiddenColumn() of -1 means both
    // panes are showing.
    EXPECT_TRUE(fx.Frame().m_wndToolBar.isVisible());
    EXPECT_EQ(fx.Frame().m_wndSplitter.HiddenColumn(), -1);
}

TEST(MainFrame, ToolBarItemTogglesTheToolBarWithCheckMark)
{
    FrameFixture fx;
    QAction* pItem = fx.Frame().FindAction(ID_VIEW_TOOLBAR);
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(pItem->isCheckable());
    EXPECT_TRUE(pItem->isChecked());
    EXPECT_EQ(fx.Frame().toolBarArea(&fx.Frame().m_wndToolBar), Qt::TopToolBarArea);
    // Two full rounds show that the toggle still works after the bar has been hidden and restored
    // once. The slider and page box must follow the bar each time.
    for (bool bVisibleAfter : {false, true, false, true}) {
        SCOPED_TRACE(bVisibleAfter);
        pItem->trigger();
        QApplication::processEvents();
        EXPECT_EQ(fx.Frame().m_wndToolBar.isVisible(), bVisibleAfter);
        EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndSlider.isVisible(), bVisibleAfter);
        EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndPageEdit.isVisible(), bVisibleAfter);
        EXPECT_EQ(pItem->isChecked(), bVisibleAfter);
    }
}

TEST(MainFrame, PanesAreThePanelAndThePageViewWithThePanel260Wide)
{
    FrameFixture fx;
    CMainFrame& frame = fx.Frame();
    ASSERT_NE(frame.m_pLeftForm, nullptr);
    ASSERT_NE(frame.m_pBookView, nullptr);
    // GetPane() takes row and column, so both panes are in row 0, with the panel in column 0.
    EXPECT_EQ(frame.m_wndSplitter.GetPane(0, 0), frame.m_pLeftForm);
    EXPECT_EQ(frame.m_wndSplitter.GetPane(0, 1), frame.m_pBookView);
    EXPECT_EQ(frame.centralWidget(), &frame.m_wndSplitter);
    EXPECT_EQ(frame.m_pLeftForm->width(), 260);
    EXPECT_GT(frame.m_pBookView->width(), 600);
    EXPECT_EQ(frame.m_wndSplitter.GetActivePane(), frame.m_pLeftForm);

    // The panel keeps its width when the window grows; the page view takes the rest.
    frame.resize(1400, 700);
    QApplication::processEvents();
    EXPECT_EQ(frame.m_pLeftForm->width(), 260);
}

TEST(MainFrame, AcceleratorsReachTheirCommands)
{
    FrameFixture fx;
    // A shown page with hits before and after the current one, so that the
    // copy and hit commands are enabled.
    QTemporaryDir dir;
    const QString strPage = dir.filePath(QStringLiteral("page.html"));
    {
        QFile page(strPage);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body><a name=\"0000\"></a>a<a name=\"0001\"></a>b</body></html>");
    }
    // The page is loaded before the session is told about it, and both use the same path.
    fx.Frame().m_pBookView->Navigate(strPage);
    CReaderSession::PageView shown;
    shown.bShown = true;
    shown.bMarked = true;
    // With three anchors and the hit at index 1, there is one hit on either side, so both the
    // previous and next result commands have somewhere to go.
    shown.nAnchors = 3;
    shown.nHitAnchor = 1;
    fx.Frame().m_pLeftForm->m_session.PageShown(strPage.toStdString(), shown);
    // The session was changed directly, so the enabled states are brought up to date by hand; a
    // disabled action would not fire on its key.
    fx.Frame().UpdateCommandUI();
    CommandSpy spy(fx.Frame());
    struct Row {
        QKeySequence key;
        int nId;
    } rows[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::ALT | Qt::Key_F3), ID_PREV_RESULT},
        {QKeySequence(Qt::Key_F3), ID_NEXT_RESULT},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.toString().toStdString());
        // Each row starts from an empty record, so a leftover id from the previous key cannot
        // satisfy it.
        spy.vecIds.clear();
        QTest::keySequence(&fx.Frame(), row.key);
        QApplication::processEvents();
        // The whole list is compared, so the key must fire its command exactly once. A key bound
        // to two enabled actions would fail as well, since Qt triggers neither when a shortcut is
        // ambiguous.
        EXPECT_EQ(spy.vecIds, std::vector<int>{row.nId});
    }
}

// These keys do fire commands, as the accelerator test shows; here the frame must look the same
// after each one and no dialog may open.
TEST(MainFrame, KeysWithoutBehaviourChangeNothing)
{
    FrameFixture fx;
    CMainFrame& frame = fx.Frame();
    const int nWidth = frame.m_pLeftForm->width();
    const QString strTitle = frame.windowTitle();
    for (QKeySequence key :
         {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::Key_X),
          QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::Key_Z)}) {
        SCOPED_TRACE(key.toString().toStdString());
        QTest::keySequence(&frame, key);
        QApplication::processEvents();
        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(frame.m_pLeftForm->width(), nWidth);
        EXPECT_EQ(frame.m_wndSplitter.HiddenColumn(), -1);
        EXPECT_EQ(frame.windowTitle(), strTitle);
        EXPECT_TRUE(frame.m_wndToolBar.isVisible());
    }
}

TEST(MainFrame, F6MovesTheActivePaneAndCtrlPFollowsIt)
{
    FrameFixture fx;
    CMainFrame& frame = fx.Frame();
    QAction* pPrint = frame.FindAction(ID_FILE_PRINT);
    ASSERT_NE(pPrint, nullptr);
    EXPECT_EQ(pPrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The steps build on each other, each starting from the pane the last one activated. With two
    // panes, F6 and Shift+F6 both simply move to the other one.
    struct Step {
        QKeySequence key;
        QWidget* pExpected;
    } steps[] = {
        {QKeySequence(Qt::Key_F6), frame.m_pBookView},
        {QKeySequence(Qt::Key_F6), frame.m_pLeftForm},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), frame.m_pBookView},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), frame.m_pLeftForm},
    };
    EXPECT_FALSE(pPrint->isEnabled()) << "the panel is active at start";
    for (const Step& step : steps) {
        QTest::keySequence(&frame, step.key);
        QApplication::processEvents();
        EXPECT_EQ(frame.m_wndSplitter.GetActivePane(), step.pExpected);
        // Print is available only while the page view is active; the action and IsCommandEnabled()
        // must agree on that.
        EXPECT_EQ(pPrint->isEnabled(), step.pExpected == frame.m_pBookView);
        EXPECT_EQ(frame.IsCommandEnabled(ID_FILE_PRINT), step.pExpected == frame.m_pBookView);
    }
}

TEST(MainFrame, FullViewTogglesThePanelTwiceBackToTheSameLayout)
{
    FrameFixture fx;
    CMainFrame& frame = fx.Frame();
    // Both widths are kept from before the first toggle, so the second must restore the exact
    // layout and not just show the panel again.
    const int nLeft = frame.m_pLeftForm->width();
    const int nRight = frame.m_pBookView->width();
    QAction* pFull = frame.FindAction(ID_FULL_VIEW);
    pFull->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(frame.m_pLeftForm->isVisible());
    EXPECT_EQ(frame.m_wndSplitter.HiddenColumn(), 0);
    // With the panel hidden the page view fills the splitter completely, leaving no strip for the
    // bar.
    EXPECT_EQ(frame.m_pBookView->width(), frame.m_wndSplitter.width());
    pFull->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(frame.m_pLeftForm->isVisible());
    EXPECT_EQ(frame.m_wndSplitter.HiddenColumn(), -1);
    EXPECT_EQ(frame.m_pLeftForm->width(), nLeft);
    EXPECT_EQ(frame.m_pBookView->width(), nRight);
}

TEST(MainFrame, CtrlSOffersASaveDialogAndWritesAnEmptyFile)
{
    FrameFixture fx;
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("saved.book"));
    bool bDialogSeen = false;
    // The key press does not return while the modal dialog is open, so the code that answers the
    // dialog must be queued first.
    QTimer::singleShot(0, [&] {
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // If no file dialog is up, bDialogSeen stays false and the test fails below.
        if (!pDialog)
            return;
        bDialogSeen = pDialog->acceptMode() == QFileDialog::AcceptSave;
        pDialog->selectFile(strPath);
        // accept() is protected in QFileDialog but public in QDialog. The cast makes it callable,
        // and as it is virtual the file dialog's own version still runs.
        static_cast<QDialog*>(pDialog)->accept();
    });
    QTest::keySequence(&fx.Frame(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QApplication::processEvents();
    EXPECT_TRUE(bDialogSeen);
    QFile file(strPath);
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.size(), 0);
    // The folder holds just this one name, so nothing was added to the chosen name and no helper
    // file stayed behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("saved.book")});
}

TEST(MainFrame, ReleasingTheSplitterBarMakesThePanelLayOutAgain)
{
    FrameFixture fx;
    CMainFrame& frame = fx.Frame();
    // Counts the layout requests sent to the panel. It returns false so that the panel still
    // receives each event and lays itself out.
    struct LayoutCounter : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::LayoutRequest)
                ++n;
            return false;
        }
    } counter;
    frame.m_pLeftForm->installEventFilter(&counter);
    // Handle 1 is the bar between the first and second pane; QSplitter keeps handle 0 hidden.
    QSplitterHandle* pHandle = frame.m_wndSplitter.handle(1);
    ASSERT_NE(pHandle, nullptr);
    const QPoint center = pHandle->rect().center();

    // A click on the bar: the release reaches the panel as a layout request.
    QTest::mousePress(pHandle, Qt::LeftButton, {}, center);
    QTest::mouseRelease(pHandle, Qt::LeftButton, {}, center);
    QApplication::processEvents();
    // The request may be posted rather than sent, so events are processed before counting. Exactly
    // one is expected per release.
    EXPECT_EQ(counter.n, 1);

    // A drag: the splitter still sees the release and moves the bar.
    counter.n = 0;
    QTest::mousePress(pHandle, Qt::LeftButton, {}, center);
    QTest::mouseMove(pHandle, center + QPoint(40, 0));
    QTest::mouseRelease(pHandle, Qt::LeftButton, {}, center + QPoint(40, 0));
    QApplication::processEvents();
    EXPECT_EQ(counter.n, 1);
    // The panel started 260 wide and the bar moved 40 to the right, which gives 300.
    EXPECT_EQ(frame.m_pLeftForm->width(), 300);

    // A release inside a pane is no bar release.
    counter.n = 0;
    QTest::mouseClick(frame.m_pLeftForm, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(counter.n, 0);
    // The filter is taken off while panel and counter both exist; the counter, declared later, is
    // destroyed before the frame.
    frame.m_pLeftForm->removeEventFilter(&counter);
}

TEST(MainFrame, ExitStartsTheCompanionOnceEvenWithThePanelHidden)
{
    QTemporaryDir dir;
    const QString strLog = dir.filePath(QStringLiteral("log"));
    const QString strEnd = dir.filePath(QStringLiteral("end"));
    {
        QFile script(strEnd);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each start appends one line to a log beside the script, so the number of lines is the
        // number of starts.
        script.write("#!/bin/sh\necho started >> \"$(dirname \"$0\")/log\"\n");
        // Closing writes the text out and releases the file; Linux can refuse to run a file that
        // is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    {
        // The frame is destroyed at the end of this block, and that is the exit which starts the
        // companion.
        FrameFixture fx;
        CMainFrame::SetCompanionProgram(strEnd);
        // Side 0 is the panel, so the frame exits with the panel hidden and the start must not
        // depend on it being shown.
        fx.Frame().m_wndSplitter.ToggleSide(0);
        QApplication::processEvents();
        QFile log(strLog);
        EXPECT_FALSE(log.exists()) << "nothing starts before exit";
    }
    // The companion runs on its own; wait for it, within reason.
    for (int i = 0; i < 200 && !QFile::exists(strLog); ++i)
        QTest::qWait(50);
    // The loop above waits up to 200 times 50 ms, ten seconds in all, for the log to appear. This
    // extra pause lets the line be written and gives a wrong second start time to add its own.
    QTest::qWait(200);
    QFile log(strLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("started\n"));
}

TEST(MainFrame, MissingCompanionIsSilent)
{
    FrameFixture fx;
    CMainFrame::SetCompanionProgram(QStringLiteral("/nonexistent/folder/end"));
    // Destroying the frame here, not at the end of the test, puts the exit before the check for a
    // message box.
    fx.pFrame.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MainFrame, HelpFileDefaultsToThePageBesideTheExecutable)
{
    // The default applies only without a HelpFile setting, so earlier settings are cleared first.
    // Once set, the path is returned as it stands, even when no such file exists.
    ClearProfile();
    EXPECT_EQ(CMainFrame::HelpFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/help.html"));
    platform::WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HelpFile"),
                                 QStringLiteral("/nonexistent/help.html"));
    EXPECT_EQ(CMainFrame::HelpFile(), QStringLiteral("/nonexistent/help.html"));
    // A help file that is not there: nothing happens, nothing is shown.
    {
        FrameFixture fx;
        fx.Frame().FindAction(ID_HELP_FILE)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The view still at its blank page shows that the missing file was not even navigated to.
        EXPECT_EQ(fx.Frame().m_pBookView->GetLocationURL(), QStringLiteral("about:blank"));
    }
    // One that is there opens in the reader's own view, whatever the
    // desktop can open.
    QTemporaryDir folder;
    const QString strHelp = folder.filePath(QStringLiteral("help.html"));
    QFile file(strHelp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>help</body></html>");
    file.close();
    platform::WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HelpFile"), strHelp);
    FrameFixture fx;
    fx.Frame().FindAction(ID_HELP_FILE)->trigger();
    QApplication::processEvents();
    // The view reports a URL, so the local path is converted before comparing.
    EXPECT_EQ(fx.Frame().m_pBookView->GetLocationURL(), QUrl::fromLocalFile(strHelp).toString());
    // The setting points into a temporary folder that is about to be deleted, so it must not
    // remain for later tests.
    ClearProfile();
}
