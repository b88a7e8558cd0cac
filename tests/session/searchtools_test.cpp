// The session's parts of the scholar's search tools, without a display:
// the concordance job with the places of its lines, opening a line's page
// at its hit, the hit counts per contents node, the search history and
// the TSV/CSV export.

#include "session/openedsession.h"
#include "session/readersession.h"
#include "session/searchhistory.h"
#include "session/tableexport.h"

#include "text/codeconverter.h"
#include "support/corpusfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Slots: 1 經部, 2 周易, 3 卷一 (docs 0-1), 4 尚書, 5 卷一 (doc 2), 6 史部,
// 7 史記, 8 卷一 (docs 3-5).
// 周易 p1 holds 明月 three times with punctuation between (context skips
// it), 尚書 p1 once, 史記 once per page: ranges narrow the lines.
enum Slot : int { kJingBu = 1, kZhouyi = 2, kZhouyiVol1 = 3, kShangshu = 4, kShiBu = 6, kShijiVol1 = 8 };

// The data set is built on the first call and then shared by the tests of this file. They must
// only read it, since a change would reach the tests that run later.
const std::string& DataFolder()
{
    // Being static, the fixture lives until the program ends, and the lambda below can use it
    // without a capture. It has to be declared before the folder name, whose initializer fills it.
    static nadr::test::CorpusFixture corpus;
    static const std::string strFolder = [] {
        // The number prefixes give the order and do not appear in the labels: the tests expect 經部,
        // not 01_經部. Adding a page in between would shift the document numbers they expect.
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 1, "明月出天山，明月照我，明月。");
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 2, "白日依山盡");
        corpus.AddPage("01_經部", "02_尚書", "01_卷一", 1, "海上生明月");
        for (int p = 1; p <= 3; ++p)
            corpus.AddPage("02_史部", "01_史記", "01_卷一", p, "床前明月光");
        // Build returns an error text, empty on success. ADD_FAILURE is used because the ASSERT
        // macros return without a value, which a lambda returning a string does not allow.
        const std::string strError = corpus.Build();
        if (!strError.empty())
            ADD_FAILURE() << "cannot build the test data set: " << strError;
        return corpus.data();
    }();
    return strFolder;
}

// Each test opens its own session on the shared folder, so searches and scope changes do not carry
// over between tests.
struct SessionFixture : OpenedSession {
    SessionFixture() : OpenedSession(DataFolder()) { }
    // The job takes the keywords and range from the session's last search, so Search has to be
    // called first.
    CConcordanceJob::Result Concordance(nadr::ConcordanceSort sort = nadr::ConcordanceSort::kPosition)
    {
        nadr::ConcordanceOptions options;
        options.sort = sort;
        return session.MakeConcordanceJob(options).Run();
    }
};

std::u16string U16(const char* psz)
{
    return nadr::Utf8ToUtf16(psz);
}

} // namespace

// There is one line per hit, not per page: document 0 appears three times, and document 1, which
// lacks the word, does not appear.
TEST(ConcordanceJob, LinesOfTheRangeWithTheirPlaces)
{
    struct Row {
        int nRange;
        std::vector<std::uint32_t> vecDocs; // of the lines, by position
        std::vector<std::uint32_t> vecPages;
    } rows[] = {
        {kJingBu, {0, 0, 0, 2}, {1, 1, 1, 1}},
        {kZhouyiVol1, {0, 0, 0}, {1, 1, 1}},
        {kShangshu, {2}, {1}},
        {kShiBu, {3, 4, 5}, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nRange);
        SessionFixture fx;
        // The arguments after the text are the mode, whether variants count, and the slot of the
        // range.
        ASSERT_EQ(fx.session.Search(u"明月", 0, true, row.nRange).check, CSearchQuery::Check::Ok);
        const CConcordanceJob::Result result = fx.Concordance();
        EXPECT_TRUE(result.status.ok()) << result.status.message();
        std::vector<std::uint32_t> vecDocs, vecPages;
        for (const ConcordanceRow& line : result.rows) {
            vecDocs.push_back(line.line.doc);
            vecPages.push_back(line.place->page);
            EXPECT_EQ(line.line.Hit(), U"明月");
            EXPECT_TRUE(line.line.readable);
            // Every line carries the labels of its own row.
            const bool bShiji = line.line.doc >= 3;
            // Documents 3 to 5 are the 史記 pages and the rest belong to 經部, so a line joined to
            // another row's place shows up here.
            EXPECT_EQ(line.place->category, bShiji ? u"史部" : u"經部");
            EXPECT_EQ(line.place->volume, u"卷一");
        }
        EXPECT_EQ(vecDocs, row.vecDocs);
        EXPECT_EQ(vecPages, row.vecPages);
    }
}

