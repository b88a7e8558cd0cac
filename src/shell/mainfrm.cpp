/*
 * Builds the main window and routes commands between its menus, keys and toolbar and the two
 * panes, the panel and the page view. LoadFrame sets up menus, accelerators and toolbar first,
 * because the panes' own commands are then added to them. Commands with an id run through
 * OnCommand, which asks IsCommandEnabled, calls a handler that mostly forwards to a pane, and
 * refreshes the enablement and check marks. Commands added later, such as back, go to and
 * bookmarks, are connected directly and get their keys from AddKeys. In the other direction the
 * panel's signals drive the page slider, the page field, the status bar and the hit list.
 */
#include "shell/mainfrm.h"

#include "panel/bookmarkmenu.h"
#include "panel/bookview.h"
#include "panel/charinfotips.h"
#include "panel/leftform.h"
#include "panel/settingsdlg.h"
#include "panel/pagehitslist.h"
#include "session/citation.h"
#include "platform/appmessage.h"
#include "platform/platform.h"
#include "shell/book.h"
#include "shell/bookdoc.h"
#include "shell/datafolder.h"
#include "widgets/resource.h"
#include "shell/splash.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QWebEnginePage>

// Empty means the default: CompanionProgram then names the program "end" beside the executable.
QString CMainFrame::s_strCompanion;

// The position in this list is the popup number used by MenuItems and by the vecPopups.value(n)
// lookups further down, so a new popup anywhere but at the end renumbers them all.
const std::vector<const char*>& CMainFrame::MenuPopups()
{
    static const std::vector<const char*> vecPopups = {"ファイル(&F)", "編集(&E)", "表示(&V)", "一覧", "ヘルプ(&H)"};
    return vecPopups;
}

// An id of 0 marks a separator, whose null text is not read. The order inside a popup matters too:
// AddViewCommands inserts the print preview before the third entry of popup 0, and CreateHitViews
// counts the entries of popup 2.
const std::vector<CMainFrame::MenuItem>& CMainFrame::MenuItems()
{
    static const std::vector<MenuItem> vecItems = {
        {0, ID_PRINT_SETUP, "印刷設定(&S)"},
        {0, ID_PRINT, "印刷(&P)"},
        {0, ID_APP_EXIT, "終了(&X)"},
        {1, ID_EDIT_COPY, "コピー(&C)"},
        {1, ID_SELECT_ALL, "すべて選択(&Q)"},
        {2, ID_VIEW_TOOLBAR, "ツールバー(&T)"},
        {2, ID_VIEW_STATUS_BAR, "状態バー(&S)"},
        {2, ID_FULL_VIEW, "全表示(&p)"},
        {3, ID_PREV_PAGE, "上の頁へ(&P)"},
        {3, ID_NEXT_PAGE, "次の頁へ(&N)"},
        {3, 0, nullptr},
        {3, ID_PREV_VOLUME, "上の巻へ"},
        {3, ID_NEXT_VOLUME, "次の巻へ"},
        {3, 0, nullptr},
        {3, ID_PREV_RESULT, "上の検索結果"},
        {3, ID_NEXT_RESULT, "次の検索結果"},
        {4, ID_APP_ABOUT, "バージョン(&A)..."},
        {4, ID_HELP_FILE, "ヘルプ"},
    };
    return vecItems;
}

// Where a command has several keys, the first one listed is the one its menu item shows, so Ctrl+C
// has to stand before Ctrl+Insert. Ctrl+P carries ID_FILE_PRINT, not the menu's ID_PRINT, so the
// menu's print item shows no key.
const std::vector<CMainFrame::Accelerator>& CMainFrame::Accelerators()
{
    static const std::vector<Accelerator> vecAccels = {
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::ALT | Qt::Key_F3), ID_PREV_RESULT},
        {QKeySequence(Qt::Key_F3), ID_NEXT_RESULT},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
    };
    return vecAccels;
}

// The document is borrowed, not owned, and may be null. The window has no menus or panes until
// LoadFrame has run.
CMainFrame::CMainFrame(CBookDoc* pDoc, QWidget* pParent) : QMainWindow(pParent), m_pDoc(pDoc)
{
    setWindowTitle(QString::fromUtf8(kProgramName));
}

CMainFrame::~CMainFrame()
{
    // Nothing may call back into the frame while its members go.
    disconnect(qApp, nullptr, this, nullptr);
    // The toolbar's visibility handler looks up m_mapActions, so it must be cut off before the
    // members are destroyed.
    disconnect(&m_wndToolBar, nullptr, this, nullptr);
    // The dock is hidden while the base class closes the window, after the
    // members its handler uses are gone.
    if (m_pHitsDock)
        disconnect(m_pHitsDock, nullptr, this, nullptr);
    if (m_pLeftForm)
        disconnect(m_pLeftForm, nullptr, this, nullptr);
    // eventFilter reads m_wndSplitter and m_pLeftForm, so the handles must stop calling it before
    // the splitter goes.
    for (int i = 0; i < m_wndSplitter.count(); ++i)
        if (QSplitterHandle* pHandle = m_wndSplitter.handle(i))
            pHandle->removeEventFilter(this);
    // The companion starts before the splitter, destroyed with the members
    // below, writes the pane sizes.
    StartCompanion();
}

