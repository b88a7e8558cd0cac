// nadr-cli search as a user runs it: the built binary on a small data set.
#include <gtest/gtest.h>

#include "support/corpusfixture.h"

namespace nadr::test {
namespace {

// One corpus is built for the whole suite and shared by its tests, which only run the binary on
// it. A test that changed the data directory would alter what the tests after it see.
class CliSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Pages and the variant table go in before Build, which turns them into the data directory
    // that the command reads.
    s_fixture = new CorpusFixture;
    // doc 0-1: 經部/周易/卷一 pages 1-2; doc 2: 經部/尚書/卷一 page 1;
    // doc 3: 史部/史記/卷三 page 7. 弌 is a variant of 一.
    s_fixture->AddPage("01_經部", "01_周易", "01_卷一", 1, "一二三一二");
    s_fixture->AddPage("01_經部", "01_周易", "01_卷一", 2, "三<font size=-1 color=\"#993366\">一二</font>");
    s_fixture->AddPage("01_經部", "02_尚書", "01_卷一", 1, "弌二");
    s_fixture->AddPage("02_史部", "01_史記", "03_卷三", 7, "二一");
    s_fixture->SetVariants("4E00,5F0C\n");
    // Build reports a failure as text and success as an empty string, so comparing with "" puts
    // its message into the test output.
    ASSERT_EQ(s_fixture->Build(), "");
  }
  static void TearDownTestSuite() {
    delete s_fixture;
    s_fixture = nullptr;
  }
  // Puts --data before the command name and the caller's arguments after it. The default command
  // is search; the concordance cases pass kwic.
  static CommandResult Search(std::vector<std::string> args, const char* command = "search") {
    std::vector<std::string> argv = {NADR_CLI_PATH, "--data", s_fixture->data(), command};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv);
  }
  static CorpusFixture* s_fixture;
};
CorpusFixture* CliSearch::s_fixture = nullptr;

TEST_F(CliSearch, JsonRowsInPageOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string json;
  };
  // For 一二, doc 0 (一二三一二) has hits at positions 0 and 3, so 2. Doc 1 has its only hit inside the
  // annotation, so it drops out under scope main and stands alone under notes. Doc 2 writes 弌二 and
  // needs the variants.
  const std::string r0 = R"({"doc":0,"page":1,"hits":2,"category":"經部","book":"周易","volume":"卷一"})";
  const std::string r1 = R"({"doc":1,"page":2,"hits":1,"category":"經部","book":"周易","volume":"卷一"})";
  const std::string r2 = R"({"doc":2,"page":1,"hits":1,"category":"經部","book":"尚書","volume":"卷一"})";
  // Without --any a page must hold both keywords. For 三 and 一 in the main text, doc 0 gives 1 + 2
  // = 3 hits; doc 1 has 三 there but its 一 is in the note, and docs 2 and 3 have no 三. Range 4
  // holds only 弌二, so 一 without variants finds nothing in it.
  const std::vector<Case> cases = {
      // Variants on by default: 弌二 of doc 2 counts; rows sort by page,
      // equal pages in document order.
      {{"一二", "--json"}, "{\"rows\":[" + r0 + "," + r2 + "," + r1 + "],\"pages\":3,\"hits\":4}\n"},
      {{"一二", "--json", "--no-variants"}, "{\"rows\":[" + r0 + "," + r1 + "],\"pages\":2,\"hits\":3}\n"},
      {{"一二", "--json", "--scope", "main"}, "{\"rows\":[" + r0 + "," + r2 + "],\"pages\":2,\"hits\":3}\n"},
      {{"一二", "--json", "--scope", "notes"}, "{\"rows\":[" + r1 + "],\"pages\":1,\"hits\":1}\n"},
      // The full-width space separates keywords like a space.
      {{"三\u3000一", "--json", "--no-variants", "--scope", "main"},
       R"({"rows":[{"doc":0,"page":1,"hits":3,"category":"經部","book":"周易","volume":"卷一"}],"pages":1,"hits":3})"
       "\n"},
      {{"七", "--json"}, "{\"rows\":[],\"pages\":0,\"hits\":0}\n"},
      // --range 6 is 史部 (slots: 經部 1, 周易 2, 卷一 3, 尚書 4, 卷一 5, 史部 6).
      {{"二一", "--json", "--range", "6"},
       R"({"rows":[{"doc":3,"page":7,"hits":1,"category":"史部","book":"史記","volume":"卷三"}],"pages":1,"hits":1})"
       "\n"},
      {{"一", "--json", "--range", "4", "--no-variants"}, "{\"rows\":[],\"pages\":0,\"hits\":0}\n"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    CommandResult r = Search(c.args);
    // A query without hits, such as 七, also ends with status 0; only refused input and unreadable
    // data give another status.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.json);
  }
}

