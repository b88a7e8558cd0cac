// Times building the highlighted result page of the longest page of a data
// set, with one, three and ten keywords, variants off and on.
//
//   page_bench DATA [--repeat N]
//
// The keywords are two-character stretches taken from the searched cell of
// that page (spread over it, so every keyword matches), separated by U+3000
// as the search leaves them. Prints per case the mean and best time of one
// page build in microseconds, the anchors and page size, the way the variant
// forms were handled, and the ratio of variants on to off.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/allocator.h"
#include "text/codeconverter.h"
#include "data/filelist.h"
#include "data/format.h"
#include "data/index.h"
#include "data/postingskips.h"
#include "data/search.h"
#include "page/pagesections.h"
#include "render/hitpage.h"
#include "render/variantmatcher.h"
#include "render/resultpage.h"

namespace {

using Clock = std::chrono::steady_clock;

// The characters of the searched cell of `page` that have an index slot,
// in text order (tags skipped).
std::vector<std::uint32_t> SearchedCharacters(const std::string& page, int cellParity) {
  // The page is split first, and the parity picks the section to read: parity 0 takes section 1,
  // parity 1 takes section 2.
  std::vector<nadr::HTMLNode> sections;
  nadr::SplitPage(page, sections);
  const std::string& text = sections[static_cast<std::size_t>(1 + cellParity)].text;
  std::vector<std::uint32_t> chars;
  bool inTag = false;
  for (std::size_t i = 0; i < text.size();) {
    // Tags are skipped byte by byte, which works in UTF-8 because no byte of a multi-byte
    // character equals '<' or '>'. The closing '>' is consumed here too, so decoding resumes at a
    // character boundary.
    if (text[i] == '<') inTag = true;
    if (inTag) {
      if (text[i] == '>') inTag = false;
      ++i;
      continue;
    }
    nadr::Utf8Read r = nadr::NextUtf8(text, i);
    i += static_cast<std::size_t>(r.bytes);
    // Only characters with a slot are kept, so two neighbours in the result may be separated in
    // the page by a tag or by a character without one.
    if (nadr::SlotOfCodePoint(r.codePoint) >= 0) chars.push_back(r.codePoint);
  }
  return chars;
}

// Keyword k starts at (n - 1) * k / keywords for n characters. With 101 characters and 10 keywords
// the starts are 0, 10, ... 90. As k stays below keywords, the start stays below n - 1 and the
// character after it exists. A short list repeats starts: 4 characters and 10 keywords give 0 four
// times, then 1 and 2 three times each. Fewer than two characters give an empty query.
std::u16string MakeQuery(const std::vector<std::uint32_t>& chars, int keywords) {
  std::u16string query;
  if (chars.size() < 2) return query;
  for (int k = 0; k < keywords; ++k) {
    std::size_t at = (chars.size() - 1) * static_cast<std::size_t>(k) / static_cast<std::size_t>(keywords);
    if (!query.empty()) query += u'\u3000';
    nadr::AppendUtf16(chars[at], query);
    nadr::AppendUtf16(chars[at + 1], query);
  }
  return query;
}

// The switch has no default, so a compiler can warn when an enumerator is added; the "?" after it
// answers for a value outside the three.
const char* PathName(nadr::VariantPath path) {
  switch (path) {
    case nadr::VariantPath::kPerKeyword:
      return "per keyword";
    case nadr::VariantPath::kExpanded:
      return "whole expansion";
    case nadr::VariantPath::kMatcher:
      return "matcher";
  }
  return "?";
}

}  // namespace

