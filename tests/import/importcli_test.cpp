// The import commands as a user runs them: the built nadr-cli on small
// repositories written here, its output, exit status and what it leaves.
#include <gtest/gtest.h>

#include "import/corpuswriter.h"
#include "importtestutil.h"
#include "support/corpusfixture.h"

namespace nadr::import {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;

std::string Juan(const std::string& id, const std::string& juanLine, const std::string& body) {
  return "# -*- mode: mandoku-view; -*-\r\n#+TITLE: " + std::string(id == "KR1a9001" ? "易說" : "雜記") +
         "\r\n#+PROPERTY: ID " + id + "\r\n" + juanLine + body;
}

// Two texts of two sections. 易說: front matter (juan 000), juan 001 with
// a note across a page break, juan 002 without a JUAN line and with a
// code for a missing character, juan 003 without text. 雜記: one juan.
class KanripoRepos {
 public:
  // The counts expected in the tests follow from these files. KR1a9001 gives 提要 with one page, 卷一
  // with two and 卷二 with one; juan 003 has no body and Readme.org is no juan file, so neither adds
  // a volume. KR3j9002 adds one volume of one page: 4 volumes and 5 pages in all.
  KanripoRepos() {
    const fs::path a = fs::path(m_dir.root()) / "KR1a9001";
    test::WriteText(a / "KR1a9001_000.txt",
                    Juan("KR1a9001", "#+PROPERTY: JUAN 提要\r\n", "<pb:KR1a9001_WYG_000-1a>¶\r\n提要乾坤¶\r\n"));
    test::WriteText(a / "KR1a9001_001.txt",
                    Juan("KR1a9001", "#+PROPERTY: JUAN 卷一\r\n",
                         "<pb:KR1a9001_WYG_001-1a>¶\r\n䷀(乾下/乾上)¶\r\n乾元亨(利¶\r\n<pb:KR1a9001_WYG_001-1b>¶\r\n"
                         "貞)𧰼曰乾¶\r\n"));
    test::WriteText(a / "KR1a9001_002.txt", Juan("KR1a9001", "", "<pb:KR1a9001_WYG_002-1a>¶\r\n坤&KR0001;乾元¶\r\n"));
    test::WriteText(a / "KR1a9001_003.txt", Juan("KR1a9001", "#+PROPERTY: JUAN 卷三\r\n", ""));
    test::WriteText(a / "Readme.org", "#+TITLE: not a juan\n");
    const fs::path b = fs::path(m_dir.root()) / "clones/KR3j9002";
    test::WriteText(b / "KR3j9002_001.txt",
                    Juan("KR3j9002", "#+PROPERTY: JUAN 卷一\r\n", "<pb:KR3j9002_SBCK_001-1a>乾元¶\r\n"));
    const fs::path catalog = fs::path(m_dir.root()) / "KR-Catalog/KR";
    test::WriteText(catalog / "KR1.txt", "* KR1 經部\n** [[file:KR1a.txt][KR1a 易類]]\n");
    test::WriteText(catalog / "KR1a.txt", "** KR1a ZB1a 易類\n*** KR1a9001 易說-宋-某\n");
    // KR3 is listed without its class KR3j, so the import has to warn and fall back on the bare
    // code as the name of the category.
    test::WriteText(catalog / "KR3.txt", "* KR3 子部\n");
  }
  std::string root() const { return m_dir.root(); }
  std::string Path(const std::string& rel) const { return m_dir.root() + "/" + rel; }

