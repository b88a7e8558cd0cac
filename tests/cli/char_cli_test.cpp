// nadr-cli char and chars as a user runs them, on the installed Unihan
// database and a data set in which 鼉 occurs three times and 黽 once.
#include <gtest/gtest.h>

#include "support/corpusfixture.h"

namespace nadr {
namespace {

using test::RunCommand;

class CharCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counts expected below come from these two pages: 鼉 twice here and once on page 2, 黽 once
    // on page 2. Adding either character changes them.
    corpus.AddPage("01_經部", "01_詩", "01_卷一", 1, "鼉鼓逢逢鼉");
    corpus.AddPage("01_經部", "01_詩", "01_卷一", 2, "黽勉鼉");
    // A fatal failure in SetUp keeps the test body from running, so no command is tried on a data
    // set that was not built.
    ASSERT_EQ(corpus.Build(), "");
  }
  test::CommandResult Run(std::vector<std::string> args, bool withData = true) {
    // Both inserts go to the front, so the program path has to come second to end up first:
    // {"char", "鼉"} becomes path, --data, folder, char, 鼉.
    if (withData) args.insert(args.begin(), {"--data", corpus.data()});
    args.insert(args.begin(), NADR_CLI_PATH);
    return RunCommand(args);
  }
  test::CorpusFixture corpus;
};

TEST_F(CharCliTest, CharAsTextAndJson) {
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string out;
  } rows[] = {
      {{"char", "鼉"},
       0,
       "鼉\tU+9F09\n"
       "  Mandarin: tuó\n"
       "  Cantonese: to4\n"
       "  Japanese on: TA DA TAN DAN SEN ZEN\n"
       "  Japanese kun: WANI\n"
       "  Korean: THA\n"
       "  definition: Chinese allegator (Alligator sinensis)\n"
       "  radical: 205 黽 + 12\n"
       "  strokes: 25\n"
       "  simplified: 鼍\n"
       "  occurrences: 3\n"},
      // The code-point notations name the same character.
      {{"char", "U+9F09", "--json"},
       0,
       "{\"chars\":[{\"char\":\"鼉\",\"codepoint\":\"U+9F09\",\"mandarin\":\"tuó\",\"cantonese\":\"to4\","
       "\"japaneseOn\":\"TA DA TAN DAN SEN ZEN\",\"japaneseKun\":\"WANI\",\"korean\":\"THA\","
       "\"definition\":\"Chinese allegator (Alligator sinensis)\",\"simplified\":[\"鼍\"],"
       "\"radical\":205,\"radicalChar\":\"黽\",\"residualStrokes\":12,\"totalStrokes\":25,\"count\":3}]}\n"},
      {{"char", "&#x9F0D;a", "--json"}, 0, ""},  // checked below: two entries, "a" unknown
      {{"char", ""}, 2, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args.back());
    test::CommandResult got = Run(r.args);
    EXPECT_EQ(got.status, r.status) << got.err;
    // An empty expected text means that only the exit status is checked in this loop.
    if (!r.out.empty()) {
      EXPECT_EQ(got.out, r.out);
    }
  }
  // One argument holds two characters, the reference &#x9F0D; for 鼍 and a plain a, and each must
  // get its own entry.
  test::CommandResult two = Run({"char", "&#x9F0D;a", "--json"});
  EXPECT_NE(two.out.find("\"char\":\"鼍\",\"codepoint\":\"U+9F0D\""), std::string::npos) << two.out;
  EXPECT_NE(two.out.find("\"traditional\":[\"鼉\"]"), std::string::npos);
  // The closing brace is part of the match: an unknown character has no fields beyond these three,
  // and its count is 0 since neither page holds it.
  EXPECT_NE(two.out.find("{\"char\":\"a\",\"codepoint\":\"U+0061\",\"count\":0}"), std::string::npos);
}

TEST_F(CharCliTest, CharsOfARadicalFoundOnesFirst) {
  // rfind with position 0 matches only at the very start, so the text below is a prefix and the
  // radical's other characters may follow it.
  test::CommandResult all = Run({"chars", "--radical", "205", "--json"});
  ASSERT_EQ(all.status, 0) << all.err;
  // 鼉 (3) before 黽 (1), then the rest by strokes: 黾 (U+9EFE, +0) comes
  // before the characters with more strokes.
  EXPECT_EQ(
      all.out.rfind("{\"radical\":205,\"radicalChar\":\"黽\",\"chars\":["
                    "{\"char\":\"鼉\",\"codepoint\":\"U+9F09\",\"residualStrokes\":12,\"totalStrokes\":25,\"count\":3},"
                    "{\"char\":\"黽\",\"codepoint\":\"U+9EFD\",\"residualStrokes\":0,\"totalStrokes\":13,\"count\":1},",
                    0),
      0u)
      << all.out.substr(0, 400);

  // --strokes compares the residual strokes: the +12 is the same in each row while the totals are
  // 25, 24 and 20. The radical may also be given as 黽 or its Kangxi radical form ⿌. Status 2 is
  // expected for 215, since the Kangxi radicals end at 214, and for 鼉, which is not itself a
  // radical.
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string out;
  } rows[] = {
      {{"chars", "--radical", "黽", "--strokes", "12"},
       0,
       "radical 205 黽: 6 characters\n鼉\tU+9F09\t+12\t25\t3\n鼈\tU+9F08\t+12\t24\t0\n鼍\tU+9F0D\t+12\t20\t0\n"},
      {{"chars", "--radical", "⿌", "--strokes", "12"}, 0, "radical 205 黽: 6 characters\n鼉\tU+9F09\t+12\t25\t3\n"},
      {{"chars", "--radical", "215"}, 2, ""},
      {{"chars", "--radical", "鼉"}, 2, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args[2]);
    test::CommandResult got = Run(r.args);
    EXPECT_EQ(got.status, r.status) << got.err;
    if (!r.out.empty()) {
      // Only the start is compared: the heading counts 6 characters, but the rows above spell out
      // three of them and one.
      EXPECT_EQ(got.out.substr(0, r.out.size()), r.out);
    }
  }
}

}  // namespace
}  // namespace nadr