TEST_F(CliSearch, TextRowsEndWithTheSummary) {
  // Hits of both keywords add up: doc 0 has 2 + 2 = 4, doc 1 has 1 + 1, doc 2 only its 二, doc 3
  // has 1 + 1, together 9. The last column is the document number, the first the page.
  CommandResult r = Search({"一 二", "--any", "--no-variants"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Docs 0, 1, 3 hold 一, 0-3 hold 二.
  EXPECT_EQ(r.out,
            "1\t4\t經部\t周易\t卷一\t0\n"
            "1\t1\t經部\t尚書\t卷一\t2\n"
            "2\t2\t經部\t周易\t卷一\t1\n"
            "7\t2\t史部\t史記\t卷三\t3\n"
            "全部で 4 頁で、9 箇所でした。\n");
  // With no rows the summary line is still printed.
  r = Search({"七"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "全部で 0 頁で、0 箇所でした。\n");
}

TEST_F(CliSearch, ExitStatusForBadQueriesAndData) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"一a"}, {"abc"}, {"1"}, {""}, {"  "}, {"一", "--range", "99"}, {"一", "--scope", "all"}}) {
    // Reads the first argument, so a case needs at least one, even if it is an empty string.
    SCOPED_TRACE(args[0]);
    CommandResult r = Search(args);
    // Status 2 means the request was refused, while a missing data directory below gives 1. In
    // both cases stdout stays empty and the reason goes to stderr, so a script reading the rows
    // never gets half an answer.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
  CommandResult refused = Search({"一a"});
  EXPECT_NE(refused.err.find("CJK"), std::string::npos) << refused.err;

  // Builds its own command line because Search passes the fixture's data directory.
  CommandResult missing = RunCommand({NADR_CLI_PATH, "--data", s_fixture->root() + "/nowhere", "search", "一"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.out.empty());
  EXPECT_FALSE(missing.err.empty());
}

// Labels a case in the failure trace, for example "search 一 --by category".
std::string Joined(const char* command, const std::vector<std::string>& args) {
  std::string line = command;
  for (const std::string& a : args) line += " " + a;
  return line;
}

// The scholar's tools as a user runs them: output of each form, then the
// options each command refuses.
TEST_F(CliSearch, DistributionFormsAndConcordance) {
  struct Case {
    std::vector<std::string> args;
    const char* command;
    std::string out;
  };
  // With variants 一 has 2 + 1 + 1 hits in docs 0-2 and 1 in doc 3, hence 4 and 1 by category. By
  // form, the 弌 of doc 2 is split off, leaving 4 hits on 3 pages for 一. Range 5 is the volume
  // under 尚書, which holds doc 2 alone.
  const Case cases[] = {
      {{"一", "--by", "category"}, "search", "3\t4\t經部\n1\t1\t史部\n全部で 4 頁で、5 箇所でした。\n"},
      {{"一", "--by", "book", "--tsv"},
       "search",
       "pages\thits\tcategory\tbook\n2\t3\t經部\t周易\n1\t1\t經部\t尚書\n1\t1\t史部\t史記\n"},
      {{"一", "--by", "volume", "--json", "--range", "5"},
       "search",
       "{\"by\":\"volume\",\"counts\":[{\"category\":\"經部\",\"book\":\"尚書\",\"volume\":\"卷一\","
       "\"pages\":1,\"hits\":1}],\"pages\":1,\"hits\":1}\n"},
      {{"一", "--forms", "--tsv"}, "search", "keyword\tform\thits\tpages\n一\t一\t4\t3\n一\t弌\t1\t1\n"},
      {{"一二", "--no-variants", "--tsv"},
       "search",
       "page\thits\tcategory\tbook\tvolume\tdoc\n1\t2\t經部\t周易\t卷一\t0\n2\t1\t經部\t周易\t卷一\t1\n"},
      // Context of one character each side; the annotation in its brackets.
      {{"一二", "--width", "1", "--tsv", "--sort", "position"},
       "kwic",
       "left\thit\tright\tcategory\tbook\tvolume\tpage\tdoc\tkeyword\n"
       "\t一二\t三\t經部\t周易\t卷一\t1\t0\t一二\n"
       "三\t一二\t\t經部\t周易\t卷一\t1\t0\t一二\n"
       "三〔\t一二\t〕\t經部\t周易\t卷一\t2\t1\t一二\n"
       "\t弌二\t\t經部\t尚書\t卷一\t1\t2\t一二\n"},
      {{"二", "--width", "1", "--sort", "left", "--json", "--no-variants", "--range", "6"},
       "kwic",
       "{\"lines\":[{\"doc\":3,\"page\":7,\"category\":\"史部\",\"book\":\"史記\",\"volume\":\"卷三\","
       "\"keyword\":\"二\",\"position\":0,\"left\":\"\",\"hit\":\"二\",\"right\":\"一\"}],\"count\":1}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.command, c.args));
    CommandResult r = Search(c.args, c.command);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // Besides unknown values, this covers options that exclude one another: --by with --forms, and
  // --json with --tsv. A width must be a number and not 0.
  const std::vector<std::pair<std::vector<std::string>, const char*>> refused = {
      {{"一", "--by", "page"}, "search"},
      {{"一", "--by", "book", "--forms"}, "search"},
      {{"一", "--json", "--tsv"}, "search"},
      {{"一", "--width", "0"}, "kwic"},
      {{"一", "--width", "x"}, "kwic"},
      {{"一", "--sort", "middle"}, "kwic"},
      {{"abc"}, "kwic"},
      {{"一", "--range", "99"}, "kwic"},
  };
  for (const auto& [args, command] : refused) {
    SCOPED_TRACE(Joined(command, args));
    CommandResult r = Search(args, command);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
}  // namespace nadr::test
