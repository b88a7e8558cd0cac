// The character table: Unihan lines parsed from a fixture made here, the
// radical index, the code-point notation, and the real database where
// Debian's unicode-data installed it.

#include "unihan/bz2file.h"
#include "unihan/chartable.h"
#include "unihan/codepointnotation.h"
#include "unihan/unihan.h"

#include <gtest/gtest.h>

#include <bzlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace nadr {
namespace {

// 鼉 and its simplified form as Unihan writes them, plus the lines that
// must not break the parse: a comment, a CRLF line end, a field that is not
// kept, a variant with its source, a character filed under two radicals, a
// simplified radical ("120'"), and a malformed line.
constexpr std::string_view kUnihanFixture =
    "# Unihan_Readings.txt\n"
    "U+9F09\tkCantonese\tto4\n"
    "U+9F09\tkDefinition\tChinese allegator (Alligator sinensis)\r\n"
    "U+9F09\tkJapaneseKun\tWANI\n"
    "U+9F09\tkJapaneseOn\tTA DA TAN DAN SEN ZEN\n"
    "U+9F09\tkKorean\tTHA\n"
    "U+9F09\tkMandarin\ttuó\n"
    "U+9F09\tkTang\tdhɑ\n"
    "U+9F09\tkSimplifiedVariant\tU+9F0D\n"
    "U+9F0D\tkTraditionalVariant\tU+9F09<kMatthews\n"
    "U+9F09\tkRSUnicode\t205.12\n"
    "U+9F09\tkTotalStrokes\t25\n"
    "U+9F0D\tkRSUnicode\t205'.8 102.10\n"
    "U+9F0D\tkTotalStrokes\t16 17\n"
    "U+9EFD\tkRSUnicode\t205.0\n"
    "U+7E9F\tkRSUnicode\t120'.0\n"
    "U+9F09kMandarin tuo\n"
    "U+20000\tkRSUnicode\t1.1\n";

constexpr std::string_view kRadicalsFixture =
    "# CJKRadicals.txt\n"
    "1; 2F00; 4E00\n"
    "120; 2F77; 7CF8\n"
    "120'; 2EB0; 7E9F\n"
    "205; 2FCC; 9EFD\n"
    "205'; 2EEA; 9EFE\n";

CharTable FixtureTable(std::size_t* badLines = nullptr) {
  CharTableBuilder builder;
  builder.AddUnihanText(kUnihanFixture);
  builder.AddRadicalsText(kRadicalsFixture);
  if (badLines) *badLines = builder.BadLines();
  return builder.Finish();
}

TEST(CharTable, FieldsOfACharacter) {
  std::size_t badLines = 0;
  CharTable table = FixtureTable(&badLines);
  EXPECT_EQ(badLines, 1u);  // the line without tabs
  CharInfo info;
  ASSERT_TRUE(table.Find(0x9F09, info));
  struct Row {
    CharField field;
    const char* expected;
  } rows[] = {
      {CharField::kMandarin, "tuó"},
      {CharField::kCantonese, "to4"},
      {CharField::kJapaneseOn, "TA DA TAN DAN SEN ZEN"},
      {CharField::kJapaneseKun, "WANI"},
      {CharField::kKorean, "THA"},
      {CharField::kDefinition, "Chinese allegator (Alligator sinensis)"},  // Unihan's spelling, no "\r"
      {CharField::kSimplifiedVariant, "鼍"},
      {CharField::kTraditionalVariant, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.field));
    EXPECT_EQ(info.Field(r.field), r.expected);
  }
  EXPECT_EQ(info.radicalStrokes.radical, 205);
  EXPECT_EQ(info.radicalStrokes.residualStrokes, 12);
  EXPECT_EQ(info.radicalStrokes.totalStrokes, 25);
  EXPECT_FALSE(info.radicalStrokes.simplifiedRadical);
  EXPECT_EQ(table.RadicalCharacter(205), U'黽');

  ASSERT_TRUE(table.Find(0x9F0D, info));
  EXPECT_EQ(info.Field(CharField::kTraditionalVariant), "鼉");  // the source "<kMatthews" dropped
  EXPECT_EQ(info.radicalStrokes.radical, 205);                  // the first value is its own
  EXPECT_TRUE(info.radicalStrokes.simplifiedRadical);
  EXPECT_EQ(table.RadicalCharacter(205, true), U'黾');
  EXPECT_EQ(table.RadicalCharacter(1, true), U'一');  // no simplified form: the radical itself
  EXPECT_EQ(info.radicalStrokes.totalStrokes, 16);

  EXPECT_FALSE(table.Find(U'a', info));
  EXPECT_TRUE(table.Find(0x20000, info));  // outside the basic plane
}