QString CMainFrame::CompanionProgram()
{
    return s_strCompanion.isEmpty() ? platform::ExecutableFolder() + QStringLiteral("/end") : s_strCompanion;
}

QString CMainFrame::HelpFile()
{
    // The profile entry is asked for first; the shipped help page is passed as the default.
    return platform::GetProfileString(QStringLiteral("Settings"), QStringLiteral("HelpFile"),
                                      SharedFile(QStringLiteral("help.html")));
}

void CMainFrame::StartCompanion()
{
    platform::StartDetached(CompanionProgram());
}

// False comes back just when the toolbar cannot be created. The menus and keys exist by then, and
// CBookApp::OpenMainFrame deletes the half-built frame.
bool CMainFrame::LoadFrame()
{
    // The splash goes up first and covers the screen while the rest is built.
    CSplashWnd::ShowSplash(this);

    // Menus go before accelerators, because CreateAccelerators looks in m_mapActions for a menu
    // item on which to show each key. In the opposite order the menu action would replace the key
    // action in the map and no key would be shown.
    CreateMenus();
    CreateAccelerators();

    m_wndToolBar.setParent(this);
    m_wndToolBar.setMovable(true);
    m_wndToolBar.setFloatable(false);
    m_wndToolBar.setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_wndToolBar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The toolbar finds its actions by id through FindAction, which is why menus and accelerators
    // must be complete here.
    if (!m_wndToolBar.Create([this](int nId) { return FindAction(nId); })) {
        NADR_TRACE("Failed to create toolbar\n");
        return false;
    }
    addToolBar(Qt::TopToolBarArea, &m_wndToolBar);
    // The panel's toggle on the toolbar too: with the panel hidden at start
    // it is found where the other buttons are.
    if (QAction* pFullView = FindAction(ID_FULL_VIEW)) {
        m_wndToolBar.addSeparator();
        m_wndToolBar.addAction(pFullView);
        // Name and tooltip go on the button, not on the action it shares with the 表示 menu, so the
        // menu item stays as it is.
        if (QWidget* pButton = m_wndToolBar.widgetForAction(pFullView)) {
            pButton->setObjectName(QStringLiteral("FullViewButton"));
            pButton->setToolTip(QStringLiteral("全表示（検索・目録の欄の表示／非表示）"));
        }
    }
    // The toolbar can also be hidden without this menu item, for instance from the context menu
    // QMainWindow offers, so the check mark follows the toolbar's own signal.
    connect(&m_wndToolBar, &QToolBar::visibilityChanged, this, [this](bool bVisible) {
        if (QAction* pAction = FindAction(ID_VIEW_TOOLBAR))
            pAction->setChecked(bVisible);
    });

    setWindowTitle(QString::fromUtf8(kProgramName));
    QIcon icon(BitmapPath(IDR_MAINFRAME));
    icon.addFile(BitmapPath(IDI_SMALL), QSize(16, 16));
    setWindowIcon(icon);

    OnCreateClient();
    // Needed once here: what is enabled depends on the panes, which have just been created.
    UpdateCommandUI();
    return true;
}

// Creates both panes and ties them to the frame. The order of the calls matters: the panel must
// have its view and its connections before its first update, and the menus are extended after
// that.
bool CMainFrame::OnCreateClient()
{
    // The data set: --data, else the executable's folder.
    const QString strDataFolder =
        CBookApp::Instance() ? CBookApp::Instance()->DataFolder() : platform::ExecutableFolder();
    // The splitter is given two factories and makes the panes itself: the panel becomes pane (0,
    // 0), the page view pane (0, 1).
    m_wndSplitter.Create(
        this, [strDataFolder](QWidget* pParent) -> QWidget* { return new CLeftForm(strDataFolder, pParent); },
        [](QWidget* pParent) -> QWidget* { return new CBookView(pParent); }, true, kFirstPaneId);
    setCentralWidget(&m_wndSplitter);
    // The casts give null when a pane is missing or of another type, hence the tests of both
    // pointers throughout the frame.
    m_pLeftForm = qobject_cast<CLeftForm*>(m_wndSplitter.GetPane(0, 0));
    m_pBookView = qobject_cast<CBookView*>(m_wndSplitter.GetPane(0, 1));
    m_wndSplitter.RestoreSize();

    // The panel shows its pages in the page view; its first update reads
    // the contents.
    if (m_pLeftForm) {
        m_pLeftForm->AttachView(m_pBookView);
        // Connected before OnInitialUpdate, so that slider range, position and page counter
        // reported during the first update already reach the toolbar.
        ConnectPanel();
        m_pLeftForm->OnInitialUpdate();
        AddReaderCommands();
        // Must run before AddViewCommands, so that the hit list's toggle lands in the 表示 menu
        // ahead of the reading commands.
        CreateHitViews();
    }
    if (m_pBookView) {
        connect(m_pBookView, &CBookView::locationChanged, this, &CMainFrame::UpdateCommandUI);
        // AddViewCommands uses m_pBookView without a test for the reading commands, so it may be
        // called just inside this check.
        AddViewCommands();
        // Character tips make a round trip by signals: the view reports the character under the
        // pointer, m_pCharTips is asked about it, and its answer goes back to the view when ready.
        m_pCharTips = new CCharInfoTips(strDataFolder, this);
        connect(m_pBookView, &CBookView::characterHovered, m_pCharTips, &CCharInfoTips::Ask);
        connect(m_pCharTips, &CCharInfoTips::tipReady, m_pBookView, &CBookView::ShowCharacterTip);
    }

    // Releasing the splitter bar makes the panel lay its controls out again.
    // Only the bar counts: releases that panes leave unhandled also travel
    // up to the splitter, but they are not addressed to it.
    for (int i = 0; i < m_wndSplitter.count(); ++i)
        if (QSplitterHandle* pHandle = m_wndSplitter.handle(i))
            pHandle->installEventFilter(this);
    // Which pane is active decides whether ID_FILE_PRINT is enabled, so a change of focus has to
    // refresh the commands.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateCommandUI(); });
    return true;
}

