// Data sets damaged on purpose: each is refused with a message that names
// the file (at open, or for a damaged record where the record is read), or
// read without leaving the file, and `check` reports it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "data/checker.h"
#include "data/concordance.h"
#include "data/datafile.h"
#include "data/format.h"
#include "data/index.h"
#include "data/search.h"
#include "data/searchedtext.h"
#include "query/query.h"
#include "render/resultpage.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSlotOne = 0x4E00 - 0x3400;

class DamageTest : public ::testing::Test {
 public:
  void SetUp() override {
    for (int p = 1; p <= 60; ++p) {
      std::string text;
      for (int i = 0; i < 100; ++i) text += "一二";
      corpus.AddPage("c", "b", "v", p, text);
    }
    ASSERT_EQ(corpus.Build(), "");
  }
  std::string Path(const std::string& name) const { return corpus.data() + "/" + name; }
  std::string Read(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(Path(name), bytes));
    return bytes;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  void Patch32(const std::string& name, std::size_t offset, std::uint32_t value) const {
    std::string bytes = Read(name);
    format::StoreU32(reinterpret_cast<unsigned char*>(bytes.data()) + offset, value);
    Write(name, bytes);
  }
  test::CorpusFixture corpus;
};

TEST_F(DamageTest, RefusedAtOpenWithAMessageNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void(DamageTest&)> damage;
    const char* message;  // part of LastError()
  };
  const Case cases[] = {
      {"header missing", [](DamageTest& t) { fs::remove(t.Path("Index-idx.h")); }, "Index-idx.h"},
      {"header empty", [](DamageTest& t) { t.Write("Index-idx.h", ""); }, "shorter than"},
      {"header truncated", [](DamageTest& t) { t.Write("Index-idx.h", t.Read("Index-idx.h").substr(0, 1399999)); },
       "shorter than"},
      {"postings missing", [](DamageTest& t) { fs::remove(t.Path("Index-idx.m")); }, "Index-idx.m"},
      {"postings truncated", [](DamageTest& t) { t.Write("Index-idx.m", t.Read("Index-idx.m").substr(0, 4096)); },
       "too short"},
      {"wild head block", [](DamageTest& t) { t.Patch32("Index-idx.h", 4 * kSlotOne, 999999); }, "slot 6656"},
      {"record file missing", [](DamageTest& t) { fs::remove(t.Path("Index-fl.h")); }, "Index-fl.h"},
      {"text file missing", [](DamageTest& t) { fs::remove(t.Path("Index-fl.cnt")); }, "Index-fl.cnt"},
      {"record file shorter than its header", [](DamageTest& t) { t.Write("Index-fl.h", std::string(100, 'x')); },
       "268-byte header"},
      {"name size above 260", [](DamageTest& t) { t.Patch32("Index-fl.h", 4, 261); }, "name size 261"},
      {"swapped files",
       [](DamageTest& t) {
         std::string h = t.Read("Index-idx.h");
         t.Write("Index-idx.h", t.Read("Index-idx.m"));
         t.Write("Index-idx.m", h);
       },
       "Index-idx."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string backup = corpus.root() + "/backup";
    fs::remove_all(backup);
    fs::copy(corpus.data(), backup);
    c.damage(*this);
    CIndex index;
    EXPECT_FALSE(index.Open(corpus.data(), "Index", format::kWholeText));
    EXPECT_FALSE(index.IsOpen());
    // Every row names something to look for: an empty one would match any message.
    ASSERT_NE(*c.message, '\0');
    EXPECT_NE(index.LastError().message().find(c.message), std::string::npos) << index.LastError().message();
    std::string text;
    EXPECT_FALSE(index.ReadText(0, text)) << "a failed open leaves the file list closed";
    EXPECT_FALSE(CheckDataSet(corpus.data()).problems.empty());
    fs::remove_all(corpus.data());
    fs::rename(backup, corpus.data());
  }
  EXPECT_TRUE(CheckDataSet(corpus.data()).problems.empty());
}

