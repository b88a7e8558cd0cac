// Every reader parses its file from bytes in memory and reports damage as
// one kind of error value: what, in which file, at which record or byte,
// and what to do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "data/contents.h"
#include "data/datafile.h"
#include "data/format.h"
#include "data/index.h"
#include "data/variants.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

// Builds an eight-page data set, loads its files into strings and hands damaged copies to the
// readers' in-memory entry points. Each case changes one thing, and ExpectError then compares
// every part of the returned Status, from its kind to its advice. Undamaged bytes are first shown
// to read the same as the folder they came from, and the last test removes real files, since only
// opening from disk can miss one. The slot here is 0x4E00 - 0x3400 = 6656, the number expected in
// the message about a bad head block.
constexpr std::uint32_t kSlotOne = 0x4E00 - 0x3400;

// A view, not a copy: the string must stay alive and keep its size for as long as the span is in
// use.
std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// Overwrites four bytes in place and never grows the string, so offset + 4 must not pass its end.
void Store32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  format::StoreU32(reinterpret_cast<unsigned char*>(bytes.data()) + offset, value);
}

// The files of a small data set, held in memory.
class ReaderErrorTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The growing run of spaces gives every page a different text, so a reader that mixes up
    // records can't pass by returning a neighbour's.
    for (int p = 1; p <= 8; ++p) f.AddPage("c", "b", "v", p, "一二" + std::string(p, ' ') + "三");
    ASSERT_EQ(f.Build(), "");
    for (std::string_view name : format::kDataSetFiles)
      ASSERT_TRUE(ReadWholeFile(f.data() + "/" + std::string(name), files[std::string(name)])) << name;
    // The header keeps the width of the name field at byte 4. Every record offset in the damage
    // cases is worked out from it, as a record is nameSize + 8 bytes wide.
    nameSize = format::LoadU32(Bytes(files["Index-fl.h"]).data() + 4);
  }
  // The expected parts of an error value; -1 and "" for parts not set.
  struct Expected {
    ErrorKind kind;
    std::string file;
    std::int64_t record;
    std::int64_t offset;
    std::string what;  // part of what()
  };
  // The file is compared exactly: the bare name for bytes in memory, the full path for a folder.
  // The what() text needs only to contain the expected part, while some advice must always be
  // present.
  static void ExpectError(const Status& s, const Expected& e) {
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.kind(), e.kind);
    EXPECT_EQ(s.file(), e.file);
    EXPECT_EQ(s.record(), e.record);
    EXPECT_EQ(s.offset(), e.offset);
    EXPECT_NE(s.what().find(e.what), std::string::npos) << s.what();
    EXPECT_FALSE(s.advice().empty()) << "says what to do";
    EXPECT_NE(s.message().find(e.file + ": "), std::string::npos) << s.message();
  }
  test::CorpusFixture f;
  // The undamaged bytes by file name. Tests damage copies of them, so one case can't spoil the
  // next.
  std::map<std::string, std::string> files;
  std::uint32_t nameSize = 0;
};

TEST_F(ReaderErrorTest, ADataSetInMemoryReadsAsFromItsFolder) {
  CIndex fromFolder, fromBytes;
  ASSERT_TRUE(fromFolder.Open(f.data(), "Index", format::kWholeText));
  ASSERT_TRUE(fromBytes
                  .OpenBytes(Bytes(files["Index-idx.h"]), Bytes(files["Index-idx.m"]), Bytes(files["Index-fl.h"]),
                             Bytes(files["Index-fl.cnt"]))
                  .ok());
  ASSERT_TRUE(fromBytes.IsOpen());
  EXPECT_EQ(fromBytes.GetDocCount(), 8u);
  for (std::uint32_t doc = 0; doc < 8; ++doc) {
    std::string a, b;
    ASSERT_TRUE(fromFolder.ReadText(doc, a));
    ASSERT_TRUE(fromBytes.ReadText(doc, b));
    EXPECT_EQ(a, b);
  }
  PostingCursor a = fromFolder.StartCursor(kSlotOne), b = fromBytes.StartCursor(kSlotOne);
  // AtLastDoc judges the entry just read, so the loop reads before it tests. The positions of an
  // entry are used up before the next ReadDocEntry, which expects the cursor at the entry's end.
  do {
    fromFolder.ReadDocEntry(a);
    fromBytes.ReadDocEntry(b);
    ASSERT_EQ(a.doc, b.doc);
    while (a.bytesLeft > 0) ASSERT_EQ(fromFolder.ReadPositionDelta(a), fromBytes.ReadPositionDelta(b));
  } while (!CIndex::AtLastDoc(a));
}

