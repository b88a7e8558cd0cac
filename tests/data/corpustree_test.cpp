// The names of a corpus tree: what the builder reads is what the importers
// write.

#include "data/corpustree.h"

#include <gtest/gtest.h>

using namespace nadr::corpustree;

TEST(CorpusTree, FolderNamesShowWithoutTheirOrderingPrefix) {
  const struct {
    const char* pszFolder;
    const char* pszShown;
  } rows[] = {
      {"01_經部", "經部"}, {"0001_卷一 離騷", "卷一 離騷"}, {"經部", "經部"}, {"01經部", "01經部"}, {"_經部", "_經部"},
      {"01_", "01_"},  // nothing after the prefix
      {"2024", "2024"},
  };
  for (const auto& row : rows) EXPECT_EQ(DisplayName(row.pszFolder), row.pszShown) << row.pszFolder;
  for (const char* pszName : {"經部", "卷一 離騷", "01_x"}) EXPECT_EQ(DisplayName(FolderName(12, pszName)), pszName);
  EXPECT_EQ(FolderName(3, "史部"), "0003_史部");
}

TEST(CorpusTree, PageFilesAreTheirNumbersOfOneWidth) {
  const struct {
    const char* pszFile;
    std::optional<int> number;
  } rows[] = {
      {"0001.htm", 1},
      {"12.htm", 12},
      {"0000.htm", 0},
      {"65535.htm", 65535},
      {"1.html", {}},
      {"a001.htm", {}},
      {".htm", {}},
      {"0001.HTM", {}},
      {"9999999.htm", kMaxPageNumber + 1},  // refused by its limit, not skipped
      {"0000000000000000000007.htm", 7},
  };
  for (const auto& row : rows) EXPECT_EQ(PageNumberOfFile(row.pszFile), row.number) << row.pszFile;
  EXPECT_EQ(PageFileName(7, 120), "0007.htm");
  EXPECT_EQ(PageFileName(7, 10000), "00007.htm");  // byte order stays page order past 9999
  for (std::size_t n : {1u, 9999u, 10000u, 65535u})
    EXPECT_EQ(PageNumberOfFile(PageFileName(n, 65535)), static_cast<int>(n));
}