// A damaged record does not stop the data set from opening: open does not
// walk the records. The record is refused where it is read, with the
// message that names it; every other record reads as before, and check
// still names it.
TEST_F(DamageTest, DamagedRecordIsRefusedWhereItIsRead) {
  const std::uint32_t s = format::LoadU32(reinterpret_cast<const unsigned char*>(Read("Index-fl.h").data()) + 4);
  struct Case {
    const char* name;
    std::function<void(DamageTest&)> damage;
    std::uint32_t doc;    // the damaged record
    const char* message;  // part of its message
  };
  const Case cases[] = {
      {"wild text end", [s](DamageTest& t) { t.Patch32("Index-fl.h", 268 + 5 * (s + 8) + s, 0xFFFFFF00); }, 5,
       "\"v00000\\0006.htm\" names text bytes 4294966315..4294967040 outside"},
      {"text length above its end", [s](DamageTest& t) { t.Patch32("Index-fl.h", 268 + s + 4, 0x7FFFFFFF); }, 0,
       "\"v00000\\0001.htm\" names text bytes -2147482922..725 outside"},
      {"text file truncated", [](DamageTest& t) { t.Write("Index-fl.cnt", t.Read("Index-fl.cnt").substr(0, 1000)); },
       59, "outside the text file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string backup = corpus.root() + "/backup";
    fs::remove_all(backup);
    fs::copy(corpus.data(), backup);
    c.damage(*this);
    CIndex index;
    ASSERT_TRUE(index.Open(corpus.data(), "Index", format::kWholeText)) << index.LastError().message();
    std::string text;
    std::uint32_t length = 0;
    EXPECT_FALSE(index.ReadText(c.doc, text));
    EXPECT_FALSE(index.GetTextLength(c.doc, length));
    const Status refusal = index.FileList().CheckRecord(c.doc);
    EXPECT_NE(refusal.message().find(c.message), std::string::npos) << refusal.message();
    EXPECT_NE(refusal.message().find("Index-fl.h: record " + std::to_string(c.doc) + ": "), std::string::npos)
        << refusal.message();
    if (c.doc != 0) {
      EXPECT_TRUE(index.ReadText(0, text));
      EXPECT_EQ(text.rfind("<", 0), 0u) << "the scramble is found from a sound record";
    }
    CheckReport report = CheckDataSet(corpus.data());
    ASSERT_FALSE(report.problems.empty());
    EXPECT_NE(report.problems[0].message().find(c.message), std::string::npos) << report.problems[0].message();
    fs::remove_all(corpus.data());
    fs::rename(backup, corpus.data());
  }
}

// Every reader of pages that meets a damaged record leaves it out, and
// nothing reads past the text file (the sanitizer build would stop there):
// the search, which reads the index only; the result page; the
// concordance and the other tools that read searched text.
TEST_F(DamageTest, ReadersOfPagesLeaveADamagedRecordOut) {
  const std::uint32_t s = format::LoadU32(reinterpret_cast<const unsigned char*>(Read("Index-fl.h").data()) + 4);
  Patch32("Index-fl.h", 268 + 5 * (s + 8) + s, 0xFFFFFF00);
  CIndex index;
  ASSERT_TRUE(index.Open(corpus.data(), "Index", format::kWholeText)) << index.LastError().message();
  const Query query = ParseQuery(u"一二");
  const SearchResult found = Search(index, query, true);
  EXPECT_EQ(found.size(), 60u) << "the index still lists the page";

  std::vector<char> page;
  EXPECT_EQ(OpenResultPage(index, query, true, Scope::kWhole, 5, page), 0);
  EXPECT_TRUE(page.empty());
  EXPECT_GT(OpenResultPage(index, query, true, Scope::kWhole, 6, page), 0);

  const std::uint32_t docs[] = {4, 5, 6};
  std::size_t unreadable = 0, readable = 0;
  for (const ConcordanceLine& line : BuildConcordance(index, query, true, docs, {})) {
    EXPECT_EQ(line.readable, line.doc != 5);
    EXPECT_TRUE(line.readable || (line.Left().empty() && line.Hit().empty() && line.Right().empty()));
    ++(line.readable ? readable : unreadable);
  }
  EXPECT_EQ(unreadable, 100u);
  EXPECT_EQ(readable, 200u);

  SearchedTextReader reader;
  EXPECT_FALSE(reader.Read(index, 5));
  EXPECT_TRUE(reader.chars.empty());
  EXPECT_TRUE(reader.Read(index, 6));
}

// Damage inside posting lists is found by the cursor's own checks: reading
// ends, nothing outside the file is touched, and check names the place.
TEST_F(DamageTest, DamagedChainsEndTheListWithoutLeavingTheFile) {
  const std::uint32_t head =
      format::LoadU32(reinterpret_cast<const unsigned char*>(Read("Index-idx.h").data()) + 4 * kSlotOne);
  struct Case {
    const char* name;
    std::uint32_t next;  // new nextBlock of the list's first block
    const char* problem;
    bool failed;  // a loop may read on to lastDoc through bytes that look sound
  };
  const Case cases[] = {
      {"chain out of range", 123456, "past the", true},
      {"chain loops onto itself", head, "already belongs", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string original = Read("Index-idx.h");
    Patch32("Index-idx.h", format::kNextBlockOffset + 4 * head, c.next);
    CIndex index;
    ASSERT_TRUE(index.Open(corpus.data(), "Index", format::kWholeText));
    PostingCursor cursor = index.StartCursor(kSlotOne);
    int entries = 0;
    do {
      index.ReadDocEntry(cursor);
      while (cursor.bytesLeft > 0) index.ReadPositionDelta(cursor);
      ASSERT_LT(++entries, 100000) << "the list must end";
    } while (!CIndex::AtLastDoc(cursor));
    if (c.failed) {
      EXPECT_TRUE(cursor.failed);
    }
    CheckReport report = CheckDataSet(corpus.data());
    ASSERT_FALSE(report.problems.empty());
    EXPECT_NE(report.problems[0].message().find(c.problem), std::string::npos) << report.problems[0].message();
    Write("Index-idx.h", original);
  }
}

TEST_F(DamageTest, CheckFindsDamagedEntries) {
  const std::uint32_t head =
      format::LoadU32(reinterpret_cast<const unsigned char*>(Read("Index-idx.h").data()) + 4 * kSlotOne);
  struct Case {
    const char* name;
    std::size_t offset;  // inside the first block of 一's list
    std::string bytes;
    const char* problem;
  };
  // The list starts: doc 0, length 100 bytes, deltas 0, 2, 2, ...
  const Case cases[] = {
      {"zero position length", 1, std::string("\0\0", 2), "no positions"},
      {"position number crossing its length", 1, std::string("\x01\x00\x81", 3), "runs 1 bytes past"},
      {"document past lastDoc", 0, "\x7f", "passes lastDoc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string original = Read("Index-idx.m"), damaged = original;
    damaged.replace(head * format::kBlockSize + c.offset, c.bytes.size(), c.bytes);
    Write("Index-idx.m", damaged);
    CheckReport report = CheckDataSet(corpus.data());
    ASSERT_FALSE(report.problems.empty());
    EXPECT_NE(report.problems[0].message().find(c.problem), std::string::npos) << report.problems[0].message();
    Write("Index-idx.m", original);
  }
}

// The search's step along a list reads each entry as the two steps it
// stands for do, on a sound list and on damaged entries: where the walk
// stops and what the cursor says there.
TEST_F(DamageTest, TheWalksStepReadsAsSkipAndReadDo) {
  const std::uint32_t head =
      format::LoadU32(reinterpret_cast<const unsigned char*>(Read("Index-idx.h").data()) + 4 * kSlotOne);
  // The list starts: doc 0, length 100 bytes, its positions; the second
  // entry's document delta at offset 103.
  const std::pair<const char*, std::string> cases[] = {
      {"sound", ""},
      {"document repeated", std::string("\0", 1)},
      {"document past lastDoc", "\x7f"},
      {"three-byte delta past lastDoc", "\xC1\x00\x00"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::string original = Read("Index-idx.m"), damaged = original;
    damaged.replace(head * format::kBlockSize + 103, bytes.size(), bytes);
    Write("Index-idx.m", damaged);
    CIndex index;
    ASSERT_TRUE(index.Open(corpus.data(), "Index", format::kWholeText));
    PostingCursor a = index.StartCursor(kSlotOne), b = a;
    index.ReadDocEntry(a);
    index.ReadDocEntry(b);
    int entries = 1;
    while (!CIndex::AtLastDoc(a)) {
      index.SkipPositions(a);
      index.ReadDocEntry(a);
      index.NextDocEntry(b);
      ASSERT_EQ(std::tie(a.block, a.offset, a.doc, a.bytesLeft, a.failed, a.fault),
                std::tie(b.block, b.offset, b.doc, b.bytesLeft, b.failed, b.fault))
          << "entry " << entries;
      ASSERT_LT(++entries, 100000);
    }
    EXPECT_EQ(a.failed, !bytes.empty());
    Write("Index-idx.m", original);
  }
}

TEST_F(DamageTest, HeaderOfExactlyTheSlotTablesOpensWithNoBlocks) {
  std::string header(format::kNextBlockOffset, '\0');
  for (std::uint32_t s = 0; s < format::kSlotCount; ++s)
    format::StoreU32(reinterpret_cast<unsigned char*>(header.data()) + 4 * s, format::kNoBlock);
  Write("Index-idx.h", header);
  Write("Index-idx.m", "");
  CIndex index;
  ASSERT_TRUE(index.Open(corpus.data(), "Index", format::kWholeText)) << index.LastError().message();
  EXPECT_EQ(index.BlockCount(), 0u);
  EXPECT_FALSE(index.HasPostings(static_cast<int>(kSlotOne)));
}

}  // namespace
}  // namespace nadr