TEST(CharTable, RadicalIndex) {
  CharTable table = FixtureTable();
  struct Row {
    int radical, strokes;
    std::u32string expected;
  } rows[] = {
      {205, -1, U"黽鼍鼉"},                                    // by residual strokes: 0, 8, 12
      {205, 12, U"鼉"},     {205, 3, U""},  {102, 10, U"鼍"},  // filed under its second radical too
      {120, 0, U"纟"},                                         // a simplified radical counts as its Kangxi radical
      {0, -1, U""},         {215, -1, U""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.radical) + "+" + std::to_string(r.strokes));
    std::u32string got;
    for (const RadicalMember& m : table.RadicalMembers(r.radical, r.strokes)) got += m.codePoint;
    EXPECT_EQ(got, r.expected);
  }
  EXPECT_EQ(table.RadicalMembers(205, 12).at(0).totalStrokes, 25);
  for (char32_t c : {U'黽', U'⿌'}) EXPECT_EQ(table.RadicalOfCharacter(c), 205);
  EXPECT_EQ(table.RadicalOfCharacter(U'鼉'), 0);
}

TEST(CodePointNotation, ReadAsTheCharacter) {
  struct Row {
    const char* typed;
    const char* expected;
  } rows[] = {
      {"U+9F09", "鼉"},
      {"&#x9F09;", "鼉"},
      {"&#40713;", "鼉"},
      {"u+9f09人", "鼉人"},
      {"U+20000", "\xF0\xA0\x80\x80"},  // outside the basic plane
      {"U+9F09U+9F0D", "鼉鼍"},
      {"U+9F0", "U+9F0"},          // too short
      {"U+9F09AB1", "U+9F09AB1"},  // 7 digits: not a code point
      {"U+110000", "U+110000"},    // past the last code point
      {"U+D800", "U+D800"},        // a surrogate
      {"U+0000", "U+0000"},        // no NUL in a query
      {"&#x9F09", "&#x9F09"},      // no ";"
      {"&#x;", "&#x;"},
      {"&#xFFFFFFFFF;", "&#xFFFFFFFFF;"},
      {"&#x-41;", "&#x-41;"},
      {"", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    EXPECT_EQ(ExpandCodePointNotation(r.typed), r.expected);
  }
}

TEST(Bz2File, ReadsCompressedAndPlainAndNamesTheBadFile) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("nadr-bz2-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string text(100000, 'x');
  // Compressed here with the same library.
  unsigned int size = static_cast<unsigned int>(text.size() + text.size() / 100 + 600);
  std::string compressed(size, '\0');
  ASSERT_EQ(BZ2_bzBuffToBuffCompress(compressed.data(), &size, const_cast<char*>(text.data()),
                                     static_cast<unsigned int>(text.size()), 9, 0, 0),
            BZ_OK);
  compressed.resize(size);
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  std::string out;
  EXPECT_TRUE(ReadMaybeBz2File(write("a.txt.bz2", compressed), out).ok());
  EXPECT_EQ(out, text);
  EXPECT_TRUE(ReadMaybeBz2File(write("a.txt", "plain"), out).ok());
  EXPECT_EQ(out, "plain");
  // Cut short: an error naming the file, and nothing half read.
  Status s = ReadMaybeBz2File(write("cut.txt.bz2", compressed.substr(0, compressed.size() / 2)), out);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("cut.txt.bz2"), std::string::npos);
  EXPECT_TRUE(out.empty());
  s = ReadMaybeBz2File((dir / "absent.txt.bz2").string(), out);
  EXPECT_EQ(s.kind(), ErrorKind::kIo);
  // A folder without the files says which one and what to install.
  CharTable table;
  s = LoadCharTable(dir.string(), table);
  EXPECT_NE(s.message().find("Unihan_Readings.txt"), std::string::npos);
  EXPECT_NE(s.message().find("unicode-data"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The installed database (tools/install-deps.sh installs unicode-data).
TEST(Unihan, InstalledDatabase) {
  Status status;
  const CharTable& table = SharedCharTable(&status);
  ASSERT_TRUE(status.ok()) << status.message();
  CharInfo info;
  ASSERT_TRUE(table.Find(0x9F09, info));
  EXPECT_EQ(info.Field(CharField::kMandarin), "tuó");
  EXPECT_EQ(info.Field(CharField::kDefinition), "Chinese allegator (Alligator sinensis)");
  EXPECT_EQ(info.Field(CharField::kSimplifiedVariant), "鼍");
  EXPECT_EQ(info.radicalStrokes.radical, 205);
  EXPECT_EQ(info.radicalStrokes.residualStrokes, 12);
  EXPECT_EQ(info.radicalStrokes.totalStrokes, 25);
  EXPECT_EQ(table.RadicalCharacter(205), U'黽');
  EXPECT_TRUE(table.Find(0x20000, info));  // Extension B
}

}  // namespace
}  // namespace nadr
