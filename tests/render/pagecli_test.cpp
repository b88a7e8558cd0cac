// nadr-cli page, run as a user runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/filelist.h"
#include "render/renderfixture.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

using test::RunCommand;

// The corpus is built once and shared by the tests, which only read it. Record 0 holds 國 in its
// main text and 国 in its note, so variants and scopes can be told apart by anchor count; record 1
// holds neither.
class PageCliTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_corpus = new test::CorpusFixture;
    s_corpus->SetVariants("56FD,570B\n");  // 国 國
    s_corpus->AddPage("01_a", "01_b", "01_c", 2, "國家<font size=-1 color=\"#993366\">国注</font>");
    s_corpus->AddPage("01_a", "01_b", "01_c", 3, "天地玄黃");
    // Build returns an error text, so the empty string means success.
    ASSERT_EQ(s_corpus->Build(), "");
  }
  static void TearDownTestSuite() {
    delete s_corpus;
    s_corpus = nullptr;
  }
  static test::CommandResult Page(std::vector<std::string> args) {
    std::vector<std::string> argv{NADR_CLI_PATH, "--data", s_corpus->data(), "page"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv);
  }
  static test::CorpusFixture* s_corpus;
};

test::CorpusFixture* PageCliTest::s_corpus = nullptr;

// The expected bytes come from calling the page builder in-process. That path takes no variant
// table, so the rows searching 国 or 國 need --no-variants to be comparable.
TEST_F(PageCliTest, WritesTheBuildersPage) {
  CFileList list;
  ASSERT_TRUE(list.Open(s_corpus->data()));
  struct Case {
    std::vector<std::string> args;
    std::u16string query;
    // Scope 0 is the default, 1 is main and 2 is notes. 國 stands only in the main text, so its
    // notes row expects 0 anchors.
    int doc, scope, anchors;
  } cases[] = {
      {{"1", "--keywords", "玄 天"}, u"玄\u3000天", 1, 0, 2},
      {{"0", "--keywords", "国", "--no-variants"}, u"国", 0, 0, 1},
      {{"0", "--keywords", "國", "--no-variants", "--scope", "main"}, u"國", 0, 1, 1},
      {{"0", "--keywords", "國", "--no-variants", "--scope", "notes"}, u"國", 0, 2, 0},
      {{"0", "--keywords", "*"}, u"*", 0, 0, 0},  // no literal: the page is still rebuilt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2]);
    test::CommandResult r = Page(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<char> expected;
    EXPECT_EQ(test::KeywordHitPage(list, c.doc, expected, c.query, c.scope), c.anchors);
    EXPECT_EQ(r.out, test::AsString(expected));
    EXPECT_EQ(r.err, "anchors: " + std::to_string(c.anchors) + "\n");
  }
}

// The query 国 also marks 國, giving two anchors. Numbering starts at 0000, so finding 0001 proves
// the second one was written.
TEST_F(PageCliTest, VariantsAreOnByDefault) {
  test::CommandResult r = Page({"0", "--keywords", "国"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "anchors: 2\n");
  EXPECT_NE(r.out.find("<a name=\"0001\"></a>"), std::string::npos);
}

// Separators alone count as no keyword. This differs from the query *, which has no literal either
// but still gets a page.
TEST_F(PageCliTest, NoKeywordWritesNothing) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"0"}, {"0", "--keywords", ""}, {"0", "--keywords", "  \u3000 "}}) {
    test::CommandResult r = Page(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "anchors: 0\n");
  }
}

// The corpus has records 0 and 1, so 2 is the first number past the end. A failed lookup exits
// with 1, keeping 2 for usage errors.
TEST_F(PageCliTest, NotADocument) {
  for (const char* doc : {"2", "-1", "99999"}) {
    SCOPED_TRACE(doc);
    test::CommandResult r = Page({doc, "--keywords", "天"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("not in the data set"), std::string::npos) << r.err;
  }
}

TEST_F(PageCliTest, UsageErrors) {
  EXPECT_EQ(Page({}).status, 2);
  EXPECT_EQ(Page({"0", "--keywords", "天", "--scope", "all"}).status, 2);
}

}  // namespace
}  // namespace nadr
