// The statistics commands of nadr-cli as a user runs them: the built binary
// on a small data set, stdout and the exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/corpusfixture.h"

namespace nadr::test {
namespace {

class CliStats : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_fixture = new CorpusFixture;
    // Slots: 甲 1, 乙 2, 卷一 3, 丙 4, 卷一 5. The second page holds a note
    // between 明月 and the page's end, and 明月 again inside it.
    s_fixture->AddPage("01_甲", "01_乙", "01_卷一", 1, "明月光，明月夜。");
    s_fixture->AddPage("01_甲", "01_乙", "01_卷一", 2, "照明月<font size=-1 color=\"#993366\">注明月</font>");
    s_fixture->AddPage("01_甲", "02_丙", "01_卷一", 1, "春風明月");
    ASSERT_EQ(s_fixture->Build(), "");
  }
  static void TearDownTestSuite() {
    delete s_fixture;
    s_fixture = nullptr;
  }
  static CommandResult Run(std::vector<std::string> args) {
    std::vector<std::string> argv = {NADR_CLI_PATH, "--data", s_fixture->data()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv);
  }
  static CorpusFixture* s_fixture;
};
CorpusFixture* CliStats::s_fixture = nullptr;

TEST_F(CliStats, JsonRowsCarryTheirFields) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> rows;  // each must appear in stdout
  };
  const std::vector<Case> cases = {
      // Main text: the window after the second page's 明月 ends at the page's
      // end, since the note is not main text; 光 stands on both sides.
      {{"collocates", "明月", "--window", "1,1", "--scope", "main", "--json"},
       {R"({"text":"光","window":2,"left":1,"right":1,"freq":1,"ll":)",
        R"({"text":"照","window":1,"left":1,"right":0,"freq":1,)",
        R"({"text":"風","window":1,"left":1,"right":0,"freq":1,)", R"("hits":4,"windowTotal":5,"rangeTotal":13})"}},
      // The whole text: the note's 注 follows the second page's first 明月.
      {{"collocates", "明月", "--window", "1,1", "--json"},
       {R"({"text":"注","window":2,"left":1,"right":1,"freq":1,)", R"("hits":5,"windowTotal":7,"rangeTotal":16})"}},
      {{"clusters", "明月", "--left", "0", "--right", "1", "--json"},
       {R"({"text":"明月光","freq":1,"pages":1})", R"({"text":"明月注","freq":1,"pages":1})",
        R"({"text":"明月夜","freq":1,"pages":1})"}},
      {{"freq", "--n", "2", "--top", "1", "--json"},
       {R"({"rows":[{"text":"明月","freq":5,"pages":3}],"total":13,"distinct":)"}},
      {{"freq", "--range", "4", "--json"}, {R"({"text":"明","freq":1,"pages":1})", R"("total":4,"distinct":4})"}},
      // 春 and 風 stand only in 丙: over-used there against the rest.
      {{"keyness", "--range", "4", "--json"},
       {R"({"text":"春","freq":1,"reference":0,"ll":)", R"("total":4,"referenceTotal":12})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const CommandResult r = Run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& row : c.rows) EXPECT_NE(r.out.find(row), std::string::npos) << row << "\n" << r.out;
  }
}

TEST_F(CliStats, BadOptionsAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // in stderr
  };
  const std::vector<Case> cases = {
      {{"collocates", "明月", "--window", "1,x"}, "--window 1,x"},
      {{"collocates", "明月", "--window", "0,0"}, "--window 0,0"},
      {{"collocates", "abc"}, "cannot be searched"},
      {{"clusters", "明月", "--left", "0", "--right", "0"}, "at least one side"},
      {{"freq", "--n", "5"}, "--n"},
      {{"freq", "--range", "99"}, "--range 99: no contents record"},
      {{"keyness"}, "--range"},
      {{"keyness", "--range", "4", "--against", "4"}, "no text outside the studied range"},
      {{"plot", "明月", "--out", "picture.png"}, "ending in .svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CommandResult r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(CliStats, PlotWritesTheSvgPicture) {
  const std::string out = s_fixture->root() + "/plot.svg";
  const CommandResult r = Run({"plot", "明月 春", "--any", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(out);
  std::stringstream svg;
  svg << in.rdbuf();
  for (const char* part : {"<?xml", "<svg", "明月 (5)", "春 (1)", "乙", "丙", "</svg>"})
    EXPECT_NE(svg.str().find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace nadr::test
