// The text a candidate passage is aligned with: the counted characters
// (passagetext.h) of a scope of one page, running back into the previous
// pages and on into the next ones of the same volume when the stretch asked
// for crosses a page break.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/contents.h"
#include "data/index.h"
#include "data/searchedtext.h"
#include "query/query.h"
#include "stats/alignmentchars.h"

namespace nadr {

// Which documents follow each other inside one volume: a passage may run on
// from one into the other.
class VolumeRuns {
 public:
  // No contents: every document stands alone.
  VolumeRuns() = default;
  // The volumes of a contents tree: its nodes without children that cover
  // documents.
  static VolumeRuns FromContents(const ContentsNodeTag& root);
  // Whether `doc` and `doc` + 1 lie in one volume.
  bool RunsOn(std::uint32_t doc) const;
  // The volumes inside documents [first, end), numbered from `first`: a
  // library member's, from the library's.
  VolumeRuns Within(std::uint32_t first, std::uint32_t end) const;

 private:
  static void Collect(const ContentsNodeTag& node, std::vector<std::pair<std::uint32_t, std::uint32_t>>& out);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_runs;  // [first, end), ascending
};

struct WindowChar {
  AlignChar c;
  std::uint32_t doc = 0;
  std::uint32_t position = 0;
};

// Reads windows, keeping every page it has read (a search reads the same
// pages for several candidates). One reader per thread.
class PassageWindowReader {
 public:
  // All references must outlive the reader.
  PassageWindowReader(const CIndex& index, Scope scope, const CharEquality& equality, const VolumeRuns& volumes);

  // The counted characters of the scope whose index positions lie in
  // [from, to) of document `doc`: a negative `from` reaches back into the
  // previous pages of the volume (-1 is the last position of the page
  // before), a `to` past the page's positions on into the next ones. False
  // when `doc` cannot be read; a neighbouring page that cannot be read ends
  // the window there.
  bool Read(std::uint32_t doc, std::int64_t from, std::int64_t to, std::vector<WindowChar>& out);

 private:
  struct Page {
    bool readable = false;
    std::uint32_t positions = 0;  // positions the page's searched cell numbers
    std::vector<WindowChar> chars;
  };
  const Page& PageOf(std::uint32_t doc);
  static void Append(const Page& page, std::int64_t from, std::int64_t to, std::vector<WindowChar>& out);

  const CIndex& m_index;
  Scope m_scope;
  const CharEquality& m_equality;
  const VolumeRuns& m_volumes;
  SearchedTextReader m_reader;
  std::unordered_map<std::uint32_t, Page> m_pages;
};

}  // namespace nadr
