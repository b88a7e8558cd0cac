// `check` accepts every data set that the readers read correctly, keeps
// going past one damaged record, and finds what is missing, each root cause
// once with the count of what follows from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "data/checker.h"
#include "data/contents.h"
#include "data/datafile.h"
#include "data/format.h"
#include "data/index.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

namespace fs = std::filesystem;

// Slots of this range start at U+3400, so 一 has slot 0x1A00, or 6656.
constexpr std::uint32_t kSlotOne = 0x4E00 - 0x3400;

// One message per line; an empty result means no problem was reported, which lets a test compare
// with "" and show the messages on failure.
std::string Problems(const CheckReport& report) {
  std::string out;
  for (const Status& p : report.problems) out += p.message() + "\n";
  return out;
}

std::string Notes(const CheckReport& report) {
  std::string out;
  for (const std::string& n : report.notes) out += n + "\n";
  return out;
}

// Two categories of two volumes of 10 pages each; 一 on every page, so
// every posting list of 一 names every document.
class CheckTest : public ::testing::Test {
 public:
  // The 2 x 2 x 10 pages become documents 0..39, and the contents hold 8 records: two categories,
  // two books and four volumes. The check at the end makes sure that a problem found later comes
  // from what the test itself changed.
  void SetUp() override {
    for (const char* category : {"01_甲", "02_乙"})
      for (const char* volume : {"01_v1", "02_v2"})
        for (int p = 1; p <= 10; ++p) f.AddPage(category, "book", volume, p, "一二一" + std::string(p, ' ') + "三");
    ASSERT_EQ(f.Build(), "");
    ASSERT_TRUE(CheckDataSet(f.data()).problems.empty()) << Problems(CheckDataSet(f.data()));
  }
  std::string Read(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(f.data() + "/" + name, bytes));
    return bytes;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(f.data() + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Reads the whole file, overwrites four bytes in memory and writes it all back. The caller must
  // keep offset + 4 within the file, since the store does not extend it.
  void Patch32(const std::string& name, std::size_t offset, std::uint32_t value) const {
    std::string bytes = Read(name);
    format::StoreU32(reinterpret_cast<unsigned char*>(bytes.data()) + offset, value);
    Write(name, bytes);
  }
  // Width of the name field in the record file, read from the second word of its header. Records
  // start at byte 268 and take this width plus 8 bytes, with textEnd right after the name.
  std::uint32_t NameSize() const {
    return format::LoadU32(reinterpret_cast<const unsigned char*>(Read("Index-fl.h").data()) + 4);
  }
  // Documents of 一's whole-text list as the search reads them.
  std::vector<std::uint32_t> DocsOfOne() const {
    // Opened anew on each call, so the result reflects the files as they are on disk at that
    // moment.
    CIndex index;
    EXPECT_TRUE(index.Open(f.data(), "Index", format::kWholeText)) << index.LastError().message();
    std::vector<std::uint32_t> docs;
    // The loop below reads an entry before it tests for the end, so a slot without postings has to
    // return first.
    if (!index.HasPostings(static_cast<int>(kSlotOne))) return docs;
    PostingCursor c = index.StartCursor(kSlotOne);
    do {
      index.ReadDocEntry(c);
      // The positions lie between one document entry and the next; without skipping them the next
      // ReadDocEntry would read position bytes as an entry.
      index.SkipPositions(c);
      docs.push_back(c.doc);
    } while (!CIndex::AtLastDoc(c));
    EXPECT_FALSE(c.failed);
    return docs;
  }
  test::CorpusFixture f;
};

// Layouts that another writer may produce and that read correctly: each is
// a note, never a problem.
TEST_F(CheckTest, SlackThatReadsCorrectlyIsANote) {
  struct Case {
    const char* name;
    std::function<void(CheckTest&)> change;
    const char* note;
  };
  const Case cases[] = {
      {"a spare block after the last one",
       [](CheckTest& t) { t.Write("Index-idx.m", t.Read("Index-idx.m") + std::string(4096, '\0')); },
       "4096 bytes after the last of its"},
      {"slack after the last block",
       [](CheckTest& t) { t.Write("Index-idx.m", t.Read("Index-idx.m") + std::string(100, 'x')); },
       "100 bytes after the last of its"},
      {"stray bytes after the block chain table",
       [](CheckTest& t) { t.Write("Index-idx.h", t.Read("Index-idx.h") + "ab"); }, "2 bytes after the block chain"},
      {"an empty index kept as one spare block",
       [](CheckTest& t) {
         // The four bytes past kNextBlockOffset hold one entry of the block chain table, so the
         // header declares one block, and the loop runs to <= kSlotCount to write one entry more
         // than there are slots. No slot names a list, which leaves that block unused.
         std::string header(format::kNextBlockOffset + 4, '\0');
         for (std::uint32_t s = 0; s <= format::kSlotCount; ++s)
           format::StoreU32(reinterpret_cast<unsigned char*>(header.data()) + 4 * s, format::kNoBlock);
         t.Write("Index_desc-idx.h", header);
         t.Write("Index_desc-idx.m", std::string(4096, '\0'));
       },
       "0 posting lists in 1 blocks, 1 blocks unused"},
      {"an empty index with a spare block past its table",
       [](CheckTest& t) {
         // Without a chain entry the header declares no block at all, so the same 4096 bytes now
         // count as lying after the last of 0 blocks.
         std::string header(format::kNextBlockOffset, '\0');
         for (std::uint32_t s = 0; s < format::kSlotCount; ++s)
           format::StoreU32(reinterpret_cast<unsigned char*>(header.data()) + 4 * s, format::kNoBlock);
         t.Write("Index_desc-idx.h", header);
         t.Write("Index_desc-idx.m", std::string(4096, '\0'));
       },
       "4096 bytes after the last of its 0 blocks"},
      {"a partial record after the last one", [](CheckTest& t) { t.Write("Index-fl.h", t.Read("Index-fl.h") + "xyz"); },
       "3 bytes after the last whole record"},
      {"a header stating fewer documents than the records", [](CheckTest& t) { t.Patch32("Index-fl.h", 0, 30); },
       "states 30 documents, the file holds 40"},
  };
  // Taken before any change, as the list that the readers must still return under each one.
  const std::vector<std::uint32_t> docs = DocsOfOne();
  ASSERT_EQ(docs.size(), 40u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string backup = f.root() + "/backup";
    // fs::copy without options fails on a file that already exists at the target, so a leftover
    // backup has to go first.
    fs::remove_all(backup);
    fs::copy(f.data(), backup);
    c.change(*this);
    CheckReport report = CheckDataSet(f.data());
    EXPECT_EQ(Problems(report), "");
    EXPECT_NE(Notes(report).find(c.note), std::string::npos) << Notes(report);
    // Must run before the folder is restored: it shows that the altered files themselves still
    // give all 40 documents.
    EXPECT_EQ(DocsOfOne(), docs) << "the readers read it as before";
    // The altered folder has to be removed first, since a rename onto a folder with files in it
    // fails.
    fs::remove_all(f.data());
    fs::rename(backup, f.data());
  }
}

TEST_F(CheckTest, OneDamagedRecordIsNamedAndEverythingElseIsChecked) {
  const std::uint32_t s = NameSize();
  // Skips the 268-byte header, five records of s + 8 bytes and the name of record 5. The value,
  // 4294967040 in decimal, lies far past the end of the text file.
  Patch32("Index-fl.h", 268 + 5 * (s + 8) + s, 0xFFFFFF00);  // record 5's textEnd
  // The readers open the data set and refuse the record where it is read.
  CIndex index;
  // Opening does not depend on every record being sound; the damage shows only when ReadText asks
  // for document 5.
  ASSERT_TRUE(index.Open(f.data(), "Index", format::kWholeText)) << index.LastError().message();
  std::string text;
  EXPECT_FALSE(index.ReadText(5, text));
  EXPECT_EQ(index.FileList().CheckRecord(5).record(), 5);

  CheckReport report = CheckDataSet(f.data());
  ASSERT_EQ(report.problems.size(), 1u) << Problems(report);
  const Status& p = report.problems[0];
  EXPECT_EQ(p.file(), "Index-fl.h");
  EXPECT_EQ(p.record(), 5);
  // The problem points at the damaged field, not at the start of its record.
  EXPECT_EQ(p.offset(), static_cast<std::int64_t>(268 + 5 * (s + 8) + s));
  // Records count from 0 and the pages of this volume from 1, so record 5 is page 6.
  EXPECT_NE(p.what().find("v00000\\0006.htm"), std::string::npos) << p.what();
  EXPECT_NE(p.what().find("..4294967040"), std::string::npos) << p.what();
  // The posting lists and the contents were checked against the 40 records.
  const std::string notes = Notes(report);
  EXPECT_NE(notes.find("Index-idx.h: "), std::string::npos) << notes;
  EXPECT_NE(notes.find("nadr.dir: 8 contents records"), std::string::npos) << notes;
}

// Files cut short: the readers refuse what would read wrong, and check
// names the root cause once, with the count of what follows from it.
TEST_F(CheckTest, WhatIsMissingIsFoundOnce) {
  struct Case {
    const char* name;
    const char* file;
    std::size_t keep;         // bytes kept of the file
    bool readerOpens;         // CIndex still opens (and refuses a damaged record where it is read)
    const char* rootCause;    // in the first problem
    const char* consequence;  // in a later problem ("" none)
    std::size_t maxProblems;
  };
  const std::size_t recordFile = Read("Index-fl.h").size();
  const std::size_t s = NameSize();
  // The first cut keeps 20 whole records and 3 bytes of the next. Fewer records than the header
  // states stop the reader from opening, whereas more records than stated are just a note.
  // Contents records take 216 bytes: four of them are the first category, its book and two
  // volumes, covering documents 0..19, so the gap starts at 20. With the cut at 3 * 216 + 100 the
  // second volume is the partial record. Half a text file hits many records, so the later ones are
  // folded into one counting message to stay within 11 problems.
  const Case cases[] = {
      {"record file cut to half", "Index-fl.h", 268 + 20 * (s + 8) + 3, false,
       "holds 20 records but its header states 40; the file is cut short", "entries in", 3},
      {"record file cut at a record boundary", "Index-fl.h", recordFile - (s + 8), false, "holds 39 records", "", 3},
      {"contents cut to half, a whole category gone", "nadr.dir", 4 * 216, true,
       "the contents end at document 20: no category covers documents 20..39 of the 40", "", 1},
      {"contents cut inside a record", "nadr.dir", 3 * 216 + 100, true, "partial record", "no category covers", 3},
      {"text file cut to half", "Index-fl.cnt", Read("Index-fl.cnt").size() / 2, true, "outside the text file",
       "more records name text outside", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept in memory and written back at the end of the round, so each case starts from an
    // undamaged file.
    const std::string original = Read(c.file);
    Write(c.file, original.substr(0, c.keep));
    CIndex index;
    EXPECT_EQ(index.Open(f.data(), "Index", format::kWholeText), c.readerOpens) << index.LastError().message();
    CheckReport report = CheckDataSet(f.data());
    const std::string problems = Problems(report);
    ASSERT_FALSE(report.problems.empty());
    EXPECT_LE(report.problems.size(), c.maxProblems) << problems;
    EXPECT_NE(report.problems[0].message().find(c.rootCause), std::string::npos) << problems;
    // For a case without a consequence the string is empty and find returns 0, so this line then
    // passes whatever the problems are.
    EXPECT_NE(problems.find(c.consequence), std::string::npos) << problems;
    // The index opens in both contents cases, so its document count can be used here.
    // LoadContentsFile accepts the shortened file; the loss shows only when its records are
    // compared with that count.
    if (std::string_view(c.file) == "nadr.dir") {
      ContentsTable table;
      ASSERT_TRUE(LoadContentsFile(f.data(), table).ok());
      const std::string message = ContentsCoverageMessage(table, index.GetDocCount());
      EXPECT_NE(message.find("nadr.dir"), std::string::npos) << message;
    }
    Write(c.file, original);
  }
  // With the last file restored, the contents cover all 40 documents and the message is empty.
  ContentsTable table;
  ASSERT_TRUE(LoadContentsFile(f.data(), table).ok());
  EXPECT_EQ(ContentsCoverageMessage(table, 40), "");
}

// Encodes the records and parses them again, so the table is built the same way as from a file.
// The first record passed in becomes record 1 in the faults.
ContentsTable Table(const std::vector<ContentsRecord>& records) {
  std::string bytes;
  for (const ContentsRecord& r : records) bytes += EncodeContentsRecord(r);
  return ParseContents({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

TEST(ContentsCoverageTest, EveryDocumentInOneCategoryAndEveryLevelInOrder) {
  // Level 1 is a category, 2 a book and 3 a volume. docID counts from 1, while the messages count
  // documents from 0: R(1, 1, 4) covers documents 0..3.
  auto R = [](int level, int docID, int docNo) { return ContentsRecord{u"r", level, docID, docNo, 1}; };
  struct Case {
    const char* name;
    std::vector<ContentsRecord> records;
    std::uint32_t documents;
    std::vector<std::pair<std::int64_t, const char*>> faults;  // record (-1 none), part of the message
  };
  // In the gap case the categories cover 0..1 and 3, so document 2 is missing and record 2, where
  // the gap shows, is named. In the overlap case 0..2 and 2..3 share document 2. A record running
  // past the documents is not counted as cover, so the contents then also end at document 2. Out
  // of order, record 3 starts at document 2 although its book begins at 0. When volumes fall
  // short, the book is named, not the last volume.
  const Case cases[] = {
      {"sound", {R(1, 1, 4), R(2, 1, 4), R(3, 1, 2), R(3, 3, 2), R(1, 5, 2), R(2, 5, 2), R(3, 5, 2)}, 6, {}},
      {"an empty volume between two", {R(1, 1, 4), R(2, 1, 4), R(3, 1, 2), R(3, 3, 0), R(3, 3, 2)}, 4, {}},
      {"a gap between categories", {R(1, 1, 2), R(1, 4, 1)}, 4, {{2, "no category covers document 2:"}}},
      {"overlapping categories", {R(1, 1, 3), R(1, 3, 2)}, 4, {{2, "overlapping record 1"}}},
      {"contents ending short", {R(1, 1, 2)}, 5, {{-1, "no category covers documents 2..4 of the 5"}}},
      {"a record past the documents",
       {R(1, 1, 2), R(1, 3, 9)},
       4,
       {{2, "past the 4 documents"}, {-1, "the contents end at document 2"}}},
      {"volumes out of order", {R(1, 1, 4), R(2, 1, 4), R(3, 3, 2), R(3, 1, 2)}, 4, {{3, "goes on at document 0"}}},
      {"volumes covering less than their book",
       {R(1, 1, 4), R(2, 1, 4), R(3, 1, 2)},
       4,
       {{2, "the records below it cover documents 0..1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentsTable table = Table(c.records);
    std::vector<Status> faults = CheckContentsCoverage(table, c.documents);
    std::string all;
    for (const Status& s : faults) all += s.message() + "\n";
    // The exact count also catches extra faults, and stopping here on a mismatch keeps the loop
    // within both lists.
    ASSERT_EQ(faults.size(), c.faults.size()) << all;
    for (std::size_t i = 0; i < faults.size(); ++i) {
      EXPECT_EQ(faults[i].file(), "nadr.dir");
      // -1 stands for a fault of the contents as a whole, such as ending short, that no single
      // record causes.
      EXPECT_EQ(faults[i].record(), c.faults[i].first) << all;
      EXPECT_NE(faults[i].what().find(c.faults[i].second), std::string::npos) << all;
    }
  }
}

}  // namespace
}  // namespace nadr
