// What a scholar means by a query: phrases that read through inline notes
// and punctuation, "-B", "A-B", NEAR and the unit of "and", on small pages
// chosen for the case each shows; and the queries that cannot be
// understood, with where.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "text/codeconverter.h"
#include "data/checker.h"
#include "data/contents.h"
#include "data/datafile.h"
#include "data/format.h"
#include "data/index.h"
#include "data/pagespans.h"
#include "data/search.h"
#include "support/corpusfixture.h"

namespace nadr::test {
namespace {

std::string Note(const std::string& text) { return "<font size=-1 color=\"#993366\">" + text + "</font>"; }

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Documents in order: two books of two volumes.
struct Page {
  const char* book;
  const char* volume;
  std::string text;
};
const std::vector<Page> kPages = {
    /* 0 */ {"01_甲", "01_一", "黄帝者" + Note("徐廣曰號有熊") + "少典之子"},  // a note inside a phrase
    /* 1 */ {"01_甲", "01_一", "思，安定。辭。安民"},                          // "，" takes a position, "。" none
    /* 2 */ {"01_甲", "02_二", "舍利弗舍利"},  // 舍利 once inside 舍利弗, once alone
    /* 3 */ {"01_甲", "02_二", "明月光"},
    /* 4 */ {"02_乙", "01_三", "故鄉明月"},
    /* 5 */ {"02_乙", "01_三", "風"},
    /* 6 */ {"02_乙", "02_四", "爾時，世尊告" + Note("世，尊也") + "曰"},  // punctuation inside a note too
    /* 7 */ {"02_乙", "02_四", "卒" + Note("集解") + "子卒子"},  // found as written and with the note left out
    // A gap of 290 main-text characters, 310 as written; then one of 301.
    /* 8 */ {"03_丙", "01_五", "鶴" + Repeated("山", 290) + Note(Repeated("注", 20)) + "龜"},
    /* 9 */ {"03_丙", "01_五", "鶴" + Repeated("山", 301) + Note(Repeated("注", 5)) + "龜"},
    // The second part is found near the first; only the third is beyond a note.
    /* 10 */ {"03_丙", "01_五", "鶴龜" + Repeated("山", 290) + Note(Repeated("注", 20)) + "鳳"},
};

class ReadingRulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_fixture = new CorpusFixture;
    for (std::size_t i = 0; i < kPages.size(); ++i)
      s_fixture->AddPage("01_經", kPages[i].book, kPages[i].volume, static_cast<int>(i + 1), kPages[i].text);
    ASSERT_EQ(s_fixture->Build(), "");
    ASSERT_TRUE(ReadContentsFile(s_fixture->data(), s_contents));
  }
  static void TearDownTestSuite() {
    delete s_fixture;
    s_fixture = nullptr;
  }

  static CorpusFixture* s_fixture;
  static ContentsTable s_contents;
};
CorpusFixture* ReadingRulesTest::s_fixture = nullptr;
ContentsTable ReadingRulesTest::s_contents;

struct Case {
  const char16_t* query;
  Scope scope;
  MatchMode mode;
  MatchUnit unit;
  std::vector<std::uint32_t> docs;
  std::vector<std::uint32_t> hits;
};

