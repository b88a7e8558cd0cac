// Which note markers of a text open and close a note. Markers are paired
// over the whole text, so a note may run across lines and pages; a marker
// that finds no partner, and the markers of a note inside a note, stay
// visible as text.
#pragma once

#include <cstddef>
#include <string_view>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "import/sourcetext.h"

namespace nadr::import {

class NoteMarkers {
 public:
  enum class Role { kText, kOpen, kClose };

  // With equal markers ("|" … "|") every second one closes.
  NoteMarkers(std::string open, std::string close) : m_open(std::move(open)), m_close(std::move(close)) {}

  // The length of a stretch at byte `pos` of a line whose markers are
  // not markers (a glyph description "[口*(隹/乃)]"), or 0.
  // A plain function: Match asks it at every byte of the text.
  using Opaque = std::size_t (*)(std::string_view line, std::size_t pos);

  // Pairs the markers of `lines` (lines[i] is line index i for At). Adds a
  // warning naming the place of every marker left unpaired.
  void Match(const SourceText& source, const std::vector<SourceLine>& lines, std::vector<std::string>& warnings,
             Opaque opaque = nullptr);

  // What the marker at byte `column` of line index `line` does; kText for
  // an unpaired or nested marker and for any place that holds none.
  Role At(std::size_t line, std::size_t column) const;
  // The line index of the marker paired with the one at (line, column).
  std::size_t PartnerLine(std::size_t line, std::size_t column) const;

  const std::string& Open() const { return m_open; }
  const std::string& Close() const { return m_close; }

 private:
  std::string m_open, m_close;
  struct Marker {
    Role role;
    std::size_t partnerLine;
  };
  std::map<std::pair<std::size_t, std::size_t>, Marker> m_roles;
};

}  // namespace nadr::import
