#pragma once
// The page view, right pane of the main frame: shows the page files that
// the panel writes. Its location is its only state; "about:blank" means
// that no page is shown (so at start, before the first page).
//
// The browser's own right-click menu never shows: a right press over the
// view is consumed, and while a page is shown the view's own menu (copy,
// "すべて選択。", copy with citation, search the selection as a similar
// passage) pops up instead.

#include "panel/readingstyle.h"

#include <QList>
#include <QPrinter>
#include <QUrl>
#include <QWebEngineView>

#include <memory>

class QAction;
class QMenu;

class CBookView : public QWebEngineView {
    Q_OBJECT
public:
    // Commands of context menu 130.
    static constexpr int ID_CONTEXT_COPY = 32771;
    static constexpr int ID_CONTEXT_SELECT_ALL = 32772;
    static constexpr int ID_CONTEXT_COPY_CITED = 32773;
    static constexpr int ID_CONTEXT_SIMILAR = 32774;

    explicit CBookView(QWidget* pParent = nullptr);
    ~CBookView() override;

    // Starts blank.
    void OnInitialUpdate();
    // Shows a file; strFragment is empty or "#" and an anchor ("#0000"),
    // to which the view scrolls. The file is not checked.
    void Navigate(const QString& strPath, const QString& strFragment = QString());
    // The location as text: "about:blank", or the file URL with its
    // fragment. It is the last location asked for: the browser loads on its
    // own and reports its URL only later, while the commands must follow
    // what was shown at once.
    QString GetLocationURL() const;
    // A page is shown unless the location is "about:blank".
    bool IsPageShown() const;

    // Browser commands on the shown page; results are not looked at.
    void OnEditCopy();
    void OnEditSelectAll();
    // Prints on the default printer without a dialog; without a printer it
    // asks for a PDF file to print into. Nothing while a print is running.
    void OnPrint();
    // Prints the shown page into the PDF file strFile with the page setup
    // of the view's printer; pdfPrintingFinished tells how it went.
    void PrintToPdf(const QString& strFile);
    // Page setup of the view's printer (a modal dialog): the platform's
    // with a printer installed, the reader's own for PDF files otherwise.
    void OnPageSetup();
    // Print preview of the shown page (a modal dialog).
    void OnPrintPreview();
    // Ctrl+P while this pane is active: the print dialog, then printing.
    void OnFilePrint();
    // Brings the anchor of the URL's fragment (the hit shown) to the middle
    // of the view.
    void ScrollToHit();
    // The text shown when there is no printer to print on.
    static QString NoPrinterMessage();

    // The character the pointer rests on (characterHovered), 0 for none.
    char32_t HoveredCharacter() const { return m_hoveredChar; }
    // Shows strTip by the pointer when codePoint is still the character
    // it rests on (what is known of it may come later than the pointer).
    void ShowCharacterTip(char32_t codePoint, const QString& strTip);

    // Reading comfort, kept in the profile: zoom steps (nDirection > 0 in,
    // < 0 out, 0 the normal size) and vertical writing.
    void StepZoom(int nDirection);
    void SetVerticalMode(bool bVertical);
    const CReadingStyle& ReadingStyle() const { return m_style; }
    // The settings dialog changed the profile: the page is dressed anew.
    void ReloadReadingStyle();
    // The view's commands for the 表示 menu: 縦書き (checkable), 拡大,
    // 縮小, 標準の大きさ. Their keys (Ctrl++, Ctrl+-, Ctrl+0) are in each
    // action's property "keys" (a QList<QKeySequence>) for the window to
    // bind. Owned by the view.
    QList<QAction*> ReadingActions();

    // The right-click menu, or null while no page is shown: コピー,
    // すべて選択。, 引用付きでコピー and 類似箇所を検索, the last enabled only
    // while text is selected. Owned by the view.
    QMenu* ContextMenu();
    // The menu that the last right press popped up, or null.
    QMenu* ShownContextMenu() const { return m_pShownMenu; }

signals:
    // The location changed (a page was shown or scrolled to an anchor).
    void locationChanged();
    // "引用付きでコピー" was chosen in the view's menu.
    void copyWithCitationRequested();
    // "類似箇所を検索" was chosen in the view's menu with this text selected.
    void similarSearchRequested(const QString& strSelection);
    // The pointer came to rest on a character of the page (0: off the text).
    void characterHovered(char32_t codePoint);

protected:
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    // Right press or double-click over the view: consumed; the view's menu
    // while a page is shown.
    void OnRightButton(const QPoint& ptGlobal);
    void StartPrint(QPrinter* pPrinter);

    CReadingStyle m_style;
    QList<QAction*> m_vecReadingActions;
    QUrl m_urlLocation;
    QPrinter m_printer;
    bool m_bPrinting = false;
    QMenu* m_pMenu = nullptr;
    QAction* m_pSimilarAction = nullptr;
    QMenu* m_pShownMenu = nullptr;
    char32_t m_hoveredChar = 0;
};