// Everything is timed on one page, the longest, in three ways: opening it without skip points,
// opening it with them, and marking it with hits found beforehand. Only the calls between the
// clock readings count; finding the page, building queries and clearing buffers stay outside.
int main(int argc, char** argv) {
  nadr::RetainFreedMemory();  // as the reader and nadr-cli do
  if (argc < 2) {
    std::fprintf(stderr, "usage: page_bench DATA [--repeat N]\n");
    return 2;
  }
  const std::string data = argv[1];
  int repeat = 2000;
  // The bound i + 1 < argc guarantees that a value follows the option. At least one round is
  // forced because the means divide by repeat; a value that is not a number reads as 0 and becomes
  // 1.
  for (int i = 2; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[++i]));

  nadr::CIndex index;
  if (!index.Open(data, nadr::format::kBaseName, nadr::format::kWholeText)) {
    std::fprintf(stderr, "page_bench: %s\n", index.LastError().message().c_str());
    return 1;
  }
  const nadr::CFileList& list = index.FileList();
  // The comparison is strict, so among pages of equal length the lowest document number wins. A
  // document whose length cannot be read is passed over.
  std::uint32_t longest = 0, longestLength = 0;
  for (std::uint32_t doc = 0; doc < list.GetRecordCount(); ++doc) {
    std::uint32_t length = 0;
    if (list.GetTextLength(doc, length) && length > longestLength) {
      longest = doc;
      longestLength = length;
    }
  }
  std::string page;
  int cellParity = 0;
  if (!list.ReadPage(longest, page, cellParity)) {
    std::fprintf(stderr, "page_bench: cannot read document %u\n", longest);
    return 1;
  }
  const std::vector<std::uint32_t> chars = SearchedCharacters(page, cellParity);
  std::printf("data set %s: %u documents; longest page: document %u, %u bytes, %zu searched characters\n", data.c_str(),
              list.GetRecordCount(), longest, longestLength, chars.size());
  std::printf(
      "open = the whole result page (the document's hits looked up from the lists' starts, then\n"
      "marked); skips = the same with the skip points a reader keeps after the first page it opens;\n"
      "mark = marking the page with the hits already found (all in microseconds)\n");
  std::printf("%-9s %-8s %10s %10s %10s %10s %8s %9s  %s\n", "keywords", "variants", "open mean", "open best",
              "skips mean", "mark mean", "anchors", "bytes", "variant forms");

  for (int keywords : {1, 3, 10}) {
    const std::u16string typed = MakeQuery(chars, keywords);
    const nadr::Query query = nadr::ParseQuery(typed);
    // Lives outside the variants loop, which runs "off" first, so that the "on" round can divide
    // by the mean stored here.
    double meanOff = 0;
    for (bool variants : {false, true}) {
      std::vector<char> out;
      int anchors = 0;
      double total = 0, best = 1e300;
      for (int r = 0; r < repeat; ++r) {
        // Clearing keeps the vector's capacity, so later rounds do not pay again for growing the
        // buffer.
        out.clear();
        auto t0 = Clock::now();
        anchors = nadr::OpenResultPage(index, query, variants, nadr::Scope::kWhole, longest, out);
        double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        total += us;
        best = std::min(best, us);
      }
      const double mean = total / repeat;
      // The untimed call below gives skips its first use, so that the timed rounds after it
      // measure only pages opened with a table already in use.
      nadr::PostingSkips skips;
      nadr::OpenResultPage(index, query, variants, nadr::Scope::kWhole, longest, out, &skips);
      double skipsTotal = 0;
      for (int r = 0; r < repeat; ++r) {
        out.clear();
        auto t0 = Clock::now();
        nadr::OpenResultPage(index, query, variants, nadr::Scope::kWhole, longest, out, &skips);
        skipsTotal += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      }
      // Looked up once, outside the timing, so that the next loop measures marking alone.
      const nadr::DocumentHits hits = nadr::FindDocumentHits(index, query, variants, longest);
      double markTotal = 0;
      for (int r = 0; r < repeat; ++r) {
        // Unlike out above, this vector is new in each round, so the growth of its buffer is part
        // of the marking time.
        std::vector<char> marked;
        auto t0 = Clock::now();
        nadr::MakeHitPage(page, cellParity, nadr::Scope::kWhole, query, hits, variants ? &index.Variants() : nullptr,
                          marked);
        markTotal += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      }
      std::string how = "-";
      if (variants) {
        // This extra page build is not timed; it runs to learn which path marking by text takes.
        // It works from the typed text, not from the hits.
        nadr::VariantPath path;
        std::vector<char> scratch;
        nadr::MakeVariantHitPage(page, cellParity, index.Variants(), scratch, typed, 0, &path);
        std::uint64_t forms = nadr::CountVariantForms(index.Variants(), typed, UINT64_MAX - 1);
        how = std::to_string(forms) + " combinations (marking by text: " + PathName(path) + ")";
        char ratio[64];
        // A mean of 150 us with variants against 100 us without prints as 1.50x. The test avoids
        // dividing by zero.
        std::snprintf(ratio, sizeof ratio, ", %.2fx of variants off", meanOff > 0 ? mean / meanOff : 0.0);
        how += ratio;
      } else {
        meanOff = mean;
      }
      std::printf("%-9d %-8s %10.1f %10.1f %10.1f %10.1f %8d %9zu  %s\n", keywords, variants ? "on" : "off", mean, best,
                  skipsTotal / repeat, markTotal / repeat, anchors, out.size(), how.c_str());
    }
  }
  return 0;
}