TEST_F(ReadingRulesTest, QueriesFindWhatIsMeant) {
  const MatchMode all = MatchMode::kAll, any = MatchMode::kAny;
  const MatchUnit page = MatchUnit::kPage, volume = MatchUnit::kVolume, book = MatchUnit::kBook;
  const Scope whole = Scope::kWhole, main = Scope::kMain, notes = Scope::kNotes;
  const std::vector<Case> cases = {
      // Through a note: in the main text, and in the whole text besides the phrase as written.
      {u"黄帝者少典", main, all, page, {0}, {1}},
      {u"黄帝者少典", whole, all, page, {0}, {1}},
      {u"黄帝者少典", notes, all, page, {}, {}},
      {u"者?典", main, all, page, {0}, {1}},  // "?" counts main-text characters only
      {u"者*典", whole, all, page, {0}, {1}},
      {u"卒子", whole, all, page, {7}, {2}},  // once through the note, once as written
      {u"卒集", whole, all, page, {7}, {1}},  // as written only
      {u"卒集", main, all, page, {}, {}},
      {u"曰號", notes, all, page, {0}, {1}},  // within the notes as before
      // A gap counts the notes as written only: too long there, short enough without them.
      {u"鶴*龜", whole, all, page, {8, 10}, {1, 1}},
      {u"鶴*龜", main, all, page, {8, 10}, {1, 1}},
      {u"鶴*?*龜", whole, all, page, {8, 9}, {1, 1}},  // two gaps of up to 300 each
      {u"鶴*山*龜", whole, all, page, {8, 9}, {1, 1}},
      {u"鶴*龜*鳳", whole, all, page, {10}, {1}},
      {u"鶴*龜*鳳", main, all, page, {10}, {1}},
      // Through punctuation, with or without a position; "？" stands for a character, not a comma.
      {u"思安定", whole, all, page, {1}, {1}},
      {u"辭安民", whole, all, page, {1}, {1}},
      {u"爾時世尊", whole, all, page, {6}, {1}},
      {u"世尊也", notes, all, page, {6}, {1}},
      {u"思?定", whole, all, page, {1}, {1}},
      {u"思?安", whole, all, page, {}, {}},
      {u"思，安", whole, all, page, {1}, {1}},  // punctuation in a keyword matches where it stands
      {u"，", whole, all, page, {1, 6}, {1, 2}},
      // "A-B": hits of A not inside B.
      {u"舍利-舍利弗", whole, all, page, {2}, {1}},
      {u"舍利", whole, all, page, {2}, {2}},
      {u"舍利－舍利弗", whole, all, page, {2}, {1}},
      {u"利弗-舍利弗", whole, all, page, {}, {}},
      // "-B": pages.
      {u"明月 -故鄉", whole, all, page, {3}, {1}},
      {u"明月 －故鄉", whole, any, page, {3}, {1}},
      {u"明月 風 -故鄉", whole, any, page, {3, 5}, {1, 1}},
      // NEAR: both marked, either order, punctuation not counted.
      {u"明月 NEAR/0 故鄉", whole, all, page, {4}, {2}},
      {u"故鄉 near 明月", whole, all, page, {4}, {2}},
      {u"思 ＮＥＡＲ／０ 安", whole, all, page, {1}, {2}},  // the first 安 only
      {u"思 NEAR/0 民", whole, all, page, {}, {}},
      {u"思 NEAR/3 民", whole, all, page, {}, {}},
      {u"思 NEAR/4 民", whole, all, page, {1}, {2}},
      {u"明月 NEAR 風", whole, any, page, {}, {}},
      // The unit of "and".
      {u"明月 風", whole, all, page, {}, {}},
      {u"明月 風", whole, all, volume, {4, 5}, {1, 1}},
      {u"舍利 明月", whole, all, volume, {2, 3}, {2, 1}},
      {u"黄帝 明月", whole, all, volume, {}, {}},
      {u"黄帝 明月", whole, all, book, {0, 3}, {1, 1}},
      {u"黄帝 明月 -光", whole, all, book, {0}, {1}},
      {u"黄帝 明月", whole, any, book, {0, 3, 4}, {1, 1, 1}},
  };
  for (Scope scope : {whole, main, notes}) {
    CIndex index;
    ASSERT_TRUE(index.Open(s_fixture->data(), format::kBaseName, scope));
    ASSERT_TRUE(index.Spans().Has()) << index.SpanStatus().message();
    for (const Case& c : cases) {
      if (c.scope != scope) continue;
      const Query query = ParseQuery(c.query, c.mode, c.unit);
      SCOPED_TRACE(Utf16ToUtf8(c.query) + " in " + std::string(ScopeName(scope)));
      ASSERT_TRUE(query.ok()) << query.message;
      const std::vector<std::uint32_t> units =
          UnitOfDocuments(*s_contents.m_pRootNode, c.unit == book, index.GetDocCount());
      const SearchResult found = Search(index, query, true, c.unit == page ? std::span<const std::uint32_t>() : units);
      EXPECT_EQ(found.docs, c.docs);
      EXPECT_EQ(found.hits, c.hits);
      // The hits a page marks are those counted.
      for (std::size_t i = 0; i < found.size(); ++i) {
        const DocumentHits hits = FindDocumentHits(index, query, true, found.docs[i]);
        std::uint32_t n = 0;
        for (const KeywordHits& kh : hits.keywords) n += static_cast<std::uint32_t>(kh.Count());
        EXPECT_EQ(n, found.hits[i]) << "doc " << found.docs[i];
      }
    }
  }
}

