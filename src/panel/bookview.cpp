/*
 * Shows page files in a web view and adds printing, reading style, a right-click menu and
 * character tips. Navigate records the location and starts the load; when the browser reports the
 * new URL or the end of the load, the view scrolls to the hit. Mouse and wheel events of the
 * browser's child widgets come in through an event filter that event() installs on them. Printing
 * is asynchronous: StartPrint sets a busy flag, printFinished clears it, and the print commands do
 * nothing while it is set.
 */
#include "panel/bookview.h"

#include "panel/charhoverpage.h"
#include "panel/pagesetupdlg.h"

#include "platform/appmessage.h"

#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QMouseEvent>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWheelEvent>

namespace {
const QString kBlank = QStringLiteral("about:blank");
} // namespace

CBookView::CBookView(QWidget* pParent) : QWebEngineView(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The view filters its own events as well as those of its child widgets.
    installEventFilter(this);
    connect(this, &QWebEngineView::urlChanged, this, &CBookView::locationChanged);
    // Cleared whether the print succeeded or not; otherwise one failed job would block all later
    // ones.
    connect(this, &QWebEngineView::printFinished, this, [this](bool) { m_bPrinting = false; });
    // The engine may reset the zoom when a page loads.
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        setZoomFactor(m_style.Zoom());
        ScrollToHit();
    });
    // A step from hit to hit changes only the fragment: no new document,
    // so the style script does not run again.
    connect(this, &QWebEngineView::urlChanged, this, [this] { ScrollToHit(); });
    // The page that tells which character the pointer rests on.
    auto* pPage = new CCharHoverPage(this);
    // Has to come before m_style.Apply(page()) below, or the style would go to a page that is then
    // replaced.
    setPage(pPage);
    pPage->InstallHoverScript();
    connect(pPage, &CCharHoverPage::characterHovered, this, [this](char32_t codePoint) {
        m_hoveredChar = codePoint;
        if (codePoint == 0)
            QToolTip::hideText();
        emit characterHovered(codePoint);
    });
    m_style.Load();
    m_style.Apply(page());
    setZoomFactor(m_style.Zoom());
    OnInitialUpdate();
}

CBookView::~CBookView() = default;

void CBookView::OnInitialUpdate()
{
    // Set before loading, so that IsPageShown() answers no at once.
    m_urlLocation = QUrl(kBlank);
    load(m_urlLocation);
}

void CBookView::Navigate(const QString& strPath, const QString& strFragment)
{
    QUrl url = QUrl::fromLocalFile(strPath);
    // setFragment wants the name without its mark: "#0000" becomes "0000". A fragment that lacks
    // the "#" is ignored.
    if (strFragment.startsWith(QLatin1Char('#')))
        url.setFragment(strFragment.mid(1));
    m_urlLocation = url;
    load(url);
    // Sent without waiting for the browser. Its own urlChanged is passed on as the same signal, so
    // listeners may hear of one navigation twice.
    emit locationChanged();
}

void CBookView::ShowCharacterTip(char32_t codePoint, const QString& strTip)
{
    // If the pointer went from 一 to 二 while the tip for 一 was being prepared, 4E00 no longer
    // equals 4E8C and the late tip is dropped.
    if (codePoint == 0 || codePoint != m_hoveredChar || strTip.isEmpty())
        return;
    QToolTip::showText(QCursor::pos(), strTip, this);
}

void CBookView::ScrollToHit()
{
    // The engine scrolls to the fragment before the reading style and the
    // zoom have moved the text; in vertical writing that leaves the hit off
    // screen. Scrolling once more after both puts it in the middle.
    const QString strFragment = url().fragment();
    if (strFragment.isEmpty() || strFragment.contains(QLatin1Char('\'')))
        return;
    // The anchor is found by its name attribute, and a page without it stays where it is. The
    // application world sees the same document but keeps its variables apart from the page's own
    // scripts.
    page()->runJavaScript(QStringLiteral("(function () {"
                                         "  var a = document.getElementsByName('%1')[0];"
                                         "  if (a) a.scrollIntoView({block: 'center', inline: 'center'});"
                                         "})();")
                              .arg(strFragment),
                          QWebEngineScript::ApplicationWorld);
}

QString CBookView::GetLocationURL() const
{
    return m_urlLocation.isEmpty() ? kBlank : m_urlLocation.toString();
}

bool CBookView::IsPageShown() const
{
    return GetLocationURL() != kBlank;
}

void CBookView::OnEditCopy()
{
    triggerPageAction(QWebEnginePage::Copy);
}

void CBookView::OnEditSelectAll()
{
    triggerPageAction(QWebEnginePage::SelectAll);
}

