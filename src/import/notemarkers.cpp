/*
 * Pairs opening and closing note markers across lines and tells, for a line index and byte column,
 * whether a marker there opens a note, closes one or is text. Match must run before At and
 * PartnerLine, which read the roles it rebuilds. A marker without a partner gets a warning and no
 * role.
 */
#include "import/notemarkers.h"

namespace nadr::import {

void NoteMarkers::Match(const SourceText& source, const std::vector<SourceLine>& lines,
                        std::vector<std::string>& warnings, Opaque opaque) {
  using Place = std::pair<std::size_t, std::size_t>;
  m_roles.clear();
  std::vector<Place> open;
  std::vector<std::pair<Place, Place>> pairs;  // in the order the notes close
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::string_view text = lines[l].text;
    for (std::size_t i = 0; i < text.size();) {
      if (const std::size_t skip = opaque ? opaque(text, i) : 0) {
        i += skip;
      } else if (!open.empty() && text.substr(i).starts_with(m_close)) {
        // Closing is tried before opening while a note is open, so two markers that are the same
        // string would still pair up.
        pairs.push_back({open.back(), {l, i}});
        open.pop_back();
        i += m_close.size();
      } else if (text.substr(i).starts_with(m_open)) {
        open.push_back({l, i});
        i += m_open.size();
      } else if (text.substr(i).starts_with(m_close)) {
        warnings.push_back(source.Where(lines[l].number) + ": \"" + m_close + "\" closes no note; kept as text");
        i += m_close.size();
      } else {
        ++i;
      }
    }
  }
  for (const Place& p : open)
    warnings.push_back(source.Where(lines[p.first].number) + ": note opened with \"" + m_open +
                       "\" is never closed; the marker is kept as text");
  // A pair inside another pair is part of that note's text.
  for (const auto& [start, end] : pairs) {
    // Inner pairs close first and are already in m_roles when the outer one comes: in "(a(b)c)"
    // the pair at 2 and 4 is erased by the pair at 0 and 6.
    auto after = m_roles.upper_bound(start);
    while (after != m_roles.end() && after->first < end) after = m_roles.erase(after);
    m_roles[start] = {Role::kOpen, end.first};
    m_roles[end] = {Role::kClose, start.first};
  }
}

NoteMarkers::Role NoteMarkers::At(std::size_t line, std::size_t column) const {
  auto it = m_roles.find({line, column});
  return it == m_roles.end() ? Role::kText : it->second.role;
}

std::size_t NoteMarkers::PartnerLine(std::size_t line, std::size_t column) const {
  auto it = m_roles.find({line, column});
  return it == m_roles.end() ? line : it->second.partnerLine;
}

}  // namespace nadr::import
