#pragma once
// The start-up animation: "main.gif" (SharedFile: beside the executable or installed), played
// over the whole screen until a key or mouse button is pressed anywhere in
// the application (the press is swallowed) or the timeout passes. No file,
// or a start with --embedding, means no splash. It is shown at most once.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QEvent;
class QLabel;
class QMovie;
class QTimer;

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    // Whether the splash may be shown; set once at start-up.
    static void EnableSplash(bool bEnable);
    // Shows the splash over pParent if enabled and not shown before.
    static void ShowSplash(QWidget* pParent);
    // Called for every event before it is delivered: true when the event
    // ended the splash (or belongs to a key press that will) and must not be
    // delivered.
    static bool FilterAppMessage(QEvent* pEvent);

    // The splash on screen, or null.
    static CSplashWnd* Current() { return s_pSplash; }

    // Defaults: SharedFile("main.gif"), 50 seconds. Tests shorten
    // the timeout and name their own movie.
    static void SetMovieFile(const QString& strPath) { s_strMovieFile = strPath; }
    static QString MovieFile();
    static void SetTimeout(int nMilliseconds) { s_nTimeoutMs = nMilliseconds; }

    ~CSplashWnd() override;

    QMovie* Movie() const { return m_pMovie; }

protected:
    explicit CSplashWnd(QWidget* pParent);
    bool Create();
    void HideSplashScreen();

    static bool s_bShowSplash;
    static bool s_bShown;
    static CSplashWnd* s_pSplash;
    static QString s_strMovieFile;
    static int s_nTimeoutMs;

    QMovie* m_pMovie = nullptr;
    QLabel* m_pLabel = nullptr;
    QTimer* m_pTimer = nullptr;
    QRect m_rcScreen;
    QPointer<QWidget> m_pMainWnd;
};