// Without the spans file a data set searches as any writer's does; with one
// made for other page files too.
TEST_F(ReadingRulesTest, WithoutSpansPhrasesStopAtNotesAndPositionedPunctuation) {
  CorpusFixture copy;
  namespace fs = std::filesystem;
  fs::copy(s_fixture->data(), copy.data(), fs::copy_options::recursive);
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "spans of other pages" : "no spans file");
    const std::string spans = copy.data() + "/" + std::string(format::kSpansFileName);
    if (damaged) {
      fs::copy_file(s_fixture->data() + "/" + std::string(format::kSpansFileName), spans);
      std::FILE* f = std::fopen((copy.data() + "/Index-fl.h").c_str(), "ab");
      ASSERT_NE(f, nullptr);
      std::fputc(0, f);
      std::fclose(f);
    } else {
      fs::remove(spans);
    }
    CIndex index;
    ASSERT_TRUE(index.Open(copy.data(), format::kBaseName, Scope::kWhole));
    EXPECT_FALSE(index.Spans().Has());
    EXPECT_EQ(index.SpanStatus().ok(), !damaged);
    EXPECT_TRUE(Search(index, ParseQuery(u"黄帝者少典"), true).docs.empty());
    EXPECT_TRUE(Search(index, ParseQuery(u"思安定"), true).docs.empty());
    EXPECT_EQ(Search(index, ParseQuery(u"辭安民"), true).docs, std::vector<std::uint32_t>{1});
  }
}

// The spans file is tied to the page files by their sizes and a checksum of
// their ends, compared at every open: a stale file is left out with the
// reason; a change in the middle that keeps the sizes is for check to find.
// 400 pages make a record file longer than its two 4096-byte ends.
TEST(SpansTie, StaleFilesAreLeftOutAndCheckFindsTheRest) {
  namespace fs = std::filesystem;
  CorpusFixture corpus;
  for (int p = 1; p <= 400; ++p) corpus.AddPage("c", "b", "v", p, "一，二。三");
  ASSERT_EQ(corpus.Build(), "");
  ASSERT_GT(fs::file_size(corpus.data() + "/Index-fl.h"), 2 * format::kSpansTieBytes);
  auto patch = [&](const std::string& name, std::size_t offset, unsigned char value) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(corpus.data() + "/" + name, bytes));
    bytes[offset] = static_cast<char>(value);
    std::ofstream(corpus.data() + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
  };
  // Where `what` stands in the text file, in page `doc`'s text.
  auto textAt = [&](std::uint32_t doc, const std::string& what) {
    CFileList files;
    EXPECT_TRUE(files.Open(corpus.data()));
    std::string name, text;
    std::uint32_t end = 0, length = 0;
    EXPECT_TRUE(files.ReadRecord(doc, name, end, length));
    EXPECT_TRUE(files.ReadText(doc, text));
    EXPECT_NE(text.find(what), std::string::npos);
    return std::size_t{end - length} + text.find(what);
  };
  struct Change {
    const char* name;
    std::function<void()> change;
    const char* reason;  // part of the note; empty: the file is used
  };
  const Change cases[] = {
      {"the record file grew by a byte",
       [&] { std::ofstream(corpus.data() + "/Index-fl.h", std::ios::binary | std::ios::app) << '\0'; },
       "made for other page files"},
      {"a byte of the record file's header block changed", [&] { patch("Index-fl.h", 100, 'x'); },
       "made for other page files"},
      {"the first page's title changed", [&] { patch("Index-fl.cnt", textAt(0, "<title>t") + 7, 'u' ^ 0x5A); },
       "made for other page files"},
      {"the last page's title changed", [&] { patch("Index-fl.cnt", textAt(399, "<title>t") + 7, 'u' ^ 0x5A); },
       "made for other page files"},
      {"a file of version 1", [&] { patch("Index-spans.x", 8, 1); }, "version 1, this reader knows version 2"},
      {"a comma in the middle became a full stop",
       [&] {
         // "，" EF BC 8C and "。" E3 80 82: three bytes each, sizes kept.
         const std::size_t at = textAt(200, "，");
         const unsigned char stop[] = {0xE3, 0x80, 0x82};
         for (std::size_t i = 0; i < 3; ++i) patch("Index-fl.cnt", at + i, stop[i] ^ 0x5A);
       },
       ""},
  };
  for (const Change& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string backup = corpus.root() + "/backup";
    fs::remove_all(backup);
    fs::copy(corpus.data(), backup);
    c.change();
    CIndex index;
    ASSERT_TRUE(index.Open(corpus.data(), format::kBaseName, Scope::kWhole)) << index.LastError().message();
    const CheckReport report = CheckDataSet(corpus.data());
    if (*c.reason) {
      EXPECT_FALSE(index.Spans().Has());
      EXPECT_NE(index.SpanStatus().message().find(c.reason), std::string::npos) << index.SpanStatus().message();
      const bool noted = std::any_of(report.notes.begin(), report.notes.end(), [&](const std::string& n) {
        return n.find("Index-spans.x: ") == 0 && n.find(c.reason) != std::string::npos;
      });
      EXPECT_TRUE(noted);
      EXPECT_TRUE(report.problems.empty()) << report.problems[0].message();
    } else {
      EXPECT_TRUE(index.Spans().Has()) << index.SpanStatus().message();
      const bool found = std::any_of(report.problems.begin(), report.problems.end(), [](const Status& p) {
        return p.file() == "Index-spans.x" && p.record() == 200 && p.what().find("spans differ") != std::string::npos;
      });
      EXPECT_TRUE(found);
    }
    fs::remove_all(corpus.data());
    fs::rename(backup, corpus.data());
  }
}

