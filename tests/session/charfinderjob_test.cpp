// The character finder's listing without a display: the characters of a
// radical over a small data set, those found first, most frequent first,
// ties and the rest in the order of strokes and code points; a data set
// that does not open; a listing stopped. Uses the Unihan database that
// Debian's unicode-data installs.

#include "session/charfinderjob.h"

#include "text/codeconverter.h"
#include "support/corpusfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

// Radical 196 鳥: 鶴 +10 four times; 鳩 +2 and 𩾒 (U+29F92, Extension B) +2
// twice each, 𩾒 first in the text, so their tie shows the table's order
// (code point), not the text's; 鳳 and 鳴, both +3, once each, 鳴 first in
// the text. Radical 205 黽: 黿 +4 twice.
const std::string& DataFolder()
{
    static nadr::test::CorpusFixture corpus;
    static const std::string strFolder = [] {
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 1, "𩾒𩾒鶴鶴鶴鳴");
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 2, "鳳鳩鳩，鶴黿黿");
        const std::string strError = corpus.Build();
        if (!strError.empty())
            ADD_FAILURE() << "cannot build the test data set: " << strError;
        return corpus.data();
    }();
    return strFolder;
}

CCharFinderJob Job(int nRadical, int nStrokes, const std::string& strFolder = DataFolder())
{
    CCharFinderJob job;
    job.strDataFolder = strFolder;
    job.nRadical = nRadical;
    job.nStrokes = nStrokes;
    job.pData = std::make_shared<CReaderData>();
    return job;
}

// The first rows as "鶴4 鳩2 ...", a row without a count as the character.
std::string FirstRows(const std::vector<nadr::RadicalCharCount>& rows, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < rows.size() && i < n; ++i) {
        if (i)
            out += " ";
        nadr::AppendUtf8(rows[i].member.codePoint, out);
        if (rows[i].count)
            out += std::to_string(*rows[i].count);
    }
    return out;
}

TEST(CharFinderJob, FoundCharactersComeFirstWithTheirCounts)
{
    struct Case {
        int nRadical;
        int nStrokes;
        const char* pszFirst;
    };
    const Case cases[] = {
        {196, -1, "鶴4 鳩2 𩾒2 鳳1 鳴1"}, // then the rest from the fewest strokes up
        {196, 2, "鳩2 𩾒2"},
        {196, 3, "鳳1 鳴1"},
        {196, 10, "鶴4"},
        {205, -1, "黿2"},
        {205, 0, "黽0"}, // nothing of it found: the table's order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nRadical) + " +" + std::to_string(c.nStrokes));
        const CCharFinderJob::Result result = Job(c.nRadical, c.nStrokes).Run();
        ASSERT_TRUE(result.tableStatus.ok()) << result.tableStatus.message();
        ASSERT_TRUE(result.indexStatus.ok()) << result.indexStatus.message();
        const std::string strFirst = c.pszFirst;
        const std::size_t nShown = std::size_t(std::count(strFirst.begin(), strFirst.end(), ' ') + 1);
        EXPECT_EQ(FirstRows(result.rows, nShown), strFirst);
        // Over the whole list: counts never rise; equal counts keep the table's order.
        for (std::size_t i = 1; i < result.rows.size(); ++i) {
            const nadr::RadicalCharCount& a = result.rows[i - 1];
            const nadr::RadicalCharCount& b = result.rows[i];
            ASSERT_TRUE(b.count);
            EXPECT_GE(*a.count, *b.count);
            if (*a.count == *b.count) {
                EXPECT_TRUE(
                    a.member.residualStrokes < b.member.residualStrokes ||
                    (a.member.residualStrokes == b.member.residualStrokes && a.member.codePoint < b.member.codePoint))
                    << i;
            }
            if (c.nStrokes >= 0) {
                EXPECT_EQ(b.member.residualStrokes, c.nStrokes);
            }
        }
    }
}

TEST(CharFinderJob, WithoutTheDataSetTheListHasNoCountsAndTheIndexIsOpenedOnce)
{
    const CCharFinderJob::Result missing = Job(196, 2, "/nonexistent/data").Run();
    EXPECT_FALSE(missing.indexStatus.ok());
    ASSERT_FALSE(missing.rows.empty());
    for (std::size_t i = 1; i < missing.rows.size(); ++i)
        EXPECT_LT(missing.rows[i - 1].member.codePoint, missing.rows[i].member.codePoint) << "the table's order";
    for (const nadr::RadicalCharCount& row : missing.rows)
        EXPECT_FALSE(row.count);

    // A second listing reuses the index the first opened.
    CCharFinderJob job = Job(196, 10);
    job.Run();
    ASSERT_TRUE(job.pData->IsOpen());
    const CReaderData* pOpened = job.pData.get();
    job.nRadical = 205;
    job.nStrokes = 4;
    const CCharFinderJob::Result second = job.Run();
    EXPECT_EQ(job.pData.get(), pOpened);
    EXPECT_EQ(FirstRows(second.rows, 1), "黿2");
}

TEST(CharFinderJob, AStoppedListingComesBackEmptyAndSaysSo)
{
    std::atomic<bool> bCancel{true};
    const CCharFinderJob::Result result = Job(196, -1).Run(&bCancel);
    EXPECT_TRUE(result.bCancelled);
    EXPECT_TRUE(result.rows.empty());
}

} // namespace