// The same job runs twice with only its range changed. The search covered 尚書 alone, yet range 0
// also brings the hits outside it: three in document 0, one in 2 and one each in 3 to 5.
TEST(ConcordanceJob, RangeZeroTakesTheWholeWork)
{
    SessionFixture fx;
    fx.session.Search(u"明月", 0, true, kShangshu);
    CConcordanceJob job = fx.session.MakeConcordanceJob({0, nadr::ConcordanceSort::kPosition, {}});
    EXPECT_EQ(job.Run().rows.size(), 1u);
    job.nRangeItem = 0;
    std::vector<std::uint32_t> vecDocs;
    for (const ConcordanceRow& row : job.Run().rows)
        vecDocs.push_back(row.line.doc);
    EXPECT_EQ(vecDocs, (std::vector<std::uint32_t>{0, 0, 0, 2, 3, 4, 5}));
}

// The job is made before the session changes and run after the index is closed. If it only
// referred to the session, it would find other keywords or no index; the three lines of 史部 show
// that it kept its own.
TEST(ConcordanceJob, RunsOnItsOwnCopiesAfterTheSessionMovesOn)
{
    SessionFixture fx;
    fx.session.Search(u"明月", 0, true, kShiBu);
    const CConcordanceJob job = fx.session.MakeConcordanceJob({});
    // A new search, a scope change and closing do not reach the job.
    fx.session.Search(u"白日", 0, true, kJingBu);
    fx.session.ChangeScope(CReaderSession::kAnnotations);
    fx.session.CloseIndex();
    EXPECT_EQ(job.Run().rows.size(), 3u);
}

TEST(ConcordanceJob, MissingIndexIsAnErrorNotACrash)
{
    SessionFixture fx;
    fx.session.Search(u"明月", 0, true, kJingBu);
    CConcordanceJob job = fx.session.MakeConcordanceJob({});
    // Only the job's folder is replaced, so the search itself succeeds and the failure arises
    // inside Run. It must come back as a status that names the folder, with no rows.
    job.strDataFolder = "/nonexistent/data";
    const CConcordanceJob::Result result = job.Run();
    EXPECT_TRUE(result.rows.empty());
    EXPECT_FALSE(result.status.ok());
    EXPECT_NE(result.status.message().find("/nonexistent/data"), std::string::npos) << result.status.message();
}

TEST(ReaderSessionTools, OpenRowAtHitScrollsToThatHitsAnchor)
{
    SessionFixture fx;
    fx.session.Search(u"明月", 0, true, kZhouyiVol1);
    const CConcordanceJob::Result result = fx.Concordance(nadr::ConcordanceSort::kPosition);
    // This has to be an ASSERT, since the loop below indexes three rows.
    ASSERT_EQ(result.rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const nadr::ConcordanceLine& line = result.rows[std::size_t(i)].line;
        // A hit is identified by its document, the number of its keyword and its position in the
        // page. Lines sorted by position have the order of the anchors, so line i must open at
        // anchor i.
        const CReaderSession::RowPage page = fx.session.OpenRowAtHit(line.doc, line.keyword, line.position);
        EXPECT_EQ(page.nAnchors, 3);
        EXPECT_EQ(page.nHitAnchor, i) << "position " << line.position;
        // The session's current hit moves along, so stepping to the next or previous hit goes on
        // from the line opened.
        EXPECT_EQ(fx.session.Hits().m_nCurHit, i);
    }
    // A position where no hit starts shows the page at its first hit.
    EXPECT_EQ(fx.session.OpenRowAtHit(0, 0, 2).nHitAnchor, 0);
}