TEST_F(ReaderErrorTest, FileListDamage) {
  const std::size_t s = nameSize;
  // Damage that the sizes show refuses the open; a damaged record opens
  // and is refused where it is read (`read` names it, -1 for the former).
  struct Case {
    const char* name;
    std::function<void(std::string& records, std::string& texts)> damage;
    Expected expected;
    std::int64_t read = -1;
  };
  // Records count from 0, so record 3 is the fourth page, 0004.htm. It starts at 268 + 3 * (s +
  // 8), and its text offset follows the s bytes of the name, which is the place the error must
  // give. The last case leaves 5 bytes of the eighth record, so 7 whole ones face a header that
  // states 8.
  const Case cases[] = {
      {"record file shorter than its header",
       [](std::string& r, std::string&) { r.resize(100); },
       {ErrorKind::kCorrupt, "Index-fl.h", -1, -1, "shorter than the 268-byte header"}},
      {"name size above 260",
       [](std::string& r, std::string&) { Store32(r, 4, 261); },
       {ErrorKind::kCorrupt, "Index-fl.h", -1, 4, "name size 261"}},
      {"record 3 names text past the file",
       [s](std::string& r, std::string&) { Store32(r, 268 + 3 * (s + 8) + s, 99999); },
       {ErrorKind::kCorrupt, "Index-fl.h", 3, static_cast<std::int64_t>(268 + 3 * (s + 8) + s),
        "\"v00000\\0004.htm\" names text bytes"},
       3},
      {"text file cut",
       [](std::string&, std::string& t) { t.resize(t.size() / 2); },
       {ErrorKind::kCorrupt, "Index-fl.h", 4, static_cast<std::int64_t>(268 + 4 * (s + 8) + s),
        "outside the text file"},
       4},
      {"record file cut short",
       [s](std::string& r, std::string&) { r.resize(r.size() - (s + 8) + 5); },
       {ErrorKind::kCorrupt, "Index-fl.h", -1, -1, "holds 7 records but its header states 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string records = files["Index-fl.h"], texts = files["Index-fl.cnt"];
    c.damage(records, texts);
    CFileList list;
    std::string text;
    // Damage visible from the sizes must leave the list closed, and a read on it must fail
    // cleanly.
    if (c.read < 0) {
      ExpectError(list.OpenBytes(Bytes(records), Bytes(texts)), c.expected);
      EXPECT_FALSE(list.IsOpen());
      EXPECT_FALSE(list.ReadText(0, text));
      continue;
    }
    ASSERT_TRUE(list.OpenBytes(Bytes(records), Bytes(texts)).ok());
    const auto doc = static_cast<std::uint32_t>(c.read);
    int parity = 0;
    // The read calls return only false; CheckRecord supplies the reason for the same document.
    EXPECT_FALSE(list.ReadText(doc, text));
    EXPECT_FALSE(list.ReadPage(doc, text, parity));
    ExpectError(list.CheckRecord(doc), c.expected);
    // One bad record doesn't spoil the others. The cases use records 3 and 4, so doc - 1 can't
    // wrap below zero.
    EXPECT_TRUE(list.ReadText(doc - 1, text)) << "the records before it read";
  }
}

TEST_F(ReaderErrorTest, IndexDamage) {
  struct Case {
    const char* name;
    std::function<void(std::string& header, std::string& postings)> damage;
    Expected expected;
  };
  // The header begins with a table of 4-byte head blocks, one for each slot, so the entry of slot
  // 6656 is at byte 26624, the offset expected in the last case.
  const Case cases[] = {
      {"header empty",
       [](std::string& h, std::string&) { h.clear(); },
       {ErrorKind::kCorrupt, "Index-idx.h", -1, -1, "shorter than the 1400000-byte slot tables"}},
      {"postings cut",
       [](std::string&, std::string& p) { p.resize(100); },
       {ErrorKind::kCorrupt, "Index-idx.m", -1, -1, "100 bytes, too short"}},
      {"head block past the blocks",
       [](std::string& h, std::string&) { Store32(h, 4 * kSlotOne, 999999); },
       {ErrorKind::kCorrupt, "Index-idx.h", -1, 4 * kSlotOne, "slot 6656 starts at block 999999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string header = files["Index-idx.h"], postings = files["Index-idx.m"];
    c.damage(header, postings);
    CIndex index;
    ExpectError(index.OpenIndexBytes(Bytes(header), Bytes(postings)), c.expected);
    // The file list passed here is intact, so the failure can come only from the index bytes. The
    // returned Status and LastError must tell the same story.
    Status s =
        index.OpenBytes(Bytes(header), Bytes(postings), Bytes(files["Index-fl.h"]), Bytes(files["Index-fl.cnt"]));
    EXPECT_EQ(s.message(), index.LastError().message());
    EXPECT_FALSE(index.IsOpen());
  }
}

TEST_F(ReaderErrorTest, ContentsDamage) {
  // Every field but the level is plausible, so the range check on the level is the only one that
  // should object.
  ContentsRecord level0{u"x", 0, 1, 1, 1};
  struct Case {
    const char* name;
    std::string bytes;
    Expected expected;
  };
  // Contents records are numbered from 1, unlike those of the file list: the first record, at byte
  // 0, is record 1. The leftover bytes form no record, so that error carries only the offset where
  // the whole records end.
  const Case cases[] = {
      {"level 0", EncodeContentsRecord(level0), {ErrorKind::kCorrupt, "nadr.dir", 1, 0, "level 0 outside 1..19"}},
      {"a partial record",
       files["nadr.dir"] + "abc",
       {ErrorKind::kCorrupt, "nadr.dir", -1, static_cast<std::int64_t>(files["nadr.dir"].size()),
        "3 bytes of a partial"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsing gives back a table with its problems listed instead of a single refusal; each kind
    // of damage must add exactly one.
    ContentsTable table = ParseContents(Bytes(c.bytes));
    ASSERT_EQ(table.problems.size(), 1u);
    ExpectError(table.problems[0].status, c.expected);
  }
}

TEST_F(ReaderErrorTest, MissingFilesAndTheVariantTable) {
  std::filesystem::remove(f.data() + "/yitizi.txt");
  VariantTable variants;
  Status s = variants.LoadVariantTable(f.data());
  ExpectError(s, {ErrorKind::kIo, f.data() + "/yitizi.txt", -1, -1, "No such file"});
  EXPECT_NE(s.advice().find("without variant"), std::string::npos);
  // The index opens all the same and says why it has no variants.
  CIndex index;
  // Has to come before the removals below, since the index can open without the variant table but
  // also needs the file list.
  ASSERT_TRUE(index.Open(f.data(), "Index", format::kWholeText)) << index.LastError().message();
  EXPECT_FALSE(index.VariantStatus().ok());
  EXPECT_TRUE(index.Variants().Groups().empty());

  std::filesystem::remove(f.data() + "/nadr.dir");
  ContentsTable table;
  ExpectError(LoadContentsFile(f.data(), table), {ErrorKind::kIo, f.data() + "/nadr.dir", -1, -1, "No such file"});
  // After a failed load the table still has one node, so callers don't meet an empty tree.
  EXPECT_EQ(table.m_nNodeCount(), 1);
  std::filesystem::remove(f.data() + "/Index-fl.cnt");
  CFileList list;
  ExpectError(list.OpenFolder(f.data()), {ErrorKind::kIo, f.data() + "/Index-fl.cnt", -1, -1, "No such file"});
}

}  // namespace
}  // namespace nadr
