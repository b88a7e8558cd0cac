// The platform layer: profile, private temporary folder, silent starts.

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// Checks the platform functions through what they leave behind: profile entries read back by
// section and entry name, a private folder inspected on disk, and the return values of starts that
// cannot succeed. The profile tests pass a third argument to tell a missing entry from an empty
// one. The folder test depends on its order, since it follows one folder through creation,
// repeated request, removal and replacement.
TEST(Platform, ProfileStoresStringsBySectionAndEntry)
{
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("SplitterWnd"), QStringLiteral("Absent"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(platform::WriteProfileString(QStringLiteral("SplitterWnd"), QStringLiteral("Panes_7"),
                                             QStringLiteral("-1 260 -1 707")));
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("SplitterWnd"), QStringLiteral("Panes_7")),
              QStringLiteral("-1 260 -1 707"));
    // The entry name exists only under the other section; with no default passed, the result
    // compares equal to an empty string.
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("Other"), QStringLiteral("Panes_7")), QString());
}

TEST(Platform, SeveralEntriesOfASectionAreWrittenTogether)
{
    ASSERT_TRUE(
        platform::WriteProfileString(QStringLiteral("History"), QStringLiteral("Search01"), QStringLiteral("old")));
    EXPECT_TRUE(
        platform::WriteProfileStrings(QStringLiteral("History"), {{QStringLiteral("Search00"), QStringLiteral("a")},
                                                                  {QStringLiteral("Search01"), QString()}}));
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("History"), QStringLiteral("Search00")), QStringLiteral("a"));
    // The null string stored over "old" leaves an empty entry, not a missing one: a missing entry
    // would return the default "d".
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("History"), QStringLiteral("Search01"), QStringLiteral("d")),
              QString());
}

TEST(Platform, PrivateTempFolderIsOwnerOnlyAndRemovedWithItsFiles)
{
    const QString strDir = platform::PrivateTempFolder();
    ASSERT_FALSE(strDir.isEmpty());
    EXPECT_EQ(platform::PrivateTempFolder(), strDir) << "one folder per process";
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(strDir).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A file inside makes the removal prove that a folder with contents goes too.
    QFile page(strDir + QStringLiteral("/windows.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();
    platform::RemovePrivateTempFolder();
    EXPECT_FALSE(QFileInfo::exists(strDir));
    // A second removal with no folder left must do no harm, and the next request must then create
    // a folder under a new name.
    platform::RemovePrivateTempFolder();
    const QString strNext = platform::PrivateTempFolder();
    EXPECT_NE(strNext, strDir);
    platform::RemovePrivateTempFolder();
}

TEST(Platform, StartsAndOpensFailSilentlyForMissingFiles)
{
    EXPECT_FALSE(platform::StartDetached(QStringLiteral("/nonexistent/end")));
    EXPECT_FALSE(platform::StartDetached(QDir::tempPath())); // a folder is no program
    EXPECT_FALSE(platform::OpenWithDesktop(QStringLiteral("/nonexistent/help.html")));
}