// The search is limited to 尚書, but the counts cover the whole work. 經部 has two pages and four
// hits: three on the 周易 page and one in 尚書.
TEST(ReaderSessionTools, DistributionCountsTheWholeWorkWhateverTheRange)
{
    SessionFixture fx;
    fx.session.Search(u"明月", 0, true, kShangshu);
    const nadr::HitDistribution distribution = fx.session.Distribution();
    struct Row {
        int nSlot;
        std::uint32_t nPages;
        std::uint64_t nHits;
    } rows[] = {{kJingBu, 2, 4}, {kZhouyi, 1, 3}, {kShangshu, 1, 1}, {kShiBu, 3, 3}, {kShijiVol1, 3, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nSlot);
        const nadr::ContentsNodeTag* pNode = fx.session.NodeOfSlot(row.nSlot);
        // The node is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(pNode, nullptr);
        const nadr::HitCount count = distribution.Of(*pNode);
        EXPECT_EQ(count.pages, row.nPages);
        EXPECT_EQ(count.hits, row.nHits);
    }
    EXPECT_EQ(fx.session.NodeOfSlot(0), nullptr);
    EXPECT_EQ(fx.session.NodeOfSlot(99), nullptr);
}

// Five searches leave three entries. The repeated one moves to the front instead of being stored
// twice, and the last 明月 stays separate because its range differs.
TEST(SearchHistory, NewestFirstWithoutRepeatsAndAtMostFifty)
{
    CSearchHistory history;
    history.Add({u"明月", 1, 0, true, 0});
    history.Add({u"白日", 2, 1, false, 1});
    history.Add({u"明月", 1, 0, true, 0}); // the same search moves up
    history.Add({u"明月", 3, 0, true, 0}); // another range is another entry
    history.Add({u"", 1, 0, true, 0}); // nothing typed is not kept
    ASSERT_EQ(history.Entries().size(), 3u);
    EXPECT_EQ(history.Entries()[0].nRangeItem, 3);
    EXPECT_EQ(history.Entries()[1].strKeywords, u"明月");
    EXPECT_EQ(history.Entries()[2].strKeywords, u"白日");

    for (int i = 0; i < 60; ++i)
        history.Add({u"鶴", i + 1, 0, true, 0});
    // The ranges 1 to 60 make sixty different entries. The newest fifty stay, 60 down to 11, and
    // the three entries from above drop out as well.
    ASSERT_EQ(history.Entries().size(), CSearchHistory::kMaxEntries);
    EXPECT_EQ(history.Entries().front().nRangeItem, 60);
    EXPECT_EQ(history.Entries().back().nRangeItem, 11);
}