// The renumbered lists in the spans file hold the index's lists counted as
// a phrase counts them; check compares them entry by entry, and a data set
// without them (or with only some) finds the same.
TEST_F(ReadingRulesTest, CheckComparesTheRenumberedListsWithTheIndex) {
  namespace fs = std::filesystem;
  EXPECT_TRUE(CheckDataSet(s_fixture->data()).problems.empty());
  CIndex index;
  ASSERT_TRUE(index.Open(s_fixture->data(), format::kBaseName, Scope::kMain));
  ASSERT_NE(index.RenumberedLists(), nullptr);

  // Where the postings of the first renumbered lists begin in the file.
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(s_fixture->data() + "/Index-spans.x", bytes));
  auto u32 = [&](std::size_t at) { return format::LoadU32(reinterpret_cast<const unsigned char*>(bytes.data()) + at); };
  std::size_t postings = 0;
  for (std::uint32_t i = 0; i < u32(12) && postings == 0; ++i) {
    const std::size_t entry = format::kSpansHeaderSize + i * format::kSpansSectionEntrySize;
    if (u32(entry) == format::kSpansSectionLists)
      postings = u32(entry + 8) + format::kSpansListsPrefixSize + u32(u32(entry + 8) + 4);
  }
  ASSERT_GT(postings, 0u);

  CorpusFixture copy;
  fs::create_directories(copy.data());
  for (const auto& f : fs::directory_iterator(s_fixture->data()))
    fs::copy_file(f.path(), copy.data() + "/" + f.path().filename().string());
  // The first list's first position delta (after a one-byte document delta
  // and the two-byte length) moved on by one.
  bytes[postings + 3] = static_cast<char>(bytes[postings + 3] + 1);
  std::ofstream(copy.data() + "/Index-spans.x", std::ios::binary | std::ios::trunc) << bytes;
  const CheckReport report = CheckDataSet(copy.data());
  ASSERT_FALSE(report.problems.empty());
  EXPECT_EQ(report.problems[0].file(), "Index-spans.x");
  EXPECT_NE(report.problems[0].what().find("renumbered list of slot"), std::string::npos)
      << report.problems[0].message();
}

// The spans file holds each page's annotations renumbered for the whole
// text's second reading; check compares them with what the page's spans
// give.
TEST_F(ReadingRulesTest, CheckComparesTheRenumberedAnnotations) {
  namespace fs = std::filesystem;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(s_fixture->data() + "/Index-spans.x", bytes));
  auto u32 = [&](std::size_t at) { return format::LoadU32(reinterpret_cast<const unsigned char*>(bytes.data()) + at); };
  // The first page with an annotation, in section 4.
  std::size_t firstNote = 0;
  for (std::uint32_t i = 0; i < u32(12); ++i) {
    const std::size_t entry = format::kSpansHeaderSize + i * format::kSpansSectionEntrySize;
    if (u32(entry) != format::kSpansSectionRenumberedNotes) continue;
    const std::size_t at = u32(entry + 8), pages = u32(at);
    const std::size_t entries = at + 4 + 4 * pages;
    for (std::size_t d = 0, begin = 0; d < pages && firstNote == 0; begin = u32(at + 4 + 4 * d), ++d)
      if (bytes[entries + begin] != 0) firstNote = entries + begin;
  }
  ASSERT_GT(firstNote, 0u);

  CorpusFixture copy;
  fs::create_directories(copy.data());
  for (const auto& f : fs::directory_iterator(s_fixture->data()))
    fs::copy_file(f.path(), copy.data() + "/" + f.path().filename().string());
  bytes[firstNote + 1] = static_cast<char>(bytes[firstNote + 1] + 1);  // its first annotation starts one later
  std::ofstream(copy.data() + "/Index-spans.x", std::ios::binary | std::ios::trunc) << bytes;
  const CheckReport report = CheckDataSet(copy.data());
  ASSERT_FALSE(report.problems.empty());
  EXPECT_EQ(report.problems[0].file(), "Index-spans.x");
  EXPECT_NE(report.problems[0].what().find("renumbered annotations differ"), std::string::npos)
      << report.problems[0].message();
}

