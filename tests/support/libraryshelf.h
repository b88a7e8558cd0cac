#pragma once
// One shelf of texts built twice: as one data set (data()) and as a
// library of five small members (library()), for tests that compare what
// the reader shows of the two. Three sections of 8, 8 and 3 contents
// records; with at most 6 records a member, 經部 is cut by class, 史部's one
// class into runs of texts (two, then one) and 子部 stays whole. Page
// numbers repeat across members, so that rows merged by page interleave
// them; 天 and 地 stand in every member.

#include <gtest/gtest.h>

#include <string>

#include "data/datasetbuilder.h"
#include "data/librarybuilder.h"
#include "support/corpusfixture.h"

namespace nadr::test {

// The shelf's pages, added to `f`.
inline void AddLibraryShelf(CorpusFixture& f) {
  f.AddPage("01_經部", "01_易類/01_周易", "01_卷一", 1, "天地玄黃，宇宙洪荒");
  f.AddPage("01_經部", "01_易類/01_周易", "01_卷一", 2, "天行健君子以自強不息");
  f.AddPage("01_經部", "01_易類/01_周易", "02_卷二", 1, "地勢坤君子以厚德載物");
  f.AddPage("01_經部", "02_書類/01_尚書", "01_卷一", 1, "曰若稽古帝堯天地");
  f.AddPage("01_經部", "02_書類/01_尚書", "01_卷一", 2, "天人之際");
  f.AddPage("02_史部", "01_正史類/01_史記", "01_卷一", 1, "究天人之際通古今之變");
  f.AddPage("02_史部", "01_正史類/01_史記", "01_卷一", 2, "天地之間");
  f.AddPage("02_史部", "01_正史類/01_史記", "01_卷一", 3, "地天之間天");
  f.AddPage("02_史部", "01_正史類/02_漢書", "01_卷一", 1, "天人相與之際");
  f.AddPage("02_史部", "01_正史類/03_後漢書", "01_卷一", 1, "天地人");
  f.AddPage("02_史部", "01_正史類/03_後漢書", "01_卷一", 2, "人地天");
  f.AddPage("03_子部", "01_論語", "01_卷一", 1, "天何言哉四時行焉");
  f.AddPage("03_子部", "01_論語", "01_卷一", 2, "獲罪於天無所禱也地");
}

class LibraryShelf {
 public:
  // `variants`: a variant table (yitizi.txt text) that both are built with.
  explicit LibraryShelf(const std::string& variants = "") {
    AddLibraryShelf(f);
    if (!variants.empty()) f.SetVariants(variants);
    EXPECT_EQ(f.Build(), "");
    nadr::BuildOptions options;
    options.corpusDir = f.corpus();
    options.outDir = library();
    if (!variants.empty()) options.variantsFile = f.root() + "/variants.txt";
    nadr::LibraryBuildReport report;
    const nadr::Status s = nadr::BuildLibrary(options, report, {}, {}, 6);
    EXPECT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(report.members.size(), 5u);
  }
  std::string data() const { return f.data(); }
  std::string library() const { return f.root() + "/lib"; }

  CorpusFixture f;
};

}  // namespace nadr::test
