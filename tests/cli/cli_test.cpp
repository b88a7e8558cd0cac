// nadr-cli run as a user runs it: the built binary on a fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/datafile.h"
#include "data/format.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

using test::RunCommand;

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corpus.AddPage("01_經部", "01_周易", "01_卷一", 1, "一\"二");
    corpus.AddPage("01_經部", "01_周易", "01_卷一", 2, "三");
    ASSERT_EQ(corpus.Build(), "");
  }
  test::CommandResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {NADR_CLI_PATH, "--data", corpus.data()});
    return RunCommand(args);
  }
  test::CorpusFixture corpus;
};

TEST_F(CliTest, ContentsAsTextAndJson) {
  test::CommandResult text = Run({"contents"});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out, "1\t1\t1\t2\t1\t經部\n2\t2\t1\t2\t1\t  周易\n3\t3\t1\t2\t1\t    卷一\n");
  test::CommandResult json = Run({"contents", "--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out,
            "{\"records\":[{\"slot\":1,\"name\":\"經部\",\"level\":1,\"docID\":1,\"docNo\":2,\"curFileName\":1},"
            "{\"slot\":2,\"name\":\"周易\",\"level\":2,\"docID\":1,\"docNo\":2,\"curFileName\":1},"
            "{\"slot\":3,\"name\":\"卷一\",\"level\":3,\"docID\":1,\"docNo\":2,\"curFileName\":1}]}\n");
}

TEST_F(CliTest, TextPrintsTheStoredPage) {
  test::CommandResult r = Run({"text", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, test::CorpusFixture::MakePage(2, "三"));
  for (const char* doc : {"2", "-1", "99999999999"}) {
    test::CommandResult bad = Run({"text", doc});
    EXPECT_EQ(bad.status, 1) << doc;
    EXPECT_NE(bad.err.find("not a document"), std::string::npos) << bad.err;
  }
}

TEST_F(CliTest, ExitStatusTellsUsageFromDataErrors) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"check"}, 0}, {{"bogus"}, 2}, {{}, 2}, {{"text"}, 2}, {{"--xor", "300", "check"}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.args).status, c.status);

  std::filesystem::remove(corpus.data() + "/Index-idx.m");
  test::CommandResult r = Run({"check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("problem: Index-idx.m"), std::string::npos) << r.out;
  test::CommandResult missing = RunCommand({NADR_CLI_PATH, "--data", "/nonexistent", "contents"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nadr.dir"), std::string::npos);
}

// A record file cut short is refused with a precise message by every
// command that reads pages, and check names it once with what follows; a
// missing variant table is mentioned while the search goes on.
TEST_F(CliTest, ShortRecordFileAndMissingVariants) {
  const std::string records = corpus.data() + "/Index-fl.h";
  std::filesystem::resize_file(records, std::filesystem::file_size(records) - 10);
  for (std::vector<std::string> args : {std::vector<std::string>{"text", "0"}, {"search", "一"}}) {
    SCOPED_TRACE(args[0]);
    test::CommandResult r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Index-fl.h: holds 1 records but its header states 2; the file is cut short"),
              std::string::npos)
        << r.err;
  }
  test::CommandResult check = Run({"check", "-q"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out.find("ok:"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("problem: Index-fl.h: holds 1 records"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("which follow from the short record file"), std::string::npos) << check.out;

  ASSERT_EQ(corpus.Build(), "");
  std::filesystem::remove(corpus.data() + "/yitizi.txt");
  test::CommandResult search = Run({"search", "一"});
  EXPECT_EQ(search.status, 0);
  EXPECT_NE(search.err.find("yitizi.txt"), std::string::npos) << search.err;
  EXPECT_NE(search.err.find("without variant"), std::string::npos) << search.err;
  EXPECT_EQ(Run({"check"}).status, 0) << "the reader goes on without variants";
}

// The data set opens without walking its records: a damaged record is
// refused by the command that reads it, with the message naming it, and
// the others read. A stale spans file is left out with a one-line note.
TEST_F(CliTest, DamagedRecordIsRefusedWhereItIsReadAndStaleSpansAreNoted) {
  // Without the spans file, which the damage makes stale, stderr holds
  // nothing but the refusals.
  std::filesystem::remove(corpus.data() + "/Index-spans.x");
  const std::string records = corpus.data() + "/Index-fl.h";
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(records, bytes));
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  const std::uint32_t nameSize = format::LoadU32(p + 4);
  format::StoreU32(p + format::kFileListHeaderSize + (nameSize + 8) + nameSize, 0xFFFFFF00);  // record 1's end
  std::ofstream(records, std::ios::binary | std::ios::trunc) << bytes;
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // part of stderr; "" for none at all
  };
  const Case cases[] = {
      {{"text", "1"}, 1, "Index-fl.h: record 1: byte "},
      {{"page", "1"}, 1, "Index-fl.h: record 1: byte "},
      {{"kwic", "三"}, 0, "Index-fl.h: record 1: byte "},
      {{"text", "0"}, 0, ""},
      {{"search", "三"}, 0, ""},
      {{"check"}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    test::CommandResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.err) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("\"v00000\\0002.htm\" names text bytes"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }

  ASSERT_EQ(corpus.Build(), "");
  std::ofstream(records, std::ios::binary | std::ios::app) << '\0';
  test::CommandResult search = Run({"search", "一"});
  EXPECT_EQ(search.status, 0);
  EXPECT_NE(search.err.find("note: "), std::string::npos) << search.err;
  EXPECT_NE(search.err.find("Index-spans.x: made for other page files"), std::string::npos) << search.err;
  EXPECT_EQ(std::count(search.err.begin(), search.err.end(), '\n'), 1) << search.err;
}

TEST_F(CliTest, BuildRefusalNamesThePage) {
  test::CorpusFixture bad;
  bad.AddPage("c", "b", "v", 70000, "一");
  test::CommandResult r = RunCommand({NADR_CLI_PATH, "build", bad.corpus(), bad.data()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("70000.htm"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace nadr
