#pragma once
// The main window: the menu bar, the accelerators, the navigation toolbar and
// the two-pane splitter with the search panel on the left and the page view
// on the right. It is the one place that knows both the shell and the
// panel: it routes the commands and the toolbar's slider to the panel and
// the panel's page counter and slider range to the toolbar; the rules
// behind the navigation commands live in the panel's reader session.

#include "shell/scrolltoolbar.h"
#include "shell/st_splitterwnd.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>

#include <vector>

class CBookDoc;
class CBookmarkMenu;
class CCharInfoTips;
class CPageHitsList;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class CBookView;
class CLeftForm;
class QAction;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    struct MenuItem {
        int nPopup; // index of the popup in kMenuPopups
        int nId; // command id, 0 for a separator
        const char* pszText;
    };
    struct Accelerator {
        QKeySequence key;
        int nId;
    };
    // The popups and items of the menu bar, in order.
    static const std::vector<const char*>& MenuPopups();
    static const std::vector<MenuItem>& MenuItems();
    // Accelerator table 128.
    static const std::vector<Accelerator>& Accelerators();

    explicit CMainFrame(CBookDoc* pDoc = nullptr, QWidget* pParent = nullptr);
    // Starts the companion program, then lets the members go: the toolbar,
    // then the splitter, which records the pane sizes.
    ~CMainFrame() override;

    // Builds the window: splash, toolbar, caption, icons, splitter and
    // panes. False when the toolbar cannot be made; the application then
    // ends.
    bool LoadFrame();

    // The action of a menu command or an accelerator, or null.
    QAction* FindAction(int nId) const;
    // Carries out a command as the menu, the toolbar or a key would.
    void OnCommand(int nId);
    // Whether a command is available now; the menu, the toolbar and the
    // accelerators follow it.
    bool IsCommandEnabled(int nId) const;
    // Brings every action's enabled and checked state up to date.
    void UpdateCommandUI();
    // Starts with strQuery in the panel's keyword field and searches it
    // (nadr --search).
    void SearchAtStart(const QString& strQuery);

    // The companion program started at exit: "end" in the executable's
    // folder unless set otherwise.
    static void SetCompanionProgram(const QString& strPath) { s_strCompanion = strPath; }
    static QString CompanionProgram();

    // The help page opened by the help command: the profile entry
    // Settings/HelpFile, by default SharedFile("help.html").
    static QString HelpFile();

    ST_SplitterWnd m_wndSplitter{0};
    CBookView* m_pBookView = nullptr;
    CLeftForm* m_pLeftForm = nullptr;
    CSCrollToolBar m_wndToolBar;

    CBookDoc* GetDocument() const { return m_pDoc; }

    // Command handlers. The navigation commands act on the panel's state;
    // the volume commands show their messages when there is no volume in
    // that direction.
    void OnFilePrintSetup();
    void OnFilePrint();
    void OnFilePrintAccel();
    void OnFileSave();
    void OnEditCopy();
    void OnEditSelectAll();
    void OnViewToolBar();
    void OnFullView();
    void OnPrevPage();
    void OnNextPage();
    void OnPrevVolume();
    void OnNextVolume();
    void OnPrevResult();
    void OnNextResult();
    void OnHelpFile();

protected:
    bool OnCreateClient();
    void ConnectPanel();
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void CreateMenus();
    void CreateAccelerators();
    // The view's own commands in the ファイル and 表示 menus.
    void AddViewCommands();
    // Back, forward, go to, copy with citation and bookmarks.
    void AddReaderCommands();
    // The character finder and the settings dialog in the 編集 menu.
    void AddReaderAids(QMenu* pEdit, QAction* pFinder, QAction* pSettings);
    // The status bar with where the reader is among the hits, and the
    // find-all list of the page's hits in a dock below the panes.
    void CreateHitViews();
    // Brings the status text and the find-all list up to the page on screen.
    void FollowHitShown();
    void UpdateReaderCommands();
    // Binds keys to a menu command through a key action of the window.
    void AddKeys(QAction* pCommand, const QList<QKeySequence>& keys);
    // Writes a command's key beside its menu item.
    static void ShowKeyInMenu(QAction* pItem, const QKeySequence& key);

public:
    // Go to: shows the page a typed citation names, or says that it names none.
    bool GoToTyped(const QString& strTyped);
    // The selection of the page followed by its citation, to the clipboard.
    void OnCopyWithCitation();
    QAction* m_pBackAction = nullptr;
    QAction* m_pForwardAction = nullptr;
    QLineEdit* m_pGoToField = nullptr;
    QToolBar* m_pReaderBar = nullptr; // back, forward and the go-to field
    CBookmarkMenu* m_pBookmarkMenu = nullptr;
    QLabel* m_pReadingPosition = nullptr; // "3/7 · 12/5 840" in the status bar
    QDockWidget* m_pHitsDock = nullptr;
    CPageHitsList* m_pHitsList = nullptr;
    // What the page view's tooltip says of the character under the pointer.
    CCharInfoTips* m_pCharTips = nullptr;

private:
    void StartCompanion();

    CBookDoc* m_pDoc = nullptr;
    QHash<int, QAction*> m_mapActions;
    QList<QAction*> m_vecCommandActions; // menu items and accelerators
    // The result page the find-all list was filled for (its file, document
    // and hit count): a step on the same page only moves the selection.
    QString m_strListedPage;
    bool m_bHitsDockSized = false;
    static QString s_strCompanion;
};
