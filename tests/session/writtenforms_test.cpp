// The written forms of the session's last search without a display: the
// forms job and its list, unticking a form (rows, counts, the anchors of a
// page opened, the concordance, the counts per contents node) and ticking
// it again, and what a new search or a stale job does to them.

#include "session/openedsession.h"
#include "session/readersession.h"

#include "text/codeconverter.h"
#include "support/corpusfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 国 and 國 are variants. Slots: 1 經部, 2 周易, 3 卷一 (docs 0-2), 4 史部,
// 5 史記, 6 卷一 (doc 3). Doc 0 holds both forms (國家 twice, 国家 once),
// doc 1 only 国家, doc 2 only 國家; the 史部 page, outside 經部, 国家 twice.
enum Slot : int { kJingBu = 1, kShiBu = 4 };

const std::string& DataFolder()
{
    static nadr::test::CorpusFixture corpus;
    static const std::string strFolder = [] {
        corpus.SetVariants("56FD,570B\n");
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 1, "國家大事，国家小事，國家。");
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 2, "国家");
        corpus.AddPage("01_經部", "01_周易", "01_卷一", 3, "國家");
        corpus.AddPage("02_史部", "01_史記", "01_卷一", 1, "国家国家");
        const std::string strError = corpus.Build();
        if (!strError.empty())
            ADD_FAILURE() << "cannot build the test data set: " << strError;
        return corpus.data();
    }();
    return strFolder;
}

struct SessionFixture : OpenedSession {
    SessionFixture() : OpenedSession(DataFolder()) { }
    // Searches and takes the forms as the panel does once the job is back;
    // the summary.
    std::string Search(const char16_t* pszTyped, int nRange = kJingBu, int nMode = 0, bool bVariants = true)
    {
        const CReaderSession::SearchOutcome outcome = session.Search(pszTyped, nMode, bVariants, nRange);
        EXPECT_EQ(outcome.check, CSearchQuery::Check::Ok);
        EXPECT_TRUE(session.TakeWrittenForms(session.MakeWrittenFormsJob().Run()));
        return outcome.strSummary;
    }
    std::vector<std::uint32_t> Docs() const
    {
        std::vector<std::uint32_t> v;
        for (const nadr::SearchNodeTag& row : session.Rows())
            v.push_back(row.doc);
        return v;
    }
    std::vector<std::uint32_t> LineDocs()
    {
        std::vector<std::uint32_t> v;
        for (const ConcordanceRow& row :
             session.MakeConcordanceJob({0, nadr::ConcordanceSort::kPosition, {}}).Run().rows)
            v.push_back(row.line.doc);
        return v;
    }
    std::string Forms() const
    {
        std::string s;
        for (const CReaderSession::FormRow& f : session.WrittenForms())
            s += nadr::Utf16ToUtf8(f.strForm) + " " + std::to_string(f.nHits) + "/" + std::to_string(f.nPages) +
                 (f.bTyped ? " typed" : "") + (f.bTicked ? " [x] " : " [ ] ");
        return s;
    }
};

} // namespace

TEST(WrittenForms, TheFormsOfTheRowsWithTheirCounts)
{
    SessionFixture fx;
    fx.Search(u"國家");
    EXPECT_EQ(fx.Forms(), "國家 3/2 typed [x] 国家 2/2 [x] ");
    EXPECT_TRUE(fx.session.HasFormChoice());
    // The 史部 page lies outside the range: its forms are not listed.
    fx.Search(u"國家", kShiBu);
    EXPECT_EQ(fx.Forms(), "国家 2/1 [x] ");
    EXPECT_FALSE(fx.session.HasFormChoice());
    // Without variants, or without a character that has them, there is
    // nothing to count.
    for (bool bVariants : {false, true}) {
        fx.Search(bVariants ? u"大事" : u"國家", kJingBu, 0, bVariants);
        EXPECT_TRUE(fx.session.MakeWrittenFormsJob().vecDocs.empty());
        EXPECT_EQ(fx.Forms(), "");
        EXPECT_FALSE(fx.session.HasFormChoice());
    }
}

