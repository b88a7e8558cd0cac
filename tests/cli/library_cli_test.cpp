// nadr-cli on a library of data sets, run as a user runs it: rows that
// name their member, the contents with a node per member, a page of a
// member, check naming a missing member, and a build past one data set.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "data/atomicoutput.h"
#include "data/datafile.h"
#include "data/format.h"
#include "data/library.h"
#include "data/librarybuilder.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;

class LibraryCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 經部 (4 records) and 史部 (4): at most 4 records a member makes two.
    corpus.AddPage("01_經部", "01_周易", "01_卷一", 1, "天地玄黃");
    corpus.AddPage("01_經部", "01_周易", "01_卷一", 2, "天行健");
    corpus.AddPage("01_經部", "01_周易", "02_卷二", 1, "地勢坤");
    corpus.AddPage("02_史部", "01_史記", "01_卷一", 1, "究天人之際");
    corpus.AddPage("02_史部", "01_史記", "02_卷二", 1, "天地之間");
    ASSERT_EQ(corpus.Build(), "");
    BuildOptions options;
    options.corpusDir = corpus.corpus();
    options.outDir = library();
    LibraryBuildReport report;
    ASSERT_TRUE(BuildLibrary(options, report, {}, {}, 4).ok());
    ASSERT_EQ(report.members.size(), 2u);
  }
  std::string library() const { return corpus.root() + "/lib"; }
  test::CommandResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {NADR_CLI_PATH, "--data", library()});
    return RunCommand(args);
  }
  test::CorpusFixture corpus;
};