void CMainFrame::AddViewCommands()
{
    // The menu bar has one action per popup. QList::value gives null for an index out of range, so
    // a missing popup is skipped, not dereferenced.
    const QList<QAction*> vecPopups = menuBar()->actions();
    // ファイル: print preview of the page shown, whichever pane has the focus.
    if (QMenu* pFile = vecPopups.value(0) ? vecPopups.value(0)->menu() : nullptr) {
        auto* pPreview = new QAction(QStringLiteral("印刷プレビュー(&V)"), this);
        pPreview->setObjectName(QStringLiteral("PrintPreview"));
        connect(pPreview, &QAction::triggered, this, [this] {
            if (m_pBookView && m_pBookView->IsPageShown())
                m_pBookView->OnPrintPreview();
        });
        // The preview is not among m_vecCommandActions and UpdateCommandUI does not touch it. Its
        // enablement is therefore worked out as the menu opens, and the handler above tests the
        // page again.
        connect(pFile, &QMenu::aboutToShow, pPreview,
                [this, pPreview] { pPreview->setEnabled(m_pBookView && m_pBookView->IsPageShown()); });
        // With print setup, print and exit in the menu, there are 3 entries and at(2) is exit, so
        // the preview goes between print and exit. In a shorter menu the null makes insertAction
        // append it.
        const QList<QAction*> vecItems = pFile->actions();
        pFile->insertAction(vecItems.size() > 2 ? vecItems.at(2) : nullptr, pPreview);
    }
    // 表示: the view's reading commands with their keys.
    if (QMenu* pView = vecPopups.value(2) ? vecPopups.value(2)->menu() : nullptr) {
        pView->addSeparator();
        // The view supplies the actions and stores their keys in the "keys" property. An action
        // without that property yields an empty list, for which AddKeys does nothing.
        for (QAction* pAction : m_pBookView->ReadingActions()) {
            pView->addAction(pAction);
            AddKeys(pAction, pAction->property("keys").value<QList<QKeySequence>>());
        }
    }
}

