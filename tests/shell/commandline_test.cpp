// The command line of the desktop program.

#include "shell/book.h"

#include <gtest/gtest.h>

// Runs a table of argument lists through the parser and compares the outcome field by field. A row
// that must fail is checked only for having an error text; its other expected values are not
// compared. The good rows show that a search or an embedding or automation option turns the splash
// off, while a data folder alone leaves it on.
TEST(CommandLine, OptionsAndErrors)
{
    struct Case {
        QStringList vecArgs;
        bool bOk, bSplash, bHasSearch;
        const char* pszData;
        const char* pszSearch;
    } cases[] = {
        {{}, true, true, false, "", ""},
        {{"--embedding"}, true, false, false, "", ""},
        {{"-Embedding"}, true, false, false, "", ""},
        {{"--automation"}, true, false, false, "", ""},
        {{"--data", "/srv/set"}, true, true, false, "/srv/set", ""},
        {{"--data=/srv/set"}, true, true, false, "/srv/set", ""},
        {{"--search", "天地 玄黄"}, true, false, true, "", "天地 玄黄"}, // a search wants its result at once
        {{"--data", "d", "--search", "*?", "--embedding"}, true, false, true, "d", "*?"},
        {{"--search"}, false, true, false, "", ""},
        {{"--bogus"}, false, true, false, "", ""},
        {{"/srv/set"}, true, true, false, "/srv/set", ""}, // a lone folder, as the desktop entry passes it
        {{"a", "b"}, false, true, false, "", ""},
        {{"--data", "a", "b"}, false, true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vecArgs.join(QLatin1Char(' ')).toStdString());
        // The program name goes first, as in a real argument list, so a row holds only what
        // follows it.
        const auto info = CBookApp::ParseCommandLine(QStringList{QStringLiteral("nadr")} + c.vecArgs);
        EXPECT_EQ(info.bOk, c.bOk);
        if (!c.bOk) {
            EXPECT_FALSE(info.strError.isEmpty());
            continue;
        }
        EXPECT_EQ(info.bShowSplash, c.bSplash);
        EXPECT_EQ(info.bHasSearch, c.bHasSearch);
        EXPECT_EQ(info.strDataFolder, QString::fromUtf8(c.pszData));
        EXPECT_EQ(info.strSearch, QString::fromUtf8(c.pszSearch));
    }
}