 private:
  // Sources, catalog, corpus and data set all lie below this one root, so a test that adds a
  // folder must pick a name that the constructor and the commands do not use.
  test::CorpusFixture m_dir;
};

TEST(ImportCliTest, KanripoFromCloneToSearch) {
  KanripoRepos repos;
  // The second source is a folder of clones.
  test::CommandResult r =
      RunCommand({NADR_CLI_PATH, "import", "kanripo", repos.Path("KR1a9001"), repos.Path("clones"), "--out",
                  repos.Path("corpus"), "--catalog", repos.Path("KR-Catalog"), "--build", repos.Path("data")});
  // Stops here on failure, since the contents, search and check commands below all read the data
  // set that --build makes in this run.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("imported 2 texts: 4 volumes, 5 pages"), std::string::npos) << r.out;
  // No --gaiji is given, so there is no code table to look &KR0001; up in, and the one code must
  // be counted as missing and shown as 〓.
  EXPECT_NE(r.out.find("1 codes for characters that Unicode lacks (1 distinct): 0 written as the code table's Unicode "
                       "character, 1 as a missing character (0 shown by the table's image, 1 as 〓): &KR0001;"),
            std::string::npos)
      << r.out;
  for (const char* warning : {"KR1a9001_002.txt:1: no \"#+PROPERTY: JUAN\" line; the volume is named \"卷二\"",
                              "KR1a9001_003.txt:1: no text", "no class KR3j in the catalog"})
    EXPECT_NE(r.err.find(warning), std::string::npos) << warning << "\n" << r.err;

  test::CommandResult contents = RunCommand({NADR_CLI_PATH, "--data", repos.Path("data"), "contents"});
  // The third column agrees with the first page of an entry and the fourth with its number of
  // pages: 易說 starts at page 1 and has 1 + 2 + 1 = 4, so 子部 starts at page 5. Juan 003 has no
  // record, and KR3j stands under its code.
  EXPECT_EQ(contents.out,
            "1\t1\t1\t4\t1\t經部\n"
            "2\t2\t1\t4\t1\t  易類\n"
            "3\t3\t1\t4\t1\t    易說 KR1a9001\n"
            "4\t4\t1\t1\t1\t      提要\n"
            "5\t4\t2\t2\t1\t      卷一\n"
            "6\t4\t4\t1\t1\t      卷二\n"
            "7\t1\t5\t1\t1\t子部\n"
            "8\t2\t5\t1\t1\t  KR3j\n"
            "9\t3\t5\t1\t1\t    雜記 KR3j9002\n"
            "10\t4\t5\t1\t1\t      卷一\n");
  struct Case {
    const char* query;
    const char* scope;
    const char* expected;  // pages and hits of the --json output
  };
  // 乾元 is found once each in juan 001, in juan 002 after the missing character, and in 雜記, hence 3
  // pages. 乾下 shows that the scope separates notes from main text. In the last case "?" takes up
  // the position of the missing character, which plain 坤乾 must not skip.
  const Case cases[] = {
      {"乾元", "whole", "\"pages\":3,\"hits\":3"},
      {"乾下", "notes", "\"pages\":1,\"hits\":1"},
      {"乾下", "main", "\"pages\":0,\"hits\":0"},
      {"利貞", "notes", "\"pages\":0,\"hits\":0"},  // the note is cut by the page break
      {"𧰼曰", "main", "\"pages\":1,\"hits\":1"},
      {"坤乾", "whole", "\"pages\":0,\"hits\":0"},  // the missing character stands between
      {"坤?乾", "whole", "\"pages\":1,\"hits\":1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " " + c.scope);
    test::CommandResult s = RunCommand({NADR_CLI_PATH, "--data", repos.Path("data"), "search", c.query, "--scope",
                                        c.scope, "--no-variants", "--json"});
    // A search without hits also ends with status 0, as the cases with "pages":0 require.
    EXPECT_EQ(s.status, 0);
    EXPECT_NE(s.out.find(c.expected), std::string::npos) << s.out;
  }
  EXPECT_EQ(RunCommand({NADR_CLI_PATH, "--data", repos.Path("data"), "check", "-q"}).status, 0);
}

// Runs the same arguments twice, first without and then with --keep-going. The order matters: the
// first run must leave the corpus folder empty, or the second would not start from the same state.
TEST(ImportCliTest, KeepGoingImportsWhatItCanAndListsTheRest) {
  KanripoRepos repos;
  // A bad byte after two characters of juan 001, and a source that is not there.
  test::WriteText(repos.Path("KR1a9001/KR1a9001_001.txt"),
                  Juan("KR1a9001", "#+PROPERTY: JUAN 卷一\r\n", "<pb:KR1a9001_WYG_001-1a>¶\r\n乾元\xFF¶\r\n"));
  // The third field is the character written into the page, the fourth goes into the tooltip in
  // parentheses. Both are visible in the span expected at the end of this test.
  test::WriteText(repos.Path("KR-Gaiji/charlist.org.txt"), "KR0001\t00000001\t將\t将\t[[file:images/KR0001.png]]\n");
  // The missing folder stands between two good sources, so the run has to go on to the clones
  // after a refusal and not merely keep what came before it.
  const std::vector<std::string> args = {NADR_CLI_PATH,
                                         "import",
                                         "kanripo",
                                         repos.Path("KR1a9001"),
                                         repos.Path("nowhere"),
                                         repos.Path("clones"),
                                         "--out",
                                         repos.Path("corpus"),
                                         "--gaiji",
                                         repos.Path("KR-Gaiji")};

  test::CommandResult stop = RunCommand(args);
  EXPECT_EQ(stop.status, 1);
  EXPECT_NE(stop.err.find("KR1a9001_001.txt:6: not UTF-8 (byte 0xFF at column 3)"), std::string::npos) << stop.err;
  // TreeOf iterates the folder and throws if it does not exist, so this line needs an existing
  // corpus folder even though the run wrote nothing into it.
  EXPECT_TRUE(test::TreeOf(repos.Path("corpus")).empty());  // nothing written

  std::vector<std::string> keepGoing = args;
  keepGoing.push_back("--keep-going");
  test::CommandResult r = RunCommand(keepGoing);
  // With --keep-going a run that refused some of its input still ends with status 0; the refusals
  // are told in the output alone.
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* refusal :
       {"refused: ", "KR1a9001_001.txt:6: not UTF-8 (byte 0xFF at column 3)", "nowhere: not a folder"})
    EXPECT_NE(r.err.find(refusal), std::string::npos) << refusal << "\n" << r.err;
  // Juan 001 is refused and juan 003 has no text, which leaves 提要 and 卷二 of 易說 and the one volume
  // of 雜記. The two refusals counted below are juan 001 and the missing folder.
  EXPECT_NE(r.out.find("imported 2 texts: 3 volumes"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 sources or files refused"), std::string::npos) << r.out;
  // The table gives &KR0001; a Unicode character: written as it.
  EXPECT_NE(r.out.find("1 written as the code table's Unicode character"), std::string::npos) << r.out;
  // The folder number is the place among the volumes written, not the juan number: with juan 001
  // refused, 卷二 becomes 0002. In the next test, where juan 001 is imported, it is 0003.
  const std::string page = test::ReadText(repos.Path("corpus/0001_經部/0001_易說 KR1a9001/0002_卷二/0001.htm"));
  EXPECT_NE(page.find("坤<span class=\"nadr-gaiji-mapped\" title=\"&amp;KR0001; (将)\">將</span>乾元"),
            std::string::npos)
      << page;
}

TEST(ImportCliTest, WithoutCatalogTheSectionIsTheCategory) {
  KanripoRepos repos;
  test::CommandResult r =
      RunCommand({NADR_CLI_PATH, "import", "kanripo", repos.Path("KR1a9001"), "--out", repos.Path("corpus")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> volumes;
  // Every volume has a page 0001.htm, so keeping those paths lists each volume once; the second
  // page of 卷一, 0002.htm, is passed over. TreeOf sorts, which fixes the order for the comparison.
  for (const std::string& p : test::TreeOf(repos.Path("corpus")))
    if (p.ends_with("/0001.htm")) volumes.push_back(p);
  EXPECT_EQ(volumes, (std::vector<std::string>{"0001_經部/0001_易說 KR1a9001/0001_提要/0001.htm",
                                               "0001_經部/0001_易說 KR1a9001/0002_卷一/0001.htm",
                                               "0001_經部/0001_易說 KR1a9001/0003_卷二/0001.htm"}));
}

TEST(ImportCliTest, RefusalLeavesCorpusAndDataSetAsTheyWere) {
  KanripoRepos repos;
  const std::string corpus = repos.Path("corpus"), data = repos.Path("data");
  // A good import and build comes first, so that the refusals below have something to damage. Both
  // snapshots are taken from its result.
  ASSERT_EQ(
      RunCommand({NADR_CLI_PATH, "import", "kanripo", repos.Path("KR1a9001"), "--out", corpus, "--build", data}).status,
      0);
  const std::vector<std::string> corpusBefore = test::TreeOf(corpus), dataBefore = test::TreeOf(data);
  // TreeOf compares names, not bytes, so a file rewritten under the same name would go unnoticed.
  // The contents of nadr.dir are compared as well for that reason.
  const std::string contentsBefore = test::ReadText(data + "/nadr.dir");

  struct Case {
    const char* name;
    std::function<void()> damage;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Each damage function runs just before its own command, and what it writes stays for the cases
  // after it. The cases therefore use separate folders, so that one does not change the input of
  // another.
  const Case cases[] = {
      {"a juan file that is not UTF-8",
       [&] { test::WriteText(repos.Path("bad/KR1a9001_004.txt"), "#+TITLE: x\n<pb:KR1a9001_WYG_004-1a>\n\xB6\xF8\n"); },
       {repos.Path("KR1a9001"), repos.Path("bad")},
       1,
       "KR1a9001_004.txt:3: not UTF-8 (byte 0xB6 at column 1)"},
      {"a folder without juan files",
       [&] { fs::create_directories(repos.Path("nothing/sub")); },
       {repos.Path("nothing")},
       1,
       "no juan files"},
      {"a missing folder", [] {}, {repos.Path("missing")}, 1, "missing: not a folder"},
      {"a catalog without headings",
       [&] { test::WriteText(repos.Path("emptycat/KR/KR1.txt"), "no headings\n"); },
       {repos.Path("KR1a9001"), "--catalog", repos.Path("emptycat")},
       1,
       "no catalog headings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage();
    std::vector<std::string> argv{NADR_CLI_PATH, "import", "kanripo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Same corpus and data folders as the good import: a run that cleared or replaced them before
    // it had checked its sources would show up in the comparisons below.
    argv.insert(argv.end(), {"--out", corpus, "--build", data});
    test::CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was written to " + corpus), std::string::npos) << r.err;
    EXPECT_EQ(test::TreeOf(corpus), corpusBefore);
    EXPECT_EQ(test::TreeOf(data), dataBefore);
    EXPECT_EQ(test::ReadText(data + "/nadr.dir"), contentsBefore);
  }
  // No temporary folder is left beside the corpus.
  for (const auto& e : fs::directory_iterator(repos.root()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".corpus")) << e.path();
}

TEST(ImportCliTest, ReplacesOnlyWhatAnImportWrote) {
  KanripoRepos repos;
  const std::string out = repos.Path("out");
  // A folder of the user's own is never replaced.
  test::WriteText(out + "/mine.txt", "keep");
  test::CommandResult refused = RunCommand({NADR_CLI_PATH, "import", "kanripo", repos.Path("KR1a9001"), "--out", out});
  // An output folder that may not be replaced gives status 2, while bad or missing sources give 1
  // in the tests above.
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("was not written by an import"), std::string::npos) << refused.err;
  EXPECT_EQ(test::ReadText(out + "/mine.txt"), "keep");

  // An earlier import is replaced whole.
  fs::remove(out + "/mine.txt");
  // The folder is now empty but still exists, which the import accepts. The next command then
  // finds a folder written by an import and may replace it.
  ASSERT_EQ(RunCommand({NADR_CLI_PATH, "import", "kanripo", repos.Path("KR1a9001"), "--out", out}).status, 0);
  ASSERT_EQ(RunCommand({NADR_CLI_PATH, "import", "kanripo", repos.Path("clones"), "--out", out}).status, 0);
  std::vector<std::string> tops;
  for (const auto& e : fs::directory_iterator(out)) tops.push_back(e.path().filename().string());
  // directory_iterator gives entries in no fixed order. After sorting, ".nadr-import" comes first
  // because "." is below "0" in ASCII.
  std::sort(tops.begin(), tops.end());
  // 經部 from the first import is gone and the numbering starts again, so 子部 is 0001 and not 0002.
  EXPECT_EQ(tops, (std::vector<std::string>{".nadr-import", "0001_子部"}));
}

TEST(ImportCliTest, PlainTextWithOptions) {
  test::CorpusFixture dir;
  // The folders give category 史部 and book 史記, and the file gives volume 卷一, without the "01_"
  // prefixes. The note runs over a line end of the source, yet 注文 must be found as one string.
  // Without the brackets the text has 8 characters.
  test::WriteText(fs::path(dir.root()) / "src/01_史部/史記/01_卷一.txt", "一二[注\n文]三\n四五\n六\n");
  test::CommandResult r =
      RunCommand({NADR_CLI_PATH, "import", "text", dir.root() + "/src", "--out", dir.corpus() + "2", "--page-chars",
                  "4", "--note-open", "[", "--note-close", "]", "--build", dir.data()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("imported 1 texts: 1 volumes, 2 pages, 8 characters"), std::string::npos) << r.out;
  test::CommandResult s =
      RunCommand({NADR_CLI_PATH, "--data", dir.data(), "search", "注文", "--scope", "notes", "--json"});
  EXPECT_NE(s.out.find("{\"doc\":0,\"page\":1,\"hits\":1,\"category\":\"史部\",\"book\":\"史記\",\"volume\":\"卷一\"}"),
            std::string::npos)
      << s.out;
  // A page size of 0 is refused with status 2.
  EXPECT_EQ(RunCommand({NADR_CLI_PATH, "import", "text", dir.root() + "/src", "--out", dir.corpus() + "3",
                        "--page-chars", "0"})
                .status,
            2);
}

TEST(CorpusWriterTest, RefusesTreesPastTheLimitsSayingHowFar) {
  struct Case {
    const char* name;
    std::size_t volumes;
    std::size_t depth;
    std::string message;
  };
  // Records are the volumes plus one for each level above them. At depth 3 that is 9997 + 2 =
  // 9999, which fits, and 9998 + 2 = 10000, one too many.
  const Case cases[] = {
      {"9999 records fit", 9997, 3, ""},
      {"one record too many", 9998, 3,
       "the selection needs 10000 contents records (categories, books and volumes), "
       "1 more than the 9999 a data set holds"},
      {"19 levels fit", 1, 19, ""},
      {"one level too deep", 1, 21, "the selection nests 21 levels deep, 2 more than the 19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportNode book{"b", {}, {}};
    for (std::size_t v = 0; v < c.volumes; ++v) book.children.push_back({"v", {}, "f.txt"});
    // The book and its volumes already make two levels, so depth - 2 categories are wrapped around
    // them: 17 for depth 19, none for depth 2. The new node is complete before it is assigned, so
    // book can stand on both sides.
    for (std::size_t level = c.depth - 1; level > 1; --level) book = ImportNode{"c", {std::move(book)}, {}};
    Status s = CheckTreeLimits({book});
    EXPECT_EQ(s.ok(), c.message.empty());
    // Every string starts with the empty one, so for the cases that fit it is the check of ok()
    // above that counts.
    EXPECT_TRUE(s.message().starts_with(c.message)) << s.message();
  }
}

}  // namespace
}  // namespace nadr::import