TEST(WrittenForms, UntickingAFormSearchesAgainWithoutIt)
{
    struct Row {
        std::vector<const char16_t*> vecUnticked;
        std::vector<std::uint32_t> vecDocs;
        const char* pszSummary;
        int nAnchorsOfDoc0; // every kept hit of a plain keyword has one anchor
        std::vector<std::uint32_t> vecLineDocs;
        std::uint64_t nHitsOfWholeWork; // what the contents tree counts
    } rows[] = {
        {{}, {0, 1, 2}, "全部で 3 頁で、5 箇所でした。", 3, {0, 0, 0, 1, 2}, 7},
        {{u"国家"}, {0, 2}, "全部で 2 頁で、3 箇所でした。", 2, {0, 0, 2}, 3},
        {{u"國家"}, {0, 1}, "全部で 2 頁で、2 箇所でした。", 1, {0, 1}, 4},
        {{u"国家", u"國家"}, {}, "全部で 0 頁で、0 箇所でした。", 0, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszSummary);
        SessionFixture fx;
        std::string strSummary = fx.Search(u"國家");
        for (const char16_t* pszForm : row.vecUnticked) {
            const CReaderSession::SearchOutcome outcome = fx.session.SetFormTicked(0, pszForm, false);
            EXPECT_TRUE(outcome.bRowsChanged);
            strSummary = outcome.strSummary;
        }
        EXPECT_EQ(strSummary, row.pszSummary);
        EXPECT_EQ(fx.Docs(), row.vecDocs);
        EXPECT_EQ(fx.session.OpenRow(0).nAnchors, row.nAnchorsOfDoc0);
        EXPECT_EQ(fx.session.Hits().m_nHitCount, row.nAnchorsOfDoc0);
        EXPECT_EQ(fx.LineDocs(), row.vecLineDocs);
        const nadr::HitDistribution distribution = fx.session.Distribution();
        EXPECT_EQ(distribution.Of(*fx.session.NodeOfSlot(kJingBu)).hits +
                      distribution.Of(*fx.session.NodeOfSlot(kShiBu)).hits,
                  row.nHitsOfWholeWork);
        // The list still offers every form, the unticked ones unticked.
        EXPECT_EQ(fx.session.WrittenForms().size(), 2u);

        // Ticked again, the search is whole again.
        for (const char16_t* pszForm : row.vecUnticked)
            EXPECT_TRUE(fx.session.SetFormTicked(0, pszForm, true).bRowsChanged);
        EXPECT_EQ(fx.Docs(), (std::vector<std::uint32_t>{0, 1, 2}));
        EXPECT_EQ(fx.session.OpenRow(0).nAnchors, 3);
    }
}

TEST(WrittenForms, OnlyListedFormsChangeTheirState)
{
    SessionFixture fx;
    fx.Search(u"國家");
    EXPECT_FALSE(fx.session.SetFormTicked(0, u"国家", true).bRowsChanged) << "ticked already";
    EXPECT_FALSE(fx.session.SetFormTicked(0, u"囯家", false).bRowsChanged) << "not found";
    EXPECT_FALSE(fx.session.SetFormTicked(1, u"国家", false).bRowsChanged) << "no such keyword";
    EXPECT_TRUE(fx.session.SetFormTicked(0, u"国家", false).bRowsChanged);
    EXPECT_FALSE(fx.session.SetFormTicked(0, u"国家", false).bRowsChanged) << "unticked already";
    EXPECT_EQ(fx.Forms(), "國家 3/2 typed [x] 国家 2/2 [ ] ");
}

TEST(WrittenForms, ANewSearchTicksEveryFormAgain)
{
    SessionFixture fx;
    fx.Search(u"國家");
    fx.session.SetFormTicked(0, u"国家", false);
    fx.session.StepHit(1);
    fx.Search(u"國家");
    EXPECT_TRUE(fx.session.ExcludedForms().empty());
    EXPECT_EQ(fx.Docs(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(fx.Forms(), "國家 3/2 typed [x] 国家 2/2 [x] ");
}

TEST(WrittenForms, AJobOfAnEarlierSearchIsDropped)
{
    SessionFixture fx;
    ASSERT_EQ(fx.session.Search(u"國家", 0, true, kJingBu).check, CSearchQuery::Check::Ok);
    const CWrittenFormsJob job = fx.session.MakeWrittenFormsJob();
    ASSERT_EQ(fx.session.Search(u"國", 0, true, kJingBu).check, CSearchQuery::Check::Ok);
    EXPECT_FALSE(fx.session.TakeWrittenForms(job.Run()));
    EXPECT_EQ(fx.Forms(), "");
    EXPECT_TRUE(fx.session.TakeWrittenForms(fx.session.MakeWrittenFormsJob().Run()));
    EXPECT_EQ(fx.Forms(), "國 3/2 typed [x] 国 2/2 [x] ");
}

TEST(WrittenForms, TheRowsKeepTheOrderChosen)
{
    SessionFixture fx;
    fx.Search(u"國家");
    ASSERT_TRUE(fx.session.SortResults(3));
    ASSERT_TRUE(fx.session.SortResults(3)); // pages descending
    EXPECT_EQ(fx.Docs(), (std::vector<std::uint32_t>{2, 1, 0}));
    fx.session.SetFormTicked(0, u"国家", false);
    EXPECT_EQ(fx.Docs(), (std::vector<std::uint32_t>{2, 0}));
}