// Positions as the renumbered lists count them, and back; a page's notes
// in those positions, from its spans and as read from the file.
TEST(PageSpans, RenumbersPositionsAndNotes) {
  const std::vector<PositionSpan> skips = {{2, 3}, {5, 8}};
  std::vector<std::uint32_t> renumbered;
  RenumberPositions(std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 7, 8, 9}, skips, renumbered);
  EXPECT_EQ(renumbered, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));  // 2, 5 and 7 left out
  for (std::uint32_t pos : {0u, 1u, 3u, 4u, 8u, 9u}) {
    RenumberPositions(std::vector<std::uint32_t>{pos}, skips, renumbered);
    EXPECT_EQ(PositionBeforeRenumbering(renumbered.at(0), skips), pos);
  }

  struct NotesCase {
    const char* name;
    PageSpans page;
    std::vector<PositionSpan> notes;  // renumbered
  };
  const NotesCase cases[] = {
      {"no punctuation", {{{3, 6}}, {}}, {{3, 6}}},
      {"a comma before the note", {{{3, 6}}, {1}}, {{2, 5}}},
      {"a comma inside and after", {{{3, 6}}, {4, 8}}, {{3, 5}}},
      {"a note of punctuation only", {{{3, 4}}, {3}}, {}},
      {"two notes that meet once a comma is left out", {{{1, 3}, {4, 6}}, {3}}, {{1, 5}}},
  };
  std::vector<unsigned char> entries, renumberedEntries;
  std::vector<std::uint32_t> ends, renumberedEnds;
  std::vector<PositionSpan> scratch;
  for (const NotesCase& c : cases) {
    AppendPageSpans(c.page, entries);
    ends.push_back(static_cast<std::uint32_t>(entries.size()));
    AppendRenumberedNotes(c.page, scratch, renumberedEntries);
    renumberedEnds.push_back(static_cast<std::uint32_t>(renumberedEntries.size()));
  }
  // Read from the page's entry, and from the section that holds them
  // renumbered already.
  const std::vector<unsigned char> records = {1, 2, 3}, texts(77, 'x');
  const std::vector<unsigned char> section = EncodeRenumberedNotesSection(renumberedEnds, renumberedEntries);
  const SpansSectionSize after[] = {{format::kSpansSectionRenumberedNotes, section.size()}};
  std::vector<unsigned char> withSection = EncodeSpansFile(records, texts, ends, entries, after);
  withSection.insert(withSection.end(), section.begin(), section.end());
  for (const std::vector<unsigned char>& file : {EncodeSpansFile(records, texts, ends, entries), withSection}) {
    CPageSpans reader;
    ASSERT_TRUE(reader.OpenBytes(file, records, texts).ok());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].name);
      std::vector<PositionSpan> notes;
      RenumberedNotes(cases[i].page, notes);
      EXPECT_EQ(notes, cases[i].notes);
      reader.ReadRenumberedNotes(static_cast<std::uint32_t>(i), notes);
      EXPECT_EQ(notes, cases[i].notes);
    }
  }
  // A section for another number of pages is damage.
  const std::vector<unsigned char> shortSection = EncodeRenumberedNotesSection(
      std::span(renumberedEnds).first(2), std::span(renumberedEntries).first(renumberedEnds[1]));
  const SpansSectionSize shortAfter[] = {{format::kSpansSectionRenumberedNotes, shortSection.size()}};
  std::vector<unsigned char> mismatched = EncodeSpansFile(records, texts, ends, entries, shortAfter);
  mismatched.insert(mismatched.end(), shortSection.begin(), shortSection.end());
  CPageSpans reader;
  EXPECT_FALSE(reader.OpenBytes(mismatched, records, texts).ok());
}

