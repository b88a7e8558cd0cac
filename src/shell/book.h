#pragma once
// The application object: reads the command line, creates the one document
// and the main frame, shows it maximised, and offers every event to the
// splash before it is delivered.
//
// Command line: nadr [--data DIR | DIR] [--search QUERY] [--embedding]
//   --data DIR      read the data set from DIR instead of the default folder
//                   (DefaultDataFolder); a lone DIR means the same (the
//                   desktop entry passes the folder it was given that way)
//   --search QUERY  start with QUERY in the keyword field and search it
//   --embedding     (also --automation) start without the splash

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class CBookDoc;
#include "shell/mainfrm.h"
#include "shell/nodatawnd.h"

class CBookApp : public QApplication {
    Q_OBJECT
public:
    struct CommandLineInfo {
        bool bOk = true; // false: usage error, strError says why
        QString strError;
        bool bShowSplash = true; // off with --embedding or --automation
        QString strDataFolder; // empty: DefaultDataFolder()
        QString strSearch;
        bool bHasSearch = false;
        bool bQuitAfterShow = false; // for measurements: quit once the window is up
    };
    // Parses the arguments (the first one is the program).
    static CommandLineInfo ParseCommandLine(const QStringList& vecArgs);

    CBookApp(int& argc, char** argv);
    ~CBookApp() override;

    // Start-up: true when the main window is up, false to end at once.
    bool InitInstance();
    // Clean-up after the event loop: deletes the frame (starting the
    // companion program and recording the pane sizes) and removes the
    // private temporary folder. Returns nExitCode.
    int ExitInstance(int nExitCode);

    bool notify(QObject* pReceiver, QEvent* pEvent) override;

    // The about box, run modally.
    static void OnAppAbout(QWidget* pParent = nullptr);

    const CommandLineInfo& CommandLine() const { return m_cmdInfo; }
    // The folder of the data set: --data, else DefaultDataFolder().
    QString DataFolder() const;
    // Sets the data folder as --data would (for programs that build the
    // frame themselves, such as tests).
    void SetDataFolder(const QString& strFolder) { m_cmdInfo.strDataFolder = strFolder; }
    CMainFrame* MainFrame() const { return m_pMainFrame; }
    CBookDoc* Document() const { return m_pDoc.get(); }
    // The running application object, or null when the application is not a CBookApp.
    static CBookApp* Instance();
    // The page shown instead of the frame when there is no data set, or null.
    CNoDataWnd* NoDataWnd() const { return m_pNoDataWnd; }

private:
    // Creates and shows the main frame on DataFolder(); false when it failed.
    bool OpenMainFrame();
    // Shows the page that says how to make a data set; opening a folder
    // from it replaces it by the main frame.
    void ShowNoDataPage();
    // Installs Qt's Japanese translations when they are installed.
    void LoadQtTranslations();
    CommandLineInfo m_cmdInfo;
    std::unique_ptr<CBookDoc> m_pDoc;
    QPointer<CMainFrame> m_pMainFrame;
    QPointer<CNoDataWnd> m_pNoDataWnd;
    QElapsedTimer m_timerStart;
};