// Requires the panel: several handlers here use m_pLeftForm without testing it, and OnCreateClient
// calls this only when the panel exists.
void CMainFrame::AddReaderCommands()
{
    // This list is taken before the bookmark menu is inserted, so index 4 still means ヘルプ below.
    // Lists fetched afterwards have ヘルプ at 5, while indexes 0 to 3 stay valid.
    const QList<QAction*> vecPopups = menuBar()->actions();
    auto popup = [&](int i) { return vecPopups.value(i) ? vecPopups.value(i)->menu() : nullptr; };
    auto makeAction = [this](const char* pszText, const char* pszName, QList<QKeySequence> keys) {
        auto* pAction = new QAction(QString::fromUtf8(pszText), this);
        // The name must be set before AddKeys, which derives the key action's name from it: "Back"
        // gives "BackKey".
        pAction->setObjectName(QString::fromLatin1(pszName));
        AddKeys(pAction, keys);
        return pAction;
    };

    // Back and forward through the pages shown: the 一覧 menu, the keys and
    // two toolbar buttons.
    m_pBackAction = makeAction("戻る(&B)", "Back", {QKeySequence(Qt::ALT | Qt::Key_Left)});
    m_pForwardAction = makeAction("進む(&F)", "Forward", {QKeySequence(Qt::ALT | Qt::Key_Right)});
    m_pBackAction->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_pForwardAction->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    connect(m_pBackAction, &QAction::triggered, this, [this] { m_pLeftForm->GoBack(); });
    connect(m_pForwardAction, &QAction::triggered, this, [this] { m_pLeftForm->GoForward(); });
    if (QMenu* pList = popup(3)) {
        pList->addSeparator();
        pList->addAction(m_pBackAction);
        pList->addAction(m_pForwardAction);
    }
    // A toolbar of their own on a row below the navigation toolbar, which
    // has no room left for a field.
    m_pReaderBar = new QToolBar(QStringLiteral("移動"), this);
    m_pReaderBar->setObjectName(QStringLiteral("ReaderToolBar"));
    m_pReaderBar->setMovable(false);
    // The break starts a new row in the top area; without it the bar would join the row of the
    // navigation toolbar.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_pReaderBar);
    m_pReaderBar->addAction(m_pBackAction);
    m_pReaderBar->addAction(m_pForwardAction);

    // Go to: a field on that toolbar, Ctrl+G puts the caret in it.
    m_pGoToField = new QLineEdit(m_pReaderBar);
    m_pGoToField->setObjectName(QStringLiteral("GoToField"));
    m_pGoToField->setPlaceholderText(QStringLiteral("移動：《書名》巻，第N頁"));
    m_pGoToField->setFixedWidth(280);
    m_pGoToField->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; border: 1px solid #A0A0A0; }"));
    m_pReaderBar->addWidget(m_pGoToField);
    connect(m_pGoToField, &QLineEdit::returnPressed, this, [this] { GoToTyped(m_pGoToField->text()); });
    QAction* pGoTo = makeAction("移動(&G)...", "GoTo", {QKeySequence(Qt::CTRL | Qt::Key_G)});
    connect(pGoTo, &QAction::triggered, this, [this] {
        m_pGoToField->setFocus(Qt::ShortcutFocusReason);
        // Selecting the old text lets the next citation typed replace it.
        m_pGoToField->selectAll();
    });
    // Copy with citation.
    QAction* pCopyCited =
        makeAction("引用付きでコピー(&I)", "CopyWithCitation", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    connect(pCopyCited, &QAction::triggered, this, &CMainFrame::OnCopyWithCitation);
    // The view can ask for the same copy itself; both ways end in OnCopyWithCitation.
    if (m_pBookView)
        connect(m_pBookView, &CBookView::copyWithCitationRequested, this, &CMainFrame::OnCopyWithCitation);
    // The view's selection searched as a similar passage in the panel's 類似 tab.
    if (m_pBookView)
        connect(m_pBookView, &CBookView::similarSearchRequested, m_pLeftForm, &CLeftForm::SearchSimilar);
    if (QMenu* pEdit = popup(1)) {
        pEdit->addSeparator();
        pEdit->addAction(pCopyCited);
        pEdit->addAction(pGoTo);
        // The settings command passes no keys, so AddKeys returns at once and it is reached from
        // the menu alone.
        AddReaderAids(pEdit, makeAction("部首から字を探す(&K)...", "CharFinder", {QKeySequence(Qt::CTRL | Qt::Key_K)}),
                      makeAction("設定(&O)...", "Settings", {}));
    }

    // Bookmarks, before the ヘルプ menu.
    m_pBookmarkMenu = new CBookmarkMenu(m_pLeftForm, m_pBookView, this);
    // Inserted before ヘルプ; if that popup were missing, the null position would put the bookmarks
    // last.
    menuBar()->insertMenu(vecPopups.value(4), m_pBookmarkMenu);
    AddKeys(m_pBookmarkMenu->AddAction(), {QKeySequence(Qt::CTRL | Qt::Key_D)});

    // The same signal already runs UpdateCommandUI, but back and forward are not in
    // m_vecCommandActions and need this second slot.
    connect(m_pLeftForm, &CLeftForm::commandStateChanged, this, &CMainFrame::UpdateReaderCommands);
    // The panel's first update came before the connection above, so the initial state is fetched
    // by hand.
    UpdateReaderCommands();
}

void CMainFrame::AddReaderAids(QMenu* pEdit, QAction* pFinder, QAction* pSettings)
{
    connect(pFinder, &QAction::triggered, m_pLeftForm, &CLeftForm::OpenCharFinder);
    connect(pSettings, &QAction::triggered, this, [this] {
        // The dialog lives only for this call, and its connection ends with it. The view must be
        // connected before exec, which does not return until the dialog is closed.
        CSettingsDlg dlg(this);
        if (m_pBookView)
            connect(&dlg, &CSettingsDlg::settingsChanged, m_pBookView, &CBookView::ReloadReadingStyle);
        dlg.exec();
    });
    pEdit->addSeparator();
    pEdit->addAction(pFinder);
    pEdit->addAction(pSettings);
}

void CMainFrame::AddKeys(QAction* pCommand, const QList<QKeySequence>& keys)
{
    // As with the accelerators: a key action of the window apart from the
    // menu item, so the item shows its text unchanged and the key works
    // whichever pane has the focus. It follows the command's enablement.
    if (keys.isEmpty())
        return;
    // Only the first key is shown, though all of them work: the key action below takes the whole
    // list.
    ShowKeyInMenu(pCommand, keys.constFirst());
    auto* pKey = new QAction(this);
    pKey->setObjectName(pCommand->objectName() + QStringLiteral("Key"));
    pKey->setShortcuts(keys);
    pKey->setShortcutContext(Qt::WindowShortcut);
    // The key action itself stays enabled. A key whose command is disabled is thus still taken by
    // the window and does nothing. With pCommand as the context, the connection ends when the
    // command is deleted.
    connect(pKey, &QAction::triggered, pCommand, [pCommand] {
        if (pCommand->isEnabled())
            pCommand->trigger();
    });
    addAction(pKey);
}

// Two cases leave the text alone. An action marked "accelerator" is itself a key action with no
// menu text. A text that already has a tab shows an earlier key: Ctrl+C turns the copy item into
// its text, a tab and Ctrl+C, and Ctrl+Insert then finds the tab and returns.
void CMainFrame::ShowKeyInMenu(QAction* pItem, const QKeySequence& key)
{
    // The key is written after a tab, where menus show keys, but is not the
    // item's shortcut: the window's key action already is, and a second
    // action with the same key would make both ambiguous. The first key of
    // a command is the one shown.
    if (pItem->property("accelerator").toBool() || pItem->text().contains(QLatin1Char('\t')))
        return;
    pItem->setText(pItem->text() + QLatin1Char('\t') + key.toString(QKeySequence::NativeText));
}

void CMainFrame::UpdateReaderCommands()
{
    // Both tests are needed because the actions are made in AddReaderCommands, which does not run
    // without a panel.
    if (m_pBackAction && m_pLeftForm)
        m_pBackAction->setEnabled(m_pLeftForm->CanGoBack());
    if (m_pForwardAction && m_pLeftForm)
        m_pForwardAction->setEnabled(m_pLeftForm->CanGoForward());
}

// Without a panel the result is false and nothing is said; a citation the panel cannot resolve
// gives the message box as well.
bool CMainFrame::GoToTyped(const QString& strTyped)
{
    if (!m_pLeftForm)
        return false;
    if (!m_pLeftForm->GoToCitation(strTyped)) {
        AppMessageBox(
            this, QString::fromUtf8(CCitation::kNotFoundMessage.data(), qsizetype(CCitation::kNotFoundMessage.size())));
        return false;
    }
    return true;
}

void CMainFrame::OnCopyWithCitation()
{
    if (!m_pBookView || !m_pLeftForm)
        return;
    // The selection comes from the view but the citation from the panel, which knows the page
    // being read.
    const QString strSelection = m_pBookView->selectedText();
    const QString strCitation = m_pLeftForm->CitationOfPageRead();
    if (strCitation.isEmpty()) {
        // With no citation this is a plain copy. An empty selection then leaves the clipboard as
        // it was, so earlier contents are not wiped.
        if (!strSelection.isEmpty())
            QApplication::clipboard()->setText(strSelection);
        return;
    }
    // An empty selection is not stopped here: once there is a citation, WithCitation is called
    // with whatever is selected, even nothing.
    QApplication::clipboard()->setText(QString::fromStdU16String(
        CCitation::WithCitation(strSelection.toStdU16String(), strCitation.toStdU16String())));
}

// Wires the panel and the toolbar both ways: the panel sets the slider's range and position and
// the page field, and the slider's release and Enter in the page field go back to it as requests
// for a page.
void CMainFrame::ConnectPanel()
{
    CLeftForm* pPanel = m_pLeftForm;
    connect(pPanel, &CLeftForm::commandStateChanged, this, &CMainFrame::UpdateCommandUI);
    connect(pPanel, &CLeftForm::sliderRangeChanged, this,
            [this](int nMin, int nMax) { m_wndToolBar.m_wndSlider.SetRange(nMin, nMax, true); });
    connect(pPanel, &CLeftForm::sliderPosChanged, this, [this](int nPos) { m_wndToolBar.m_wndSlider.SetPos(nPos); });
    connect(pPanel, &CLeftForm::pageCounterChanged, this,
            [this](const QString& strText) { m_wndToolBar.m_wndPageEdit.SetWindowText(strText); });
    connect(&m_wndToolBar, &CSCrollToolBar::pageSliderReleased, pPanel, &CLeftForm::OnSliderEnd);
    connect(&m_wndToolBar.m_wndPageEdit, &QLineEdit::returnPressed, pPanel,
            [this] { m_pLeftForm->GoToTypedPage(m_wndToolBar.m_wndPageEdit.text()); });
}

void CMainFrame::SearchAtStart(const QString& strQuery)
{
    if (m_pLeftForm)
        m_pLeftForm->SearchAtStart(strQuery);
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The type is tested first, since the cast to QMouseEvent is valid just for mouse events.
    if (pEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton &&
        m_pLeftForm) {
        auto* pHandle = qobject_cast<QSplitterHandle*>(pWatched);
        // The handle must belong to this very splitter; a handle of any other one is ignored.
        if (pHandle && pHandle->splitter() == &m_wndSplitter) {
            // Posted, not sent: the release goes on to the splitter first, and the panel lays
            // itself out afterwards from the event loop. postEvent takes ownership, so the event
            // must be created with new.
            QCoreApplication::postEvent(m_pLeftForm, new QEvent(QEvent::LayoutRequest));
            m_pLeftForm->update();
            // The panel's rectangle is converted to the frame's coordinates: a 300 x 600 panel
            // whose corner lies at (0, 80) in the frame repaints QRect(0, 80, 300, 600) of the
            // frame.
            update(QRect(m_pLeftForm->mapTo(this, QPoint(0, 0)), m_pLeftForm->size()));
        }
    }
    return QMainWindow::eventFilter(pWatched, pEvent); // the release still reaches the splitter
}

void CMainFrame::CreateMenus()
{
    QMenuBar* pMenuBar = menuBar();
    std::vector<QMenu*> vecMenus;
    for (const char* pszPopup : MenuPopups())
        vecMenus.push_back(pMenuBar->addMenu(QString::fromUtf8(pszPopup)));
    for (const MenuItem& item : MenuItems()) {
        // The index is not checked: each nPopup in MenuItems must be below the number of
        // MenuPopups, at present 0 to 4 for five popups.
        QMenu* pMenu = vecMenus[item.nPopup];
        if (item.nId == 0) {
            pMenu->addSeparator();
            continue;
        }
        auto* pAction = new QAction(QString::fromUtf8(item.pszText), this);
        // UpdateCommandUI reads the id back from this property to decide whether the action is
        // enabled.
        pAction->setProperty("commandId", item.nId);
        // Just the part of the command's string before its first line break serves as the status
        // tip.
        pAction->setStatusTip(CommandString(item.nId).section(QLatin1Char('\n'), 0, 0));
        const int nId = item.nId;
        connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
        pMenu->addAction(pAction);
        m_mapActions.insert(nId, pAction);
        m_vecCommandActions.append(pAction);
    }
    if (QAction* pToolBar = FindAction(ID_VIEW_TOOLBAR)) {
        pToolBar->setCheckable(true);
        pToolBar->setChecked(true);
    }
    if (QAction* pStatusBar = FindAction(ID_VIEW_STATUS_BAR))
        pStatusBar->setCheckable(true);
    // Some states may change without a signal to the frame, so each popup refreshes the commands
    // as it opens.
    for (QMenu* pMenu : vecMenus)
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateAccelerators()
{
    // Keys are actions of their own so the menu shows its texts unchanged.
    for (const Accelerator& accel : Accelerators()) {
        auto* pAction = new QAction(this);
        pAction->setShortcut(accel.key);
        pAction->setShortcutContext(Qt::WindowShortcut);
        pAction->setProperty("commandId", accel.nId);
        // The mark tells ShowKeyInMenu that this action has no menu text to extend.
        pAction->setProperty("accelerator", true);
        const int nId = accel.nId;
        connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
        // A shortcut works only once its action belongs to a widget; adding it to the window makes
        // the key active there.
        addAction(pAction);
        m_vecCommandActions.append(pAction);
        // A command without a menu item is represented by its first key action. For cut,
        // Shift+Delete is entered in the map; Ctrl+X then finds that action, and ShowKeyInMenu
        // leaves it alone because of its mark.
        if (!m_mapActions.contains(nId))
            m_mapActions.insert(nId, pAction);
        else
            ShowKeyInMenu(m_mapActions.value(nId), accel.key);
    }
}

// Gives the menu item where there is one, else the command's first key action, and null for an id
// that has neither. Callers test for null.
QAction* CMainFrame::FindAction(int nId) const
{
    return m_mapActions.value(nId, nullptr);
}

// The one place that decides on enablement: UpdateCommandUI uses it to grey out actions and
// OnCommand to refuse them, so both agree. A new command that depends on a pane needs a case here.
bool CMainFrame::IsCommandEnabled(int nId) const
{
    switch (nId) {
    case ID_FILE_PRINT:
        // The platform's print command belongs to the page view.
        return m_pBookView && m_wndSplitter.GetActivePane() == m_pBookView;
    case ID_PREV_PAGE:
        return m_pLeftForm && m_pLeftForm->CanPrevPage();
    case ID_NEXT_PAGE:
        return m_pLeftForm && m_pLeftForm->CanNextPage();
    case ID_PREV_VOLUME:
        return m_pLeftForm && m_pLeftForm->CanPrevVolume();
    case ID_NEXT_VOLUME:
        return m_pLeftForm && m_pLeftForm->CanNextVolume();
    case ID_PREV_RESULT:
    case ID_NEXT_RESULT:
        // Past the page's hits they go on to the result's other rows, and
        // at its ends they say so.
        return m_pLeftForm && m_pLeftForm->CanStepHitAcross();
    case ID_EDIT_COPY:
    case ID_SELECT_ALL:
    case ID_PRINT:
    case ID_PRINT_SETUP:
        // Acting on the shown page: nothing to act on while the view is blank.
        return m_pBookView && m_pBookView->IsPageShown();
    // This includes the ids that OnCommand has no behaviour for.
    default:
        return true;
    }
}

void CMainFrame::UpdateCommandUI()
{
    // Only the frame's own command actions: a child window may be half
    // destroyed when a focus change brings us here.
    for (QAction* pAction : std::as_const(m_vecCommandActions))
        pAction->setEnabled(IsCommandEnabled(pAction->property("commandId").toInt()));
    // isVisibleTo is used because LoadFrame calls this before the frame is shown. isVisible would
    // be false then and would clear the mark of a toolbar that is going to appear.
    if (QAction* pToolBar = FindAction(ID_VIEW_TOOLBAR))
        pToolBar->setChecked(m_wndToolBar.isVisibleTo(this));
    // statusBar() creates the bar on its first call, so asking for its state is enough to give the
    // window one.
    if (QAction* pStatusBar = FindAction(ID_VIEW_STATUS_BAR))
        pStatusBar->setChecked(statusBar()->isVisibleTo(this));
}

void CMainFrame::OnCommand(int nId)
{
    // Asked again at the moment of running, since the state may have changed after the last
    // refresh of the actions.
    if (!IsCommandEnabled(nId))
        return;
    switch (nId) {
    case ID_PRINT_SETUP:
        OnFilePrintSetup();
        break;
    case ID_PRINT:
        OnFilePrint();
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_EDIT_COPY:
        OnEditCopy();
        break;
    case ID_SELECT_ALL:
        OnEditSelectAll();
        break;
    case ID_VIEW_TOOLBAR:
        OnViewToolBar();
        break;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        // The refresh sets the check mark from the bar's real visibility.
        UpdateCommandUI();
        break;
    case ID_FULL_VIEW:
        OnFullView();
        break;
    case ID_PREV_PAGE:
        OnPrevPage();
        break;
    case ID_NEXT_PAGE:
        OnNextPage();
        break;
    case ID_PREV_VOLUME:
        OnPrevVolume();
        break;
    case ID_NEXT_VOLUME:
        OnNextVolume();
        break;
    case ID_PREV_RESULT:
        OnPrevResult();
        break;
    case ID_NEXT_RESULT:
        OnNextResult();
        break;
    case ID_APP_ABOUT:
        CBookApp::OnAppAbout(this);
        break;
    case ID_HELP_FILE:
        OnHelpFile();
        break;
    case ID_NEXT_PANE:
        // The argument means backwards: false for F6, true for Shift+F6.
        m_wndSplitter.ActivateNext(false);
        break;
    case ID_PREV_PANE:
        m_wndSplitter.ActivateNext(true);
        break;
    case ID_FILE_PRINT:
        OnFilePrintAccel();
        break;
    case ID_FILE_SAVE:
        OnFileSave();
        break;
    default:
        break; // cut, paste, undo, new, open: no behaviour
    }
    // A checkable item flips its own mark when chosen, and a command may change what the others
    // can do; this brings all of them back in line with the actual state.
    UpdateCommandUI();
}

void CMainFrame::OnViewToolBar()
{
    m_wndToolBar.setVisible(!m_wndToolBar.isVisibleTo(this));
}

void CMainFrame::OnFullView()
{
    // Side 0 is the panel, the first pane made in OnCreateClient.
    m_wndSplitter.ToggleSide(0);
}

void CMainFrame::OnFilePrintAccel()
{
    // Ctrl+P acts only while the page view is the active pane, whereas the menu's print command
    // reaches the view from either pane.
    if (m_pBookView && m_wndSplitter.GetActivePane() == m_pBookView)
        m_pBookView->OnFilePrint();
}

void CMainFrame::OnFileSave()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog is shown instead of the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The chosen file ends up empty, because the document has no contents: picking an existing
    // file discards what was in it. Without a document a temporary one does the same.
    if (m_pDoc)
        m_pDoc->OnSaveDocument(dialog.selectedFiles().constFirst());
    else
        CBookDoc().OnSaveDocument(dialog.selectedFiles().constFirst());
}

void CMainFrame::OnEditCopy()
{
    if (m_pBookView)
        m_pBookView->OnEditCopy();
}

void CMainFrame::OnEditSelectAll()
{
    if (m_pBookView)
        m_pBookView->OnEditSelectAll();
}

void CMainFrame::OnHelpFile()
{
    // The help is a page like the others: the reader's own view shows it,
    // whatever the desktop has (or lacks) for opening files. A help file
    // that is not there changes nothing.
    const QString strHelp = HelpFile();
    if (m_pBookView && QFileInfo(strHelp).isFile())
        m_pBookView->Navigate(strHelp);
}

void CMainFrame::OnFilePrintSetup()
{
    if (m_pBookView)
        m_pBookView->OnPageSetup();
}

void CMainFrame::OnFilePrint()
{
    // Both panes print the shown page on the default printer, without a dialog.
    if (m_pBookView)
        m_pBookView->OnPrint();
}

void CMainFrame::OnPrevPage()
{
    if (m_pLeftForm)
        m_pLeftForm->StepPage(-1);
}

void CMainFrame::OnNextPage()
{
    if (m_pLeftForm)
        m_pLeftForm->StepPage(1);
}

void CMainFrame::OnPrevVolume()
{
    // StepVolume reports false when it could not move, which is answered with the message that the
    // first volume is reached. Without a panel the test stops early and nothing is said.
    if (m_pLeftForm && !m_pLeftForm->StepVolume(-1))
        AppMessageBox(this, QStringLiteral("これ以上戻れません。もう巻一に至っています。"));
}

void CMainFrame::OnNextVolume()
{
    if (m_pLeftForm && !m_pLeftForm->StepVolume(1))
        AppMessageBox(this, QStringLiteral("もう最後の巻まで至りました。"));
}

void CMainFrame::OnPrevResult()
{
    // No message box here, unlike the volume steps: the answer at the ends of the result is left
    // to the panel.
    if (m_pLeftForm)
        m_pLeftForm->StepHitAcross(-1);
}

void CMainFrame::OnNextResult()
{
    if (m_pLeftForm)
        m_pLeftForm->StepHitAcross(1);
}

// Needs the panel, and runs after its first update so that the closing FollowHitShown has
// something to report.
void CMainFrame::CreateHitViews()
{
    m_pReadingPosition = new QLabel(this);
    m_pReadingPosition->setObjectName(QStringLiteral("ReadingPosition"));
    m_pReadingPosition->setToolTip(QStringLiteral("頁の中の箇所／検索結果の中の頁"));
    statusBar()->addPermanentWidget(m_pReadingPosition);
    // Messages from the panel disappear after 5000 ms; the reading position is a permanent widget
    // and stays beside them.
    connect(m_pLeftForm, &CLeftForm::statusMessage, this,
            [this](const QString& strText) { statusBar()->showMessage(strText, 5000); });

    m_pHitsDock = new QDockWidget(QStringLiteral("ヒット一覧"), this);
    m_pHitsDock->setObjectName(QStringLiteral("PageHitsDock"));
    m_pHitsList = new CPageHitsList(m_pHitsDock);
    m_pHitsDock->setWidget(m_pHitsList);
    addDockWidget(Qt::BottomDockWidgetArea, m_pHitsDock);
    // Hidden before the visibility handler is connected, so this first hiding does not run it.
    m_pHitsDock->hide();
    // The dock supplies this action and keeps its check mark in step with its own visibility, so
    // it needs no place in m_vecCommandActions.
    QAction* pToggle = m_pHitsDock->toggleViewAction();
    pToggle->setText(QStringLiteral("ヒット一覧(&H)"));
    pToggle->setObjectName(QStringLiteral("PageHitsToggle"));
    const QList<QAction*> vecPopups = menuBar()->actions();
    if (QMenu* pView = vecPopups.value(2) ? vecPopups.value(2)->menu() : nullptr) {
        // At this point the menu holds three entries, toolbar, status bar and 全表示, so the size is
        // not above 3 and the toggle is appended. AddViewCommands adds its separator and commands
        // after it.
        const QList<QAction*> vecItems = pView->actions();
        // After 全表示, before the view's reading commands.
        pView->insertAction(vecItems.size() > 3 ? vecItems.at(3) : nullptr, pToggle);
    }
    connect(m_pHitsDock, &QDockWidget::visibilityChanged, this, [this](bool bVisible) {
        // First shown about five rows high: the panel's list keeps its room.
        if (bVisible && !m_bHitsDockSized) {
            // Set once, so a height the user gives the dock later is kept when it is hidden and
            // shown again.
            m_bHitsDockSized = true;
            // With rows of 30 pixels this asks for 30 * 5 + 40 = 190 pixels.
            resizeDocks({m_pHitsDock}, {m_pHitsList->verticalHeader()->defaultSectionSize() * 5 + 40}, Qt::Vertical);
        }
        // While the dock was hidden FollowHitShown did not touch the list. Forgetting the listed
        // page forces it to be filled anew on showing.
        m_strListedPage.clear();
        FollowHitShown();
    });
    // A hit chosen in the list goes to the panel, and the panel's hitShownChanged comes back to
    // FollowHitShown, which marks the current hit.
    connect(m_pHitsList, &CPageHitsList::hitChosen, m_pLeftForm, &CLeftForm::ShowHitAnchor);
    connect(m_pLeftForm, &CLeftForm::hitShownChanged, this, &CMainFrame::FollowHitShown);
    FollowHitShown();
}

// The position text is brought up to date on each call, the list just while its dock is visible,
// so a hidden list costs nothing.
void CMainFrame::FollowHitShown()
{
    m_pReadingPosition->setText(m_pLeftForm->ReadingPositionText());
    if (!m_pHitsDock->isVisible())
        return;
    const CHitState& hits = m_pLeftForm->m_session.Hits();
    // Result, document and hit count together identify the list's contents. Going from hit 2 to
    // hit 3 of a page with 12 hits leaves the key the same, and only the selection moves; another
    // document or a different count fills the list again.
    const QString strPage = QStringLiteral("%1 %2 %3")
                                .arg(QString::fromStdString(hits.m_strShownResult))
                                .arg(hits.m_nShownDoc)
                                .arg(hits.m_nHitCount);
    if (strPage == m_strListedPage) {
        m_pHitsList->SelectAnchor(hits.m_nCurHit);
        return;
    }
    // Remembered so that the next step within this page takes the short way above.
    m_strListedPage = strPage;
    m_pHitsList->ShowHits(m_pLeftForm->HitsOfPageShown(), hits.m_nCurHit);
}