// The spans file holds what the pages say, in the bytes format.h gives.
TEST(PageSpans, EncodesThePagesNotesAndPunctuation) {
  PageSpans spans;
  spans.notes = {{3, 6}};
  spans.punctuation = {8};
  std::vector<unsigned char> entry;
  AppendPageSpans(spans, entry);
  EXPECT_EQ(entry, (std::vector<unsigned char>{0x01, 0x03, 0x03, 0x01, 0x08}));
  AppendPageSpans(PageSpans{}, entry);  // a page with neither: 00 00

  const std::vector<unsigned char> records = {1, 2, 3}, texts(77, 'x');
  const std::uint32_t ends[] = {5, 7};
  const std::vector<unsigned char> file = EncodeSpansFile(records, texts, ends, entry);
  CPageSpans reader;
  ASSERT_TRUE(reader.OpenBytes(file, records, texts).ok());
  PageSpans back;
  EXPECT_TRUE(reader.ReadPage(0, back));
  EXPECT_EQ(back, spans);
  EXPECT_TRUE(reader.ReadPage(1, back));
  EXPECT_TRUE(back.notes.empty() && back.punctuation.empty());
  std::vector<PositionSpan> skips;
  EXPECT_TRUE(reader.ReadSkips(0, true, true, skips));
  EXPECT_EQ(skips, (std::vector<PositionSpan>{{3, 6}, {8, 9}}));
  EXPECT_FALSE(reader.ReadPage(2, back));
  EXPECT_FALSE(reader.OpenBytes(file, records, std::vector<unsigned char>(78, 'x')).ok());  // another text file

  // An entry that ends inside a number is damage, not a crash.
  std::vector<unsigned char> cut = file;
  cut[cut.size() - 3] = 0xC0;  // the last number of page 0 now runs into page 1
  ASSERT_TRUE(reader.OpenBytes(cut, records, texts).ok());
  EXPECT_FALSE(reader.ReadPage(0, back));
}

TEST(QuerySyntax, QueriesThatCannotBeUnderstoodSayWhere) {
  struct Bad {
    const char16_t* query;
    QueryCheck check;
    std::size_t column;
    const char* says;
  };
  const Bad cases[] = {
      {u"NEAR 明", QueryCheck::kSyntax, 1, "keyword before"},
      {u"明 NEAR", QueryCheck::kSyntax, 7, "keyword after"},
      {u"明 NEAR/ 月", QueryCheck::kSyntax, 3, "number"},
      {u"明 NEAR/301 月", QueryCheck::kSyntax, 3, "0 to 300"},
      {u"明 NEAR 月 NEAR 風", QueryCheck::kSyntax, 10, "one NEAR"},
      {u"明 NEAR -月", QueryCheck::kSyntax, 8, "excluded"},
      {u"-明", QueryCheck::kSyntax, 1, "excluded"},
      {u"明 -", QueryCheck::kSyntax, 3, "keyword to leave out"},
      {u"舍利-明月", QueryCheck::kSyntax, 4, "does not contain"},
      {u"舍利--舍利弗", QueryCheck::kSyntax, 4, "between"},
      {u"舍利-", QueryCheck::kSyntax, 4, "between"},
      {u"明 月a", QueryCheck::kRefused, 4, "\"a\""},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.query));
    const Query q = ParseQuery(c.query);
    EXPECT_EQ(q.check, c.check);
    EXPECT_EQ(q.column, c.column);
    EXPECT_NE(q.message.find(c.says), std::string::npos) << q.message;
    EXPECT_TRUE(q.keywords.empty());
  }
  // What the operators parse into.
  const Query q = ParseQuery(u"舍利-舍利弗 明月　－故鄉 月 NEAR/5 風");
  ASSERT_TRUE(q.ok()) << q.message;
  ASSERT_EQ(q.keywords.size(), 4u);
  EXPECT_EQ(q.keywords[0].notInside.size(), 1u);
  EXPECT_EQ(q.keywords[0].tokens.size(), 2u);
  EXPECT_EQ(q.excluded.size(), 1u);
  EXPECT_TRUE(q.keywords[2].nearNext);
  EXPECT_EQ(q.keywords[2].nearDistance, 5u);
  EXPECT_FALSE(q.keywords[3].nearNext);
  EXPECT_EQ(ParseQuery(u"明 NEAR 月").keywords[0].nearDistance, kDefaultNear);
}

}  // namespace
}  // namespace nadr::test
