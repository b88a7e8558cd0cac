// Marking a page's searched section by index positions: the layout that
// finds the bytes of a position in the section's runs, and the writer that
// copies the runs with stretches of bytes marked. A mark is closed before
// every tag and at the end of every run and opened again after, so it never
// encloses a tag and the page stays well-formed.
//
// The result page of a search (hitpage.h) and a page marked from ranges of
// positions (markedpage.h) both write through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page/htmlnode.h"
#include "page/indexedtext.h"

namespace nadr {

// What a stretch is marked as. Where marks of two kinds cover the same
// bytes the later kind shows: a difference inside a similar passage shows
// as a difference.
enum class MarkKind : std::uint8_t {
  kHit,             // a search hit: red on grey (hitmarker.h, kMarkOpen)
  kSimilar,         // a similar passage: light yellow behind the text
  kSimilarVariant,  // a character that agrees through a variant group: light blue
  kSimilarDiffers,  // a character that differs (substituted or added): dark red on pink
};

// The tags that open and close a mark of `kind`. Every similar mark carries
// a class of its own ("similar", "similar-variant", "similar-differs").
std::string_view MarkOpenTag(MarkKind kind);
std::string_view MarkCloseTag(MarkKind kind);

// One marked stretch: bytes [begin, end) of the searched section's runs
// laid end to end, with an anchor before the mark, or inside it (what a "?"
// stands for), or none when it goes on with the piece before it.
struct MarkPiece {
  std::size_t begin = 0;
  std::size_t end = 0;
  int anchor = 0;
  bool anchorInside = false;
  bool continues = false;  // no anchor of its own
  MarkKind kind = MarkKind::kHit;
};

// Where each indexed character's bytes lie in the runs laid end to end.
class PositionLayout {
 public:
  PositionLayout(const std::vector<FilterItem>& runs, const std::vector<IndexedChar>& chars);
  std::size_t RunBase(std::size_t run) const { return m_runBase[run]; }
  // The first byte of the character at `position`, and the byte after it.
  std::size_t Begin(std::uint32_t position) const;
  std::size_t End(std::uint32_t position) const;
  const std::vector<IndexedChar>& Chars() const { return m_chars; }

 private:
  const std::vector<IndexedChar>& m_chars;
  std::vector<std::size_t> m_runBase;
};

// Writes the runs with their marks, run after run in order. The mark is
// opened lazily before the first text byte it covers; pieces may overlap
// (two hits sharing characters, a difference inside a passage).
class MarkWriter {
 public:
  MarkWriter(std::vector<MarkPiece> pieces, const PositionLayout& layout);

  void WriteRun(std::size_t run, std::string_view text, std::string& out);

 private:
  // The kind to show over the current byte: the latest of the pieces that
  // cover it.
  MarkKind ActiveKind() const;
  void Open(std::string& out, MarkKind kind);
  void Close(std::string& out);
  void Ends(std::size_t x, std::string& out);
  void Starts(std::size_t x, std::string& out);
  std::size_t NextEvent() const;

  struct Active {
    std::size_t end;
    MarkKind kind;
  };
  std::vector<MarkPiece> m_pieces;
  const PositionLayout& m_layout;
  std::vector<Active> m_active;  // the pieces that cover the current byte
  std::size_t m_next = 0;
  bool m_open = false;
  MarkKind m_openKind = MarkKind::kHit;
};

}  // namespace nadr
