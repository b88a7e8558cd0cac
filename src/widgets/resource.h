#pragma once
// Resource and command identifiers of the desktop program, and the one
// place that names the program. Numbers are the ones the menus,
// accelerators and toolbar are defined with; pictures live in the Qt
// resource file res/nadr.qrc and are reached through BitmapPath().

#include <QBrush>
#include <QString>

class QWidget;

// The program's short name: the caption of the main window, the title of
// every message box and the application name the profile is stored under.
inline constexpr const char* kProgramName = "book";

// Document template (menu, accelerators, toolbar, large icon) and icons.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDI_SMALL = 143;

// Commands of the main menu (IDR_MAINFRAME), the accelerators and the toolbar.
inline constexpr int ID_FULL_VIEW = 32774; // "全表示(&p)": hide or show the left pane
inline constexpr int ID_PRINT_SETUP = 32776; // "印刷設定(&S)"
inline constexpr int ID_PRINT = 32777; // "印刷(&P)"
inline constexpr int ID_SELECT_ALL = 32778; // "すべて選択(&Q)"
inline constexpr int ID_PREV_PAGE = 32780; // "上の頁へ(&P)"
inline constexpr int ID_NEXT_PAGE = 32781; // "次の頁へ(&N)"
inline constexpr int ID_SLIDER_SLOT = 32787; // toolbar placeholder for the slider
inline constexpr int ID_PAGEEDIT_SLOT = 32788; // toolbar placeholder for the page box
inline constexpr int ID_NEXT_VOLUME = 32790; // "次の巻へ"
inline constexpr int ID_PREV_VOLUME = 32791; // "上の巻へ"
inline constexpr int ID_HELP_FILE = 32798; // "ヘルプ"
inline constexpr int ID_PREV_RESULT = 32805; // "上の検索結果"
inline constexpr int ID_NEXT_RESULT = 32806; // "次の検索結果"

inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PRINT = 57607; // Ctrl+P: printed by the page view when it is active
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392; // also the toolbar's control id
inline constexpr int ID_VIEW_STATUS_BAR = 59393; // shows and hides the status bar
inline constexpr int kFirstPaneId = 59648; // the splitter's first pane

// Toolbar controls.
inline constexpr int IDC_PAGE_SLIDER = 101;
inline constexpr int IDC_PAGE_EDIT = 102;

// Bitmaps.
inline constexpr int IDB_BOOK_OPEN = 159; // contents tree, selected item
inline constexpr int IDB_BOOK_CLOSED = 160; // contents tree, other items
inline constexpr int IDB_ABOUT = 168;
inline constexpr int IDB_TOOLBAR_BACKGROUND = 171;
inline constexpr int IDB_TOOLBAR_NORMAL = 172;
inline constexpr int IDB_TOOLBAR_DISABLED = 173;
inline constexpr int IDB_TOOLBAR_HOT = 174;
inline constexpr int IDB_PREV_PAGE = 184;
inline constexpr int IDB_NEXT_PAGE = 185;

// Dialog template of the about box.
inline constexpr int IDD_ABOUTBOX = 165;

// The Qt resource path of a bitmap or icon id; empty for an unknown id.
QString BitmapPath(int nId);

// A brush tiled with bitmap `nId`; Qt::NoBrush for 0, an unknown id or a
// bitmap that does not load.
QBrush BitmapBrush(int nId);
// Fills `widget` with a tiled `brush` (BitmapBrush) from its parent's
// origin, so that a child on a tiled parent shows no seam.
void PaintParentTiling(QWidget& widget, const QBrush& brush);

// The string resource of a command: "prompt\ntooltip". Empty when the
// command has none.
QString CommandString(int nId);

// Ensures the pictures compiled into the widget library are registered
// (needed when the library is linked statically into a program).
void InitWidgetResources();
