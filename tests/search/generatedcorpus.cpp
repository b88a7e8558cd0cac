/*
 * Makes a random corpus in two forms at once: HTML pages handed to the fixture, and maps from
 * position to code point against which the search can be checked. GenerateCorpus walks the folders
 * and calls MakeCell for each page, which writes the cell and records its characters in the same
 * pass, so the two forms must advance together. RandomKeyword later draws queries from those maps
 * or from the same alphabet. The randomness comes from the caller's generator, so adding, dropping
 * or moving one draw changes what follows it for a given seed.
 */
#include "search/generatedcorpus.h"

#include <cstdio>

#include "text/codeconverter.h"

namespace nadr::test {

namespace {

// Both ends are included, so a draw for an array index goes up to its size minus one. lo must not
// exceed hi.
int Uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool Chance(std::mt19937& rng, int percent) { return Uniform(rng, 0, 99) < percent; }

std::uint32_t RandomIndexed(std::mt19937& rng) {
  // 一, 二 and 三 are the most common, so that phrases of them repeat.
  if (Chance(rng, 55)) return kIndexedAlphabet[Uniform(rng, 0, 2)];
  // The second draw covers all 12 entries, the common three among them, so these come up in 55 +
  // 45 × 3/12, about 66 of 100 draws.
  constexpr int n = sizeof kIndexedAlphabet / sizeof kIndexedAlphabet[0];
  return kIndexedAlphabet[Uniform(rng, 0, n - 1)];
}

// Text between these two tags is recorded under notes, so the builder has to take this very tag
// for an annotation.
constexpr const char* kAnnotationOpen = "<font size=-1 color=\"#993366\">";
constexpr const char* kAnnotationClose = "</font>";

// One page's searched cell, and what the three scopes index of it.
std::string MakeCell(std::mt19937& rng, GeneratedDoc& doc, bool withRare, bool slottedPunctuation) {
  // Counts turns of the loop, not characters: a turn may give only a tag or filler. A length of 0
  // makes an empty page, and the long pages leave room for the wide gaps that RandomKeyword cuts.
  const int length = Chance(rng, 25) ? Uniform(rng, 280, 700) : Uniform(rng, 0, 40);
  std::string html;
  bool inNote = false;
  std::uint32_t position = 0;
  for (int i = 0; i < length; ++i) {
    if (Chance(rng, 6)) {
      html += inNote ? kAnnotationClose : kAnnotationOpen;
      inNote = !inNote;
      continue;
    }
    if (slottedPunctuation && Chance(rng, 8)) {
      // Punctuation with a position of its own, which phrases read through.
      static const std::uint32_t kPunctuation[] = {0xFF0C, 0xFF1B, 0xFF1A, 0xFF01, 0xFF08, 0xFF09, 0xFE30, 0xFE50};
      const std::uint32_t c = kPunctuation[Uniform(rng, 0, 7)];
      AppendUtf8(c, html);
      // The scopes share one numbering. If 一 is main text and 二 follows in a note, whole holds 0
      // and 1, main only 0 and notes only 1.
      doc.whole[position] = c;
      (inNote ? doc.notes : doc.main)[position] = c;
      ++position;
      continue;
    }
    if (Chance(rng, 12)) {
      // Characters without a position: punctuation, ASCII, the full-width
      // space, tags that are not annotations (line, paragraph, heading).
      static const char* const kFiller[] = {"、",  "x",    "　",    ".",  "<br>", "。",
                                            "<p>", "<h4>", "&amp;", "「", "』",   ","};
      // Leaves position alone, so 一、二 is recorded as 一 at 0 and 二 at 1, next to each other. The
      // upper bound 11 goes with the table's 12 entries.
      html += kFiller[Uniform(rng, 0, 11)];
      continue;
    }
    std::uint32_t c = withRare && Chance(rng, 2) ? kRareChar : RandomIndexed(rng);
    // A few characters are written as decimal or hexadecimal references but recorded as the plain
    // character, so the builder must decode them.
    if (Chance(rng, 4)) {
      char ref[24];
      std::snprintf(ref, sizeof ref, Chance(rng, 50) ? "&#%u;" : "&#x%X;", c);
      html += ref;
    } else {
      AppendUtf8(c, html);
    }
    doc.whole[position] = c;
    (inNote ? doc.notes : doc.main)[position] = c;
    ++position;
  }
  // Closes a note still open at the end, so that the cell's tags balance.
  if (inNote) html += kAnnotationClose;
  return html;
}

}  // namespace

std::string ToUtf8(const std::u16string& s) { return Utf16ToUtf8(s); }

std::u16string FromCodePoints(const std::vector<std::uint32_t>& cps) {
  std::u16string out;
  for (std::uint32_t c : cps) AppendUtf16(c, out);
  return out;
}

GeneratedCorpus GenerateCorpus(CorpusFixture& fixture, std::mt19937& rng, bool slottedPunctuation) {
  GeneratedCorpus corpus;
  // The same groups as kVariantTable, in the order of its lines; change both together.
  corpus.groups = {{0x4E00, 0x5F0C}, {0x4E8C, 0x8CB3}, {0x4E09, 0x53C1}, {0x53C3, 0x4E09}};
  fixture.SetVariants(kVariantTable);
  const char* const categories[] = {"01_經部", "02_史部"};
  const char* const books[] = {"01_周易", "02_尚書"};
  const char* const volumes[] = {"01_卷一", "02_卷二"};
  // Drops the sorting prefix up to the first underscore: 01_經部 becomes 經部.
  auto display = [](const std::string& name) { return name.substr(name.find('_') + 1); };
  int volumeNumber = 0;
  for (const char* category : categories) {
    // Kept as an index, because later push_back calls may move the folders. A folder is added
    // before its children and its pages, so its firstDoc is the number of documents so far.
    const std::size_t categoryFolder = corpus.folders.size();
    corpus.folders.push_back({1, display(category), corpus.docs.size(), 0});
    for (const char* book : books) {
      const std::size_t bookFolder = corpus.folders.size();
      corpus.folders.push_back({2, display(book), corpus.docs.size(), 0});
      for (const char* volume : volumes) {
        const std::size_t volumeFolder = corpus.folders.size();
        corpus.folders.push_back({3, display(volume), corpus.docs.size(), 0});
        // Volumes start at different page numbers so that rows of several
        // volumes share page numbers.
        const int firstPage = volumeNumber++ % 3 == 0 ? 1 : Uniform(rng, 1, 9);
        const int pages = Uniform(rng, 1, 6);
        // volumeNumber has already been advanced above, so 3 means the third volume made.
        const bool withRare = volumeNumber == 3;
        for (int k = 0; k < pages; ++k) {
          GeneratedDoc doc;
          doc.category = display(category);
          doc.book = display(book);
          doc.volume = display(volume);
          doc.page = firstPage + k;
          // Fills the maps of doc as well, so it must run before doc is moved into the corpus.
          std::string cell = MakeCell(rng, doc, withRare, slottedPunctuation);
          fixture.AddPage(category, book, volume, doc.page, cell);
          corpus.docs.push_back(std::move(doc));
          for (std::size_t f : {categoryFolder, bookFolder, volumeFolder}) ++corpus.folders[f].docCount;
        }
      }
    }
  }
  return corpus;
}

std::u16string RandomKeyword(const GeneratedCorpus& corpus, std::mt19937& rng, int maxParts) {
  std::u16string out;
  const int parts = Uniform(rng, 1, maxParts);
  const GeneratedDoc& doc =
      corpus.docs[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(corpus.docs.size()) - 1))];
  // A text of at least 6 positions lets a first part of up to 3 characters fit in full.
  if (Chance(rng, 50) && doc.whole.size() >= 6) {
    // A piece of the text, perhaps with a "?" for one character and a "*"
    // over a stretch of it.
    const int start = Uniform(rng, 0, static_cast<int>(doc.whole.size()) - 6);
    std::uint32_t pos = static_cast<std::uint32_t>(start);
    for (int p = 0; p < parts; ++p) {
      if (p > 0) {
        out += Chance(rng, 20) ? u"**" : u"*";
        pos += static_cast<std::uint32_t>(Chance(rng, 70) ? Uniform(rng, 0, 5) : Uniform(rng, 250, 320));
      }
      const int len = Uniform(rng, 1, 3);
      for (int i = 0; i < len; ++i, ++pos) {
        auto it = doc.whole.find(pos);
        // A gap may lead past the end of the text; the part is then cut short or left empty, and
        // the keyword can end in "*".
        if (it == doc.whole.end()) break;
        if (Chance(rng, 15))
          out += Chance(rng, 50) ? u"?" : u"\uFF1F";
        else
          AppendUtf16(it->second, out);
      }
    }
    return out;
  }
  if (Chance(rng, 10)) out += Chance(rng, 50) ? u"*" : u"?";
  for (int p = 0; p < parts; ++p) {
    if (p > 0) out += u"*";
    const int len = Uniform(rng, 1, 3);
    for (int i = 0; i < len; ++i) {
      // Of 100 rolls 10 give "?", 4 a character without a slot, 2 a rare or absent one and 84 the
      // alphabet. A keyword may thus consist of "、" alone.
      const int roll = Uniform(rng, 0, 99);
      if (roll < 10)
        out += u"?";
      else if (roll < 14)
        out += u"、";  // no slot: as if absent
      else if (roll < 16)
        AppendUtf16(Chance(rng, 50) ? kRareChar : kAbsentChar, out);
      else
        AppendUtf16(RandomIndexed(rng), out);
    }
  }
  if (Chance(rng, 10)) out += u"?";
  return out;
}

}  // namespace nadr::test
