#include "shell/book.h"

#include "platform/platform.h"
#include "shell/aboutdlg.h"
#include "shell/bookdoc.h"
#include "shell/datafolder.h"
#include "shell/mainfrm.h"
#include "widgets/resource.h"
#include "shell/splash.h"
#include "version/version.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QScreen>
#include <QTimer>

#include <cstdio>

CBookApp::CBookApp(int& argc, char** argv) : QApplication(argc, argv)
{
    m_timerStart.start();
    InitWidgetResources();
    setOrganizationName(QString::fromLatin1(platform::kProfileOrganization));
    setApplicationName(QString::fromUtf8(kProgramName));
    setApplicationDisplayName(QString::fromUtf8(kProgramName));
    setApplicationVersion(QString::fromLatin1(nadr::kVersion));
    // Ties the windows to the desktop entry (its icon and name in the
    // task bar on Wayland).
    setDesktopFileName(QStringLiteral("nadr"));
    LoadQtTranslations();
}

void CBookApp::LoadQtTranslations()
{
    // Qt's own dialogs (page setup, print, file) speak Japanese like the
    // rest when Qt's translations are installed; without them they stay in
    // English and nothing else changes.
    const QString strFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& strName : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto* pTranslator = new QTranslator(this);
        if (pTranslator->load(QLocale(QLocale::Japanese, QLocale::Japan), strName, QStringLiteral("_"), strFolder))
            installTranslator(pTranslator);
        else
            delete pTranslator;
    }
}

CBookApp::~CBookApp()
{
    delete m_pMainFrame.data();
    delete m_pNoDataWnd.data();
    platform::RemovePrivateTempFolder();
}

CBookApp* CBookApp::Instance()
{
    return qobject_cast<CBookApp*>(QCoreApplication::instance());
}

CBookApp::CommandLineInfo CBookApp::ParseCommandLine(const QStringList& vecArgs)
{
    CommandLineInfo info;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption optData(QStringLiteral("data"), QStringLiteral("Folder of the data set."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption optSearch(QStringLiteral("search"), QStringLiteral("Search QUERY at start."),
                                       QStringLiteral("QUERY"));
    const QCommandLineOption optEmbedding({QStringLiteral("embedding"), QStringLiteral("Embedding")},
                                          QStringLiteral("Start without the splash."));
    const QCommandLineOption optAutomation({QStringLiteral("automation"), QStringLiteral("Automation")},
                                           QStringLiteral("Start without the splash."));
    QCommandLineOption optQuit(QStringLiteral("quit-after-show"),
                               QStringLiteral("Print the start-up time and quit once the window is shown."));
    optQuit.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({optData, optSearch, optEmbedding, optAutomation, optQuit});
    if (!parser.parse(vecArgs)) {
        info.bOk = false;
        info.strError = parser.errorText();
        return info;
    }
    const QStringList vecPositional = parser.positionalArguments();
    if (vecPositional.size() > 1 || (vecPositional.size() == 1 && parser.isSet(optData))) {
        info.bOk = false;
        info.strError = QStringLiteral("unexpected argument '%1'").arg(vecPositional.constLast());
        return info;
    }
    // A search given on the command line wants its result at once.
    info.bShowSplash = !parser.isSet(optEmbedding) && !parser.isSet(optAutomation) && !parser.isSet(optSearch);
    info.strDataFolder = parser.value(optData);
    if (vecPositional.size() == 1) {
        // A file dropped on the launcher stands for the data set it is in.
        const QFileInfo fileInfo(vecPositional.constFirst());
        info.strDataFolder = fileInfo.isFile() ? fileInfo.absolutePath() : vecPositional.constFirst();
    }
    info.bHasSearch = parser.isSet(optSearch);
    info.strSearch = parser.value(optSearch);
    info.bQuitAfterShow = parser.isSet(optQuit);
    return info;
}

QString CBookApp::DataFolder() const
{
    return m_cmdInfo.strDataFolder.isEmpty() ? DefaultDataFolder() : m_cmdInfo.strDataFolder;
}

bool CBookApp::InitInstance()
{
    m_cmdInfo = ParseCommandLine(arguments());
    if (!m_cmdInfo.bOk) {
        std::fprintf(stderr,
                     "nadr: %s\nusage: nadr [--data DIR | DIR] [--search QUERY] [--embedding]\n"
                     "       nadr --version\n",
                     qPrintable(m_cmdInfo.strError));
        return false;
    }
    // A folder named on the command line opens as today, with the usual
    // message when it holds no data set; only the default folder, empty
    // after a fresh install, gets the page that says how to make one.
    if (m_cmdInfo.strDataFolder.isEmpty() && !IsDataSetFolder(DataFolder())) {
        ShowNoDataPage();
        return true;
    }
    CSplashWnd::EnableSplash(m_cmdInfo.bShowSplash);
    return OpenMainFrame();
}

void CBookApp::ShowNoDataPage()
{
    m_pNoDataWnd = new CNoDataWnd(DataFolder());
    m_pNoDataWnd->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_pNoDataWnd, &CNoDataWnd::dataFolderChosen, this, [this](const QString& strFolder) {
        SetDataFolder(strFolder);
        CSplashWnd::EnableSplash(false);
        if (m_pNoDataWnd)
            m_pNoDataWnd->hide();
        if (OpenMainFrame() && m_pNoDataWnd)
            m_pNoDataWnd->close();
        else if (m_pNoDataWnd)
            m_pNoDataWnd->show();
    });
    m_pNoDataWnd->show();
}

bool CBookApp::OpenMainFrame()
{
    m_pDoc = std::make_unique<CBookDoc>();
    m_pDoc->OnNewDocument();
    m_pMainFrame = new CMainFrame(m_pDoc.get());
    if (!m_pMainFrame->LoadFrame()) {
        delete m_pMainFrame.data();
        return false;
    }
    // Without a window manager "maximised" means nothing; the geometry of
    // the screen's work area gives the same picture there.
    if (QScreen* pScreen = m_pMainFrame->screen())
        m_pMainFrame->setGeometry(pScreen->availableGeometry());
    m_pMainFrame->showMaximized();
    m_pMainFrame->update();
    // The splash was shown before the frame; it stays on top of it.
    if (CSplashWnd* pSplash = CSplashWnd::Current()) {
        pSplash->raise();
        pSplash->activateWindow();
    }

    // --search: the window comes up first, then the search runs in it.
    if (m_cmdInfo.bHasSearch) {
        QTimer::singleShot(0, this, [this] {
            if (m_pMainFrame)
                m_pMainFrame->SearchAtStart(m_cmdInfo.strSearch);
        });
    }

    if (m_cmdInfo.bQuitAfterShow) {
        QTimer::singleShot(0, this, [this] {
            std::fprintf(stderr, "nadr: main window shown after %lld ms\n",
                         static_cast<long long>(m_timerStart.elapsed()));
            if (m_pMainFrame)
                m_pMainFrame->close();
            quit();
        });
    }
    return true;
}

int CBookApp::ExitInstance(int nExitCode)
{
    delete m_pMainFrame.data();
    delete m_pNoDataWnd.data();
    platform::RemovePrivateTempFolder();
    return nExitCode;
}

bool CBookApp::notify(QObject* pReceiver, QEvent* pEvent)
{
    if (CSplashWnd::FilterAppMessage(pEvent))
        return true;
    return QApplication::notify(pReceiver, pEvent);
}

void CBookApp::OnAppAbout(QWidget* pParent)
{
    CAboutDlg dlg(pParent);
    dlg.exec();
}