void CBookView::StartPrint(QPrinter* pPrinter)
{
    // print() returns before the job is done, so the flag goes up first and pPrinter has to stay
    // alive until printFinished.
    m_bPrinting = true;
    print(pPrinter);
}

QString CBookView::NoPrinterMessage()
{
    return QStringLiteral("プリンターが見つかりません。プリンターを設定してから印刷して下さい。");
}

void CBookView::StepZoom(int nDirection)
{
    m_style.StepZoom(nDirection);
    setZoomFactor(m_style.Zoom());
    m_style.Save();
}

void CBookView::SetVerticalMode(bool bVertical)
{
    m_style.SetVertical(bVertical);
    m_style.Save();
    m_style.Apply(page());
    // Brings the tick into line when the mode was set from elsewhere than the menu. setChecked
    // does not emit triggered, so this cannot call back into SetVerticalMode. Before
    // ReadingActions() has run the list is empty and nothing happens.
    for (QAction* pAction : std::as_const(m_vecReadingActions))
        if (pAction->isCheckable())
            pAction->setChecked(bVertical);
}

void CBookView::ReloadReadingStyle()
{
    m_style.Load();
    // Passing the value just loaded keeps the mode and reuses the steps that restyle the page and
    // set the tick.
    SetVerticalMode(m_style.IsVertical());
}

QList<QAction*> CBookView::ReadingActions()
{
    // Built on the first call; later calls return the same actions, so keys and menus bound to
    // them stay valid.
    if (!m_vecReadingActions.isEmpty())
        return m_vecReadingActions;
    auto* pVertical = new QAction(QStringLiteral("縦書き(&W)"), this);
    pVertical->setObjectName(QStringLiteral("VerticalMode"));
    pVertical->setCheckable(true);
    pVertical->setChecked(m_style.IsVertical());
    connect(pVertical, &QAction::triggered, this, [this](bool bChecked) { SetVerticalMode(bChecked); });
    struct Zoom {
        const char* pszText;
        const char* pszName;
        // A list, because zooming in has two keys: on many keyboards "+" is Shift with "=", and
        // Ctrl+= spares the Shift.
        QList<QKeySequence> keys;
        int nDirection;
    } zooms[] = {
        {"拡大(&I)", "ZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, 1},
        {"縮小(&O)", "ZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, -1},
        {"標準の大きさ(&0)", "ZoomReset", {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0},
    };
    m_vecReadingActions.append(pVertical);
    for (const Zoom& zoom : zooms) {
        auto* pAction = new QAction(QString::fromUtf8(zoom.pszText), this);
        pAction->setObjectName(QString::fromLatin1(zoom.pszName));
        // The keys go to key actions of the window (menu items carry none).
        pAction->setProperty("keys", QVariant::fromValue(zoom.keys));
        // The direction is copied into the lambda, as the zooms array is gone by the time the
        // action fires.
        connect(pAction, &QAction::triggered, this, [this, n = zoom.nDirection] { StepZoom(n); });
        m_vecReadingActions.append(pAction);
    }
    return m_vecReadingActions;
}

void CBookView::OnPrint()
{
    if (m_bPrinting)
        return;
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // No printer: the page can still go to a PDF file.
        const QString strFile =
            QFileDialog::getSaveFileName(window(), QStringLiteral("PDF ファイルに印刷"), QString(),
                                         QStringLiteral("PDF (*.pdf)"), nullptr, QFileDialog::DontUseNativeDialog);
        // An empty name means the dialog was cancelled. "page" is written to "page.pdf", while
        // "page.PDF" keeps its name.
        if (!strFile.isEmpty())
            PrintToPdf(strFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                           ? strFile
                           : strFile + QStringLiteral(".pdf"));
        return;
    }
    // Set on each print, since the print dialog works on the same m_printer and may have chosen
    // another one.
    m_printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    StartPrint(&m_printer);
}

void CBookView::PrintToPdf(const QString& strFile)
{
    // The busy flag is left alone here: a PDF job ends with pdfPrintingFinished, not with the
    // printFinished that clears it. The layout comes from m_printer even when no printer is
    // installed.
    page()->printToPdf(strFile, m_printer.pageLayout());
}

void CBookView::OnFilePrint()
{
    if (m_bPrinting)
        return;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        AppMessageBox(window(), NoPrinterMessage());
        return;
    }
    // The dialog writes the accepted choices into m_printer, a member, so they carry over to later
    // prints.
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        StartPrint(&m_printer);
}

void CBookView::OnPageSetup()
{
    // The platform's page setup works only on a printer it drives.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        CPageSetupDlg dialog(m_printer.pageLayout(), this);
        // Stored in m_printer because PrintToPdf takes its layout from there.
        if (dialog.exec() == QDialog::Accepted)
            m_printer.setPageLayout(dialog.Layout());
        return;
    }
    QPageSetupDialog dialog(&m_printer, this);
    // The result is not needed: on acceptance the dialog itself puts the settings into m_printer.
    dialog.exec();
}