// An entry is stored as range, mode, variants flag and a fourth number, then the keywords,
// separated by tabs. The keywords come last so that tabs in them need no escaping.
TEST(SearchHistory, ProfileValuesRoundTripAndDamagedOnesAreSkipped)
{
    const CSearchHistory::Entry entry{U16("不亦 樂*乎"), 7, 2, false, 1};
    EXPECT_EQ(CSearchHistory::Encode(entry), "7\t2\t0\t1\t不亦 樂*乎");
    EXPECT_EQ(CSearchHistory::Decode(CSearchHistory::Encode(entry)), entry);
    // The whole work (-1) and an "and" over volumes or books come back too.
    const CSearchHistory::Entry whole{U16("明月 風"), -1, 0, true, 0, nadr::MatchUnit::kVolume};
    // A unit other than the default follows the fourth number after a comma. Entries without the
    // comma still decode, as the first one shows.
    EXPECT_EQ(CSearchHistory::Encode(whole), "-1\t0\t1\t0,1\t明月 風");
    EXPECT_EQ(CSearchHistory::Decode(CSearchHistory::Encode(whole)), whole);
    EXPECT_EQ(CSearchHistory::Decode("3\t0\t1\t0,2\t明月")->unit, nadr::MatchUnit::kBook);
    // A tab in the keywords stays part of them: only four fields are cut off.
    EXPECT_EQ(CSearchHistory::Decode("1\t0\t1\t0\ta\tb")->strKeywords, u"a\tb");
    // Each value breaks one rule, among them: no keywords, a missing field, range 0 or below -1, a
    // number too large, a space after a digit, an unknown unit, or a comma with no unit behind it.
    for (const char* pszBad :
         {"", "1\t0\t1\t0\t", "1\t0\t1\t明月", "0\t0\t1\t0\t明月", "1\t3\t1\t0\t明月", "1\t0\t2\t0\t明月",
          "1\t0\t1\t2\t明月", "x\t0\t1\t0\t明月", "1 \t0\t1\t0\t明月", "70000\t0\t1\t0\t明月", "-2\t0\t1\t0\t明月",
          "1\t0\t1\t0,3\t明月", "1\t0\t1\t0,\t明月"}) {
        SCOPED_TRACE(pszBad);
        EXPECT_FALSE(CSearchHistory::Decode(pszBad).has_value());
    }

    CSearchHistory history;
    // The stored order is kept, and a damaged value costs only its own entry.
    history.Load({"1\t0\t1\t0\t明月", "broken", "2\t1\t0\t1\t白日"});
    ASSERT_EQ(history.Entries().size(), 2u);
    EXPECT_EQ(history.Save(), (std::vector<std::string>{"1\t0\t1\t0\t明月", "2\t1\t0\t1\t白日"}));
}

TEST(TableExport, CellsKeepTheirTextInBothFormats)
{
    using Format = CTableExport::Format;
    // TSV has no quoting here, so each tab or line break within a cell becomes a space. CSV keeps
    // the text and puts quotes around a cell with a comma, quote or line break, doubling the
    // quotes inside. The line ends differ too: \n for TSV, \r\n for CSV.
    struct Row {
        Format format;
        std::vector<std::string> vecCells;
        std::string strLine;
    } rows[] = {
        {Format::Tsv, {"經部", "12", ""}, "經部\t12\t\n"},
        {Format::Tsv, {"a\tb", "c\nd\r"}, "a b\tc d \n"},
        {Format::Csv, {"經部", "12", ""}, "經部,12,\r\n"},
        {Format::Csv, {"a,b", "say \"x\"", "l1\nl2"}, "\"a,b\",\"say \"\"x\"\"\",\"l1\nl2\"\r\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CTableExport::Line(row.format, row.vecCells), row.strLine);
}

TEST(TableExport, ResultRowsAndConcordanceLinesWithTheirPlaces)
{
    SessionFixture fx;
    fx.session.Search(u"明月", 0, true, kShangshu);
    EXPECT_EQ(CTableExport::ResultRows(CTableExport::Format::Tsv, fx.session.Rows()),
              "類別\t書名\t巻\t頁\t箇所\tdoc\n經部\t尚書\t卷一\t1\t1\t2\n");

    std::vector<ConcordanceRow> vecLines = fx.Concordance().rows;
    ASSERT_EQ(vecLines.size(), 1u);
    // A copy of the only line is marked unreadable, so both kinds of line can be compared with the
    // same place. The unreadable one keeps its place but shows a notice instead of the word and
    // leaves the context empty.
    vecLines.push_back(vecLines.front());
    vecLines.back().line.readable = false;
    EXPECT_EQ(CTableExport::ConcordanceRows(CTableExport::Format::Csv, vecLines),
              "類別,書名,巻,頁,doc,前,語,後\r\n"
              "經部,尚書,卷一,1,2,海上生,明月,\r\n"
              "經部,尚書,卷一,1,2,,この頁を読めませんでした。,\r\n");
}

TEST(TableExport, Utf32OutsideTheBasicPlaneAndInvalidValues)
{
    // The four characters take one, two, three and four bytes in UTF-8, so each encoded length is
    // covered once.
    EXPECT_EQ(Utf32ToUtf8(U"a\u00e9\u6708\U00020000"), "a\xc3\xa9\xe6\x9c\x88\xf0\xa0\x80\x80");
    EXPECT_EQ(Utf32ToUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xef\xbf\xbd\xef\xbf\xbd");
}
