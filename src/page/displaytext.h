// The searched text of a page as a reader sees it in one line: characters
// decoded (references included), line, paragraph and heading breaks shown
// as "／", annotations set in "〔" … "〕", other tags left out. A tool that
// shows a few characters around a hit asks for just that stretch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page/htmlnode.h"
#include "page/indexedtext.h"

namespace nadr {

// A place between two bytes of the searched cell's runs: byte `offset` of
// run `run`. An annotation's "〔" stands before the first byte of its run
// and its "〕" after the last, so a stretch that starts or ends exactly at
// a run's edge leaves them out.
struct TextPlace {
  std::uint32_t run = 0;
  std::uint32_t offset = 0;

  static TextPlace Before(const IndexedChar& c) { return {c.run, c.offset}; }
  static TextPlace After(const IndexedChar& c) { return {c.run, c.offset + c.length}; }
  // The cell's first and last places: the brackets of annotations that
  // open or close the cell are inside.
  static TextPlace CellStart() { return {0, 0}; }
  static TextPlace CellEnd(const std::vector<FilterItem>& runs) { return {static_cast<std::uint32_t>(runs.size()), 0}; }
};

// Appends to `out` the shown text between `from` and `to` (not before
// `from`). `chars` are ExtractIndexedRuns(runs) or a beginning of it: an
// indexed character is shown as its code point (a reference decoded), the
// rest of the text as it stands.
void AppendShownText(const std::vector<FilterItem>& runs, TextPlace from, TextPlace to, std::u32string& out);

}  // namespace nadr