TEST_F(LibraryCliTest, SearchRowsNameTheirMemberBesideTheDocument) {
  test::CommandResult r = Run({"search", "天", "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  // By page: page 1 of both members, then page 2; documents are the member's.
  EXPECT_EQ(
      r.out,
      "{\"rows\":["
      "{\"set\":\"經部\",\"doc\":0,\"page\":1,\"hits\":1,\"category\":\"經部\",\"book\":\"周易\",\"volume\":\"卷一\"},"
      "{\"set\":\"史部\",\"doc\":0,\"page\":1,\"hits\":1,\"category\":\"史部\",\"book\":\"史記\",\"volume\":\"卷一\"},"
      "{\"set\":\"史部\",\"doc\":1,\"page\":1,\"hits\":1,\"category\":\"史部\",\"book\":\"史記\",\"volume\":\"卷二\"},"
      "{\"set\":\"經部\",\"doc\":1,\"page\":2,\"hits\":1,\"category\":\"經部\",\"book\":\"周易\",\"volume\":\"卷一\"}"
      "],\"pages\":4,\"hits\":4}\n");
  test::CommandResult kwic = Run({"kwic", "天地", "--tsv"});
  EXPECT_EQ(kwic.status, 0) << kwic.err;
  EXPECT_EQ(kwic.out,
            "left\thit\tright\tcategory\tbook\tvolume\tpage\tdoc\tkeyword\tset\n"
            "\t天地\t之間\t史部\t史記\t卷二\t1\t1\t天地\t史部\n"  // 之 sorts before 玄
            "\t天地\t玄黃\t經部\t周易\t卷一\t1\t0\t天地\t經部\n");
  // The one data set of the same texts counts the same.
  test::CommandResult single = RunCommand({NADR_CLI_PATH, "--data", corpus.data(), "search", "天"});
  test::CommandResult merged = Run({"search", "天"});
  EXPECT_EQ(merged.out.substr(merged.out.rfind("全部")), single.out.substr(single.out.rfind("全部")));
}

TEST_F(LibraryCliTest, ContentsRangeAndPagesOfAMember) {
  test::CommandResult c = Run({"contents"});
  EXPECT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(c.out,
            "1\t1\t1\t3\t0\t經部\n2\t2\t1\t3\t1\t  經部\n3\t3\t1\t3\t1\t    周易\n4\t4\t1\t2\t1\t      卷一\n"
            "5\t4\t3\t1\t1\t      卷二\n"
            "6\t1\t1\t2\t0\t史部\n7\t2\t1\t2\t1\t  史部\n8\t3\t1\t2\t1\t    史記\n9\t4\t1\t1\t1\t      卷一\n"
            "10\t4\t2\t1\t1\t      卷二\n");
  test::CommandResult ranged = Run({"search", "天", "--range", "10", "--tsv"});
  EXPECT_EQ(ranged.out, "page\thits\tcategory\tbook\tvolume\tdoc\tset\n1\t1\t史部\t史記\t卷二\t1\t史部\n");
  EXPECT_EQ(Run({"search", "天", "--range", "11"}).status, 2);

  test::CommandResult page = Run({"page", "1", "--set", "史部", "--keywords", "天"});
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_NE(page.out.find("之間"), std::string::npos);
  EXPECT_EQ(page.err, "anchors: 1\n");
  test::CommandResult unnamed = Run({"page", "1"});
  EXPECT_EQ(unnamed.status, 2);
  EXPECT_NE(unnamed.err.find("--set NAME (經部, 史部)"), std::string::npos) << unnamed.err;
  EXPECT_EQ(Run({"text", "0", "--set", "集部"}).status, 2);
  EXPECT_EQ(RunCommand({NADR_CLI_PATH, "--data", corpus.data(), "text", "0", "--set", "經部"}).status, 2);
}

// The column `name` of a TSV table, one cell a line.
std::string Column(const std::string& tsv, const std::string& name) {
  std::istringstream lines(tsv);
  std::string line, out;
  std::size_t column = std::string::npos;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    if (column == std::string::npos) {
      column = static_cast<std::size_t>(std::find(cells.begin(), cells.end(), name) - cells.begin());
      continue;
    }
    out += (column < cells.size() ? cells[column] : "?") + "\n";
  }
  return out;
}

// The statistics, similar passages, written forms and counts by category
// over the library are those of the one data set of the same texts; what
// names a place names its member too.
TEST_F(LibraryCliTest, StatisticsSimilarPassagesAndFormsCountAsOneDataSet) {
  const struct {
    std::vector<std::string> library, single;  // the same when `single` is empty
  } cases[] = {
      {{"freq", "--tsv"}, {}},
      {{"freq", "--n", "2", "--json"}, {}},
      {{"freq", "--range", "6"}, {"freq", "--range", "5"}},  // 史部
      {{"collocates", "天", "--tsv"}, {}},
      {{"clusters", "天", "--left", "1", "--right", "1"}, {}},
      {{"keyness", "--range", "2", "--tsv"}, {"keyness", "--range", "1", "--tsv"}},  // 經部 against the rest
      {{"search", "天", "--forms", "--json"}, {}},
      {{"char", "天"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library.front() + " " + c.library.back());
    test::CommandResult merged = Run(c.library);
    std::vector<std::string> single = c.single.empty() ? c.library : c.single;
    single.insert(single.begin(), {NADR_CLI_PATH, "--data", corpus.data()});
    test::CommandResult alone = RunCommand(single);
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, alone.out);
    EXPECT_EQ(merged.err, alone.err);
  }

  // A place runs on inside its volume only: 天地玄黃 and 天行健 in 經部.
  test::CommandResult similar = Run({"similar", "天地玄黃天行健", "--min-score", "30", "--tsv"});
  test::CommandResult alone =
      RunCommand({NADR_CLI_PATH, "--data", corpus.data(), "similar", "天地玄黃天行健", "--min-score", "30", "--tsv"});
  EXPECT_EQ(similar.status, 0) << similar.err;
  for (const char* column : {"score", "text", "edits", "category", "page"})
    EXPECT_EQ(Column(similar.out, column), Column(alone.out, column)) << column;
  EXPECT_EQ(Column(similar.out, "set").substr(0, Column(similar.out, "set").find('\n')), "經部");
  test::CommandResult json = Run({"similar", "究天人之際通古", "--json"});
  EXPECT_NE(json.out.find("{\"set\":\"史部\",\"doc\":0,\"page\":1,"), std::string::npos) << json.out;

  EXPECT_EQ(Run({"search", "天", "--by", "category", "--tsv"}).out,
            "pages\thits\tcategory\tset\n2\t2\t經部\t經部\n2\t2\t史部\t史部\n");
  EXPECT_EQ(Run({"search", "天", "--by", "volume", "--json"}).out,
            "{\"by\":\"volume\",\"counts\":["
            "{\"set\":\"經部\",\"category\":\"經部\",\"book\":\"周易\",\"volume\":\"卷一\",\"pages\":2,\"hits\":2},"
            "{\"set\":\"史部\",\"category\":\"史部\",\"book\":\"史記\",\"volume\":\"卷一\",\"pages\":1,\"hits\":1},"
            "{\"set\":\"史部\",\"category\":\"史部\",\"book\":\"史記\",\"volume\":\"卷二\",\"pages\":1,\"hits\":1}"
            "],\"pages\":4,\"hits\":4}\n");
}

TEST_F(LibraryCliTest, CheckNamesAMissingMemberAndTheReaderRefusesIt) {
  EXPECT_EQ(Run({"check", "-q"}).out, "no problems found\n");
  fs::remove_all(library() + "/02");
  test::CommandResult check = Run({"check", "-q"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("problem: member 史部 (folder 02): "), std::string::npos) << check.out;
  test::CommandResult search = Run({"search", "天"});
  EXPECT_EQ(search.status, 1);
  EXPECT_NE(search.err.find("member 史部 (folder 02)"), std::string::npos) << search.err;
}

// Past the 9 999 records of one data set, `build` writes a library: two
// sections of a text of 5 000 volumes each make 10 004 records.
TEST(LibraryBuildCliTest, BuildWritesALibraryWhenTheTreePassesOneDataSet) {
  test::CorpusFixture corpus;
  for (const char* section : {"01_經部", "02_史部"})
    for (int v = 1; v <= 5000; ++v) {
      char volume[16];
      std::snprintf(volume, sizeof volume, "%04d_卷", v);
      corpus.AddPage(section, "01_書", volume, 1, v == 5000 ? "天地" : "人");
    }
  const std::string out = corpus.root() + "/lib";
  test::CommandResult r = RunCommand({NADR_CLI_PATH, "build", corpus.corpus(), out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("10004 contents records, more than the 9999 of one data set: built a library of 2 data sets"),
            std::string::npos)
      << r.out;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(out + "/" + std::string(format::kLibraryFileName), text));
  EXPECT_EQ(text, "nadr-library 1\n經部\t01\n史部\t02\n");
  test::CommandResult s = RunCommand({NADR_CLI_PATH, "--data", out, "search", "天地", "--tsv"});
  EXPECT_EQ(
      s.out,
      "page\thits\tcategory\tbook\tvolume\tdoc\tset\n1\t1\t經部\t書\t卷\t4999\t經部\n1\t1\t史部\t書\t卷\t4999\t史部\n");
  EXPECT_EQ(RunCommand({NADR_CLI_PATH, "--data", out, "check", "-q"}).out, "no problems found\n");

  // Ctrl+C once the second member is being built: its staging folder, with
  // the first member and both members' corpus trees, goes; the library
  // built before stays as it was.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::execl(NADR_CLI_PATH, NADR_CLI_PATH, "build", corpus.corpus().c_str(), out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  const std::string staging = AtomicOutput::StagingFolderFor(out, pid);
  int status = 0;
  bool stopped = false;
  for (int waited = 0; waited < 60000 && !stopped; waited += 1) {
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    if (fs::exists(staging + "/02")) {
      ::kill(pid, SIGINT);
      ::waitpid(pid, &status, 0);
      stopped = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(stopped) << "the build ended before it could be stopped";
  EXPECT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(corpus.root())) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"corpus", "lib"}));
  std::string after;
  ASSERT_TRUE(ReadWholeFile(out + "/" + std::string(format::kLibraryFileName), after));
  EXPECT_EQ(after, text);
  EXPECT_EQ(RunCommand({NADR_CLI_PATH, "--data", out, "check", "-q"}).out, "no problems found\n");
}

}  // namespace
}  // namespace nadr
