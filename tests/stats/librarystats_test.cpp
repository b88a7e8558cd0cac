// Every statistic, the similar passages, the written forms and the
// character counts over a library of small members against one data set
// built from the same texts: the library numbers its documents on through
// its members as the data set numbers them, so each gives exactly what the
// data set gives, with variants on and off, over the whole work and over a
// range that crosses from one member into the next.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/charcount.h"
#include "data/index.h"
#include "data/indexset.h"
#include "data/libraryindex.h"
#include "data/search.h"
#include "data/writtenforms.h"
#include "stats/clusters.h"
#include "stats/collocates.h"
#include "stats/dispersion.h"
#include "stats/frequencylist.h"
#include "stats/keyness.h"
#include "stats/similarpassages.h"
#include "support/libraryshelf.h"
#include "text/codeconverter.h"

namespace nadr::test {
namespace {

// 之 and 際 one group: both stand in several members.
constexpr const char* kVariants = "4E4B,969B\n";

// What each tool gives over `indexes`, as text to compare.
std::string Describe(const IndexSet& indexes, bool variants, DocRange range) {
  std::ostringstream out;
  CharKeys keys(indexes, variants);
  for (std::uint32_t n : {1u, 2u}) {
    FrequencyList list;
    EXPECT_TRUE(CountFrequencies(indexes, keys, range, n, 0, {}, list).ok());
    out << "freq " << n << " total " << list.total << ":";
    for (const FrequencyRow& r : list.rows) out << " " << keys.Utf8Of(r.keys) << r.freq << "/" << r.pages;
    out << "\n";
  }
  Keyness keyness;
  // A range against the rest of the work.
  const DocRange studied = range.first == 0 ? DocRange{0, 4} : range;
  EXPECT_TRUE(CountKeyness(indexes, keys, studied, {0, indexes.DocCount()}, 1, {}, keyness).ok());
  out << "keyness " << keyness.total << "/" << keyness.referenceTotal << ":";
  for (const KeynessRow& r : keyness.rows) out << " " << keys.Utf8Of(r.keys) << r.freq << "/" << r.reference;
  out << "\n";

  const Query query = ParseQuery(u"天 之", MatchMode::kAny);
  std::vector<std::uint32_t> docs;
  for (std::size_t m = 0; m < indexes.Members().size(); ++m)
    for (std::uint32_t d : Search(*indexes.Members()[m].index, query, variants).docs)
      if (range.Holds(indexes.Members()[m].offset + d)) docs.push_back(indexes.Members()[m].offset + d);
  const std::vector<DocumentHits> hits = FindHitsInDocuments(indexes, query, variants, docs);
  Collocates collocates;
  EXPECT_TRUE(CountCollocates(indexes, keys, range, docs, hits, {2, 2, 2, 1}, {}, collocates).ok());
  out << "collocates " << collocates.hits << " " << collocates.windowTotal << "/" << collocates.rangeTotal << ":";
  for (const CollocateRow& r : collocates.rows) out << " " << keys.Utf8Of(r.keys) << r.window << "/" << r.freq;
  out << "\n";
  std::vector<ClusterRow> clusters;
  EXPECT_TRUE(CountClusters(indexes, keys, range, docs, hits, {1, 1, 1}, {}, clusters).ok());
  out << "clusters:";
  for (const ClusterRow& r : clusters) out << " " << keys.Utf8Of(r.keys) << r.freq << "/" << r.pages;
  out << "\n";
  const ContentsNodeTag root;
  Dispersion plot;
  EXPECT_TRUE(BuildDispersion(indexes, root, range, query, docs, hits, {}, plot).ok());
  out << "plot " << plot.chars << ":";
  for (const auto& row : plot.marks)
    for (const DispersionMark& m : row) out << " " << m.doc << "." << m.position << "@" << m.x;
  out << "\n";

  out << "forms:";
  for (const FormTally& f : CountWrittenForms(indexes, query, variants, docs))
    out << " " << f.keyword << Utf16ToUtf8(f.form) << f.hits << "/" << f.pages;
  out << "\nchars: " << CountCharacter(indexes, U'天') << " " << CountCharacter(indexes, U'之') << "\n";

  const std::vector<std::uint32_t> passage{U'天', U'人', U'之', U'際', U'通', U'古'};
  SimilarOptions options;
  options.variants = variants;
  options.minScore = 30;
  options.top = 0;
  options.firstDoc = range.first;
  options.endDoc = range.end();
  SimilarResult similar;
  EXPECT_TRUE(FindSimilarPassages(indexes, passage, options, similar).ok());
  out << "similar:";
  for (const SimilarPassage& p : similar.passages)
    out << " " << p.doc << "." << p.start << "-" << p.endDoc << "." << p.end << "@" << p.score << "/" << p.Differences()
        << (p.steps.empty() ? -1 : static_cast<long>(p.steps.front().text.doc));
  out << "\n";
  return out.str();
}

TEST(LibraryStats, EveryToolGivesWhatOneDataSetOfTheSameTextsGives) {
  LibraryShelf shelf(kVariants);
  CIndex single;
  ASSERT_TRUE(single.OpenFolder(shelf.data(), format::kBaseName, format::kWholeText).ok());
  CLibraryIndex library;
  ASSERT_TRUE(library.Open(shelf.library(), format::kWholeText).ok());
  const IndexSet members(library);
  ASSERT_EQ(members.Members().size(), 5u);
  ASSERT_EQ(members.DocCount(), single.GetDocCount());

  // The whole work; 經部's second member to 史部's first (documents 3 to 7).
  for (const DocRange range : {DocRange{0, single.GetDocCount()}, DocRange{3, 5}})
    for (bool variants : {true, false}) {
      SCOPED_TRACE(std::to_string(range.first) + (variants ? " variants" : " no variants"));
      const std::string expected = Describe(single, variants, range);
      EXPECT_EQ(Describe(members, variants, range), expected);
      // Not trivially empty: the counts and places are there.
      EXPECT_NE(expected.find("similar: "), std::string::npos) << expected;
    }
}

TEST(LibraryStats, TheLibrarysContentsAreOneTableInItsNumbering) {
  LibraryShelf shelf;
  CLibraryIndex library;
  ASSERT_TRUE(library.Open(shelf.library(), format::kWholeText).ok());
  ContentsTable table;
  ASSERT_TRUE(LibraryContentsTable(library, table).ok());
  // One line per entry of the library's list, each member a record of level
  // 1 covering its documents, its records below it moved as far.
  ASSERT_EQ(static_cast<std::size_t>(table.m_nNodeCount() - 1), library.Contents().size());
  const IndexSet members(library);
  for (std::size_t i = 0; i < library.Contents().size(); ++i) {
    const LibraryContentsEntry& entry = library.Contents()[i];
    const ContentsRecord& record = table.m_NodeItem[i + 1];
    EXPECT_EQ(record.level, entry.level);
    const std::uint32_t offset = members.Members()[entry.member].offset;
    if (entry.slot == 0) {
      EXPECT_EQ(Utf16ToUtf8(record.name), library.Member(entry.member).name);
      EXPECT_EQ(record.docID, static_cast<std::int32_t>(offset + 1));
      EXPECT_EQ(record.docNo, static_cast<std::int32_t>(members.DocCount(entry.member)));
    } else {
      EXPECT_EQ(record.name, entry.node->name);
      EXPECT_EQ(record.docID, entry.node->docID + static_cast<std::int32_t>(offset));
    }
  }
}

}  // namespace
}  // namespace nadr::test
