/*
 * Shows an animated picture over the whole screen until a key, a mouse press or a timeout ends it.
 * EnableSplash has to come before ShowSplash, since showing is off at the start. The one live
 * splash is held in s_pSplash, which FilterAppMessage consults for each event passed to it. Both
 * the timer and the filter end in HideSplashScreen, which clears that pointer at once and deletes
 * the object later.
 */
#include "shell/splash.h"

#include "shell/datafolder.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

bool CSplashWnd::s_bShowSplash = false;
bool CSplashWnd::s_bShown = false;
CSplashWnd* CSplashWnd::s_pSplash = nullptr;
QString CSplashWnd::s_strMovieFile;
int CSplashWnd::s_nTimeoutMs = 50000;

// Enabling also forgets an earlier showing, so the next ShowSplash can show again. Disabling only
// stops later calls; a splash already up stays.
void CSplashWnd::EnableSplash(bool bEnable)
{
    s_bShowSplash = bEnable;
    if (bEnable)
        s_bShown = false;
}

QString CSplashWnd::MovieFile()
{
    return s_strMovieFile.isEmpty() ? SharedFile(QStringLiteral("main.gif")) : s_strMovieFile;
}

void CSplashWnd::ShowSplash(QWidget* pParent)
{
    if (!s_bShowSplash || s_bShown || s_pSplash)
        return;
    // Leaves s_bShown false, as a failed Create does, so a later call can try again.
    if (!QFileInfo(MovieFile()).isFile())
        return;
    s_pSplash = new CSplashWnd(pParent);
    if (!s_pSplash->Create()) {
        delete s_pSplash; // the destructor clears s_pSplash
        return;
    }
    s_bShown = true;
    s_pSplash->showFullScreen();
    s_pSplash->raise();
}

CSplashWnd::CSplashWnd(QWidget* pParent)
    : QWidget(pParent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_pMainWnd(pParent)
{
    // Closing only hides the window; deletion is left to HideSplashScreen or to the parent.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(QString());
}

CSplashWnd::~CSplashWnd()
{
    if (s_pSplash == this)
        s_pSplash = nullptr;
}

bool CSplashWnd::Create()
{
    QScreen* pScreen = m_pMainWnd ? m_pMainWnd->screen() : QGuiApplication::primaryScreen();
    m_rcScreen = pScreen ? pScreen->geometry() : QRect(0, 0, 1024, 768);

    m_pMovie = new QMovie(MovieFile(), QByteArray(), this);
    if (!m_pMovie->isValid())
        return false;
    m_pMovie->setCacheMode(QMovie::CacheAll);

    setGeometry(m_rcScreen);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x1e, 0x19, 0x14));
    setPalette(pal);
    setAutoFillBackground(true);

    m_pLabel = new QLabel(this);
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pLabel->setMovie(m_pMovie);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pLabel);
    m_pMovie->start();

    m_pTimer = new QTimer(this);
    m_pTimer->setSingleShot(true);
    connect(m_pTimer, &QTimer::timeout, this, &CSplashWnd::HideSplashScreen);
    // Unless changed, 50000 ms: the splash goes by itself after 50 seconds.
    m_pTimer->start(s_nTimeoutMs);
    return true;
}

void CSplashWnd::HideSplashScreen()
{
    if (m_pMovie)
        m_pMovie->stop();
    // Done before the deferred deletion, so the filter lets the next events through and the
    // destructor leaves a newer splash's pointer alone.
    if (s_pSplash == this)
        s_pSplash = nullptr;
    hide();
    if (m_pMainWnd)
        m_pMainWnd->update();
    // The event that ended the splash may still be on its way through this
    // window; the object goes once the event loop is back.
    deleteLater();
}

bool CSplashWnd::FilterAppMessage(QEvent* pEvent)
{
    if (!s_pSplash || !pEvent)
        return false;
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride:
        // A key press is first offered to the shortcuts (F3, Ctrl+P, ...).
        // Claiming it keeps the shortcut from firing; the key press that
        // follows then ends the splash.
        pEvent->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        s_pSplash->HideSplashScreen();
        return true;
    // Paint, timer and mouse-move events pass, so the movie and the timeout keep running.
    default:
        return false;
    }
}