void CBookView::OnPrintPreview()
{
    if (m_bPrinting)
        return;
    QPrintPreviewDialog dialog(&m_printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pPrinter) {
        // The preview wants its pages drawn before it goes on; the view
        // prints asynchronously, so wait here for it (a bounded time: a
        // page that never finishes must not hang the window).
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Whichever comes first, the end of the print or the timeout of 30000 ms, leaves the loop.
        // The constructor's slot on printFinished was connected earlier and so runs earlier: after
        // a normal end the busy flag is already down.
        connect(this, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        StartPrint(pPrinter);
        timeout.start(30000);
        loop.exec();
    });
    dialog.exec();
}

QMenu* CBookView::ContextMenu()
{
    if (!IsPageShown())
        return nullptr;
    // The menu is made once and kept, but the state of the similar-passage action is set on each
    // call, because the selection changes in between.
    if (!m_pMenu) {
        m_pMenu = new QMenu(this);
        m_pMenu->setObjectName(QStringLiteral("RightClick"));
        QAction* pCopy = m_pMenu->addAction(QStringLiteral("コピー(&C)"), this, &CBookView::OnEditCopy);
        pCopy->setProperty("commandId", ID_CONTEXT_COPY);
        QAction* pAll = m_pMenu->addAction(QStringLiteral("すべて選択。"), this, &CBookView::OnEditSelectAll);
        pAll->setProperty("commandId", ID_CONTEXT_SELECT_ALL);
        QAction* pCited =
            m_pMenu->addAction(QStringLiteral("引用付きでコピー"), this, &CBookView::copyWithCitationRequested);
        pCited->setProperty("commandId", ID_CONTEXT_COPY_CITED);
        m_pSimilarAction = m_pMenu->addAction(QStringLiteral("類似箇所を検索"), this,
                                              [this] { emit similarSearchRequested(selectedText()); });
        m_pSimilarAction->setProperty("commandId", ID_CONTEXT_SIMILAR);
    }
    // The selection is the passage searched: nothing to search without one.
    m_pSimilarAction->setEnabled(!selectedText().trimmed().isEmpty());
    return m_pMenu;
}

void CBookView::OnRightButton(const QPoint& ptGlobal)
{
    if (QMenu* pMenu = ContextMenu()) {
        // popup() returns at once, so the mouse press that led here is finished while the menu is
        // still open.
        m_pShownMenu = pMenu;
        pMenu->popup(ptGlobal);
    }
}

bool CBookView::event(QEvent* pEvent)
{
    // The browser's render widget is a child made when the first page
    // loads; its mouse events pass through the filter below.
    if (pEvent->type() == QEvent::ChildAdded) {
        // ChildAdded can arrive while the child is still being constructed, so it is used only as
        // a QObject, which is enough to install the filter.
        QObject* pChild = static_cast<QChildEvent*>(pEvent)->child();
        if (pChild && pChild->isWidgetType())
            pChild->installEventFilter(this);
    }
    return QWebEngineView::event(pEvent);
}

bool CBookView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    if (type == QEvent::Wheel) {
        auto* pWheel = static_cast<QWheelEvent*>(pEvent);
        // Ctrl with the wheel is consumed, or the browser would zoom as well. An angle of 120
        // steps in, -120 steps out, and 0, as from a sideways wheel, does nothing but is still
        // consumed. Without Ctrl the event goes on and scrolls the page.
        if (pWheel->modifiers() & Qt::ControlModifier) {
            const int nDelta = pWheel->angleDelta().y();
            if (nDelta != 0)
                StepZoom(nDelta > 0 ? 1 : -1);
            return true;
        }
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() == Qt::RightButton) {
            // In a quick second right click the press arrives as a double-click, so that opens the
            // menu too. The release opens nothing, but is consumed so that the browser does not
            // get a release without its press.
            if (type != QEvent::MouseButtonRelease)
                OnRightButton(pMouse->globalPosition().toPoint());
            return true;
        }
    } else if (type == QEvent::ContextMenu) {
        return true;
    }
    return QWebEngineView::eventFilter(pWatched, pEvent);
}

// An accepted event is not passed on to the parent widget.
void CBookView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    // The browser's menu is replaced by the one shown on the right press.
    pEvent->accept();
}
