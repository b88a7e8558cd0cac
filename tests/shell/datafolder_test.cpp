// Where the reader finds its data set and its shipped files, as built and
// as installed, and what it shows when there is no data set.

#include "shell/book.h"
#include "shell/datafolder.h"
#include "shell/nodatawnd.h"
#include "shell/versionoption.h"
#include "version/version.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <vector>

namespace {

// A folder counts as a data set by its record file alone: the reader's own
// open reports what else is missing or damaged.
void MakeRecordFile(const QString& strFolder)
{
    QDir().mkpath(strFolder);
    QFile file(strFolder + QStringLiteral("/Index-fl.h"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(DataFolder, ExecutableFolderOnlyWhenADataSetStandsThere)
{
    QTemporaryDir dir;
    const QString strExe = dir.filePath(QStringLiteral("bin"));
    const QString strUser = dir.filePath(QStringLiteral("home/.local/share/nadr/data"));
    QDir().mkpath(strExe);
    // An installed program: nothing beside it, the user's folder wins even
    // before anything was made there.
    EXPECT_EQ(ChooseDataFolder(strExe, strUser), strUser);
    MakeRecordFile(strUser);
    EXPECT_EQ(ChooseDataFolder(strExe, strUser), strUser);
    // A build folder with its data set beside the programs, as today.
    MakeRecordFile(strExe);
    EXPECT_EQ(ChooseDataFolder(strExe, strUser), strExe);
    // A folder named like the record file is no data set.
    QTemporaryDir other;
    QDir().mkpath(other.filePath(QStringLiteral("Index-fl.h")));
    EXPECT_FALSE(IsDataSetFolder(other.path()));
    EXPECT_FALSE(IsDataSetFolder(QString()));
}

TEST(DataFolder, UserFolderFollowsXdgDataHome)
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/nadr-xdg-test");
    EXPECT_EQ(UserDataFolder(), QStringLiteral("/tmp/nadr-xdg-test/nadr/data"));
    if (old.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
}

TEST(DataFolder, AFileOnTheCommandLineStandsForItsFolder)
{
    QTemporaryDir dir;
    MakeRecordFile(dir.path());
    const auto info = CBookApp::ParseCommandLine({QStringLiteral("nadr"), dir.filePath(QStringLiteral("Index-fl.h"))});
    ASSERT_TRUE(info.bOk);
    EXPECT_EQ(QDir(info.strDataFolder).canonicalPath(), QDir(dir.path()).canonicalPath());
}

TEST(DataFolder, VersionIsAskedOnlyByTheOptionItself)
{
    struct Case {
        std::vector<const char*> vecArgs;
        bool bAsked;
    } cases[] = {
        {{"nadr", "--version"}, true},
        {{"nadr", "-version"}, true},
        {{"nadr", "--embedding", "--version"}, true},
        {{"nadr"}, false},
        {{"nadr", "--search", "--version"}, false}, // the query is "--version"
        {{"nadr", "--data", "--version"}, false},
        {{"nadr", "--", "--version"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vecArgs.size());
        std::vector<char*> vecArgv;
        for (const char* psz : c.vecArgs)
            vecArgv.push_back(const_cast<char*>(psz));
        EXPECT_EQ(AskedForVersion(int(vecArgv.size()), vecArgv.data()), c.bAsked);
    }
    EXPECT_STRNE(nadr::kVersion, "");
}

TEST(NoDataPage, SaysWhereAndHowAndOpensOnlyADataSet)
{
    QTemporaryDir dir;
    const QString strFolder = dir.filePath(QStringLiteral("a <b> & c/nadr/data"));
    CNoDataWnd wnd(strFolder);
    const QString strText = wnd.Page()->toPlainText();
    // The folder appears in the commands as it must be typed, not as HTML.
    EXPECT_TRUE(strText.contains(QStringLiteral("nadr-cli build コーパス ") + strFolder)) << strText.toStdString();
    EXPECT_TRUE(strText.contains(QStringLiteral("nadr-cli import text")));

    QSignalSpy spy(&wnd, &CNoDataWnd::dataFolderChosen);
    EXPECT_FALSE(wnd.OpenFolder(dir.path())); // the message box is dropped by the test program
    EXPECT_EQ(spy.count(), 0);
    MakeRecordFile(strFolder);
    EXPECT_TRUE(wnd.OpenFolder(strFolder));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), strFolder);
}
