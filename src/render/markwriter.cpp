/*
 * Positions become byte offsets in the runs laid end to end, and a sweep over those offsets copies
 * the text while pieces start and end. Pieces wait sorted by first byte, are active while they
 * cover the current byte, and are dropped at their end. The cursor into the pieces only moves
 * forward, so runs must be written in order. The writer keeps a reference to its layout, and the
 * layout one to the characters, so both must outlive it.
 */
#include "render/markwriter.h"

#include <algorithm>

#include "render/hitmarker.h"

namespace nadr {

std::string_view MarkOpenTag(MarkKind kind) {
  switch (kind) {
    case MarkKind::kHit:
      return kMarkOpen;
    case MarkKind::kSimilar:
      return "<span class='similar' style='background:#FFF1A8;'>";
    case MarkKind::kSimilarVariant:
      return "<span class='similar-variant' style='color:#1A3F99;background:#D6E4FF;'>";
    case MarkKind::kSimilarDiffers:
      return "<span class='similar-differs' style='color:#B00000;background:#FFC4C4;'>";
  }
  return kMarkOpen;
}

std::string_view MarkCloseTag(MarkKind kind) { return kind == MarkKind::kHit ? kMarkClose : "</span>"; }

PositionLayout::PositionLayout(const std::vector<FilterItem>& runs, const std::vector<IndexedChar>& chars)
    : m_chars(chars) {
  // Runs of 5 and 7 bytes give bases 0, 5 and 12; a character at offset 3 of the second run, 3
  // bytes long, covers [8, 11).
  m_runBase.reserve(runs.size() + 1);
  std::size_t base = 0;
  for (const FilterItem& run : runs) {
    m_runBase.push_back(base);
    base += run.text.size();
  }
  m_runBase.push_back(base);
}

std::size_t PositionLayout::Begin(std::uint32_t position) const {
  const IndexedChar& c = m_chars[position];
  return m_runBase[c.run] + c.offset;
}

std::size_t PositionLayout::End(std::uint32_t position) const {
  const IndexedChar& c = m_chars[position];
  return m_runBase[c.run] + c.offset + c.length;
}

MarkWriter::MarkWriter(std::vector<MarkPiece> pieces, const PositionLayout& layout)
    : m_pieces(std::move(pieces)), m_layout(layout) {
  // Stable, so pieces that begin at the same byte write their anchors in the order the caller
  // gave.
  std::stable_sort(m_pieces.begin(), m_pieces.end(),
                   [](const MarkPiece& a, const MarkPiece& b) { return a.begin < b.begin; });
}

void MarkWriter::WriteRun(std::size_t run, std::string_view text, std::string& out) {
  const std::size_t base = m_layout.RunBase(run);
  std::size_t i = 0;
  for (;;) {
    Ends(base + i, out);
    if (i >= text.size()) break;
    Starts(base + i, out);
    // Ends and Starts have used up every event up to here, so the next one lies further on and the
    // loop advances.
    const std::size_t stop = std::min(text.size(), NextEvent() - base);
    while (i < stop) {
      if (text[i] == '<') {
        std::size_t close = text.find('>', i + 1);
        // A tag with no '>' is copied to the end of the run. The jump may pass `stop`; events
        // inside the tag then take effect after it.
        close = close == std::string_view::npos ? text.size() : close + 1;
        Close(out);
        out.append(text, i, close - i);
        i = close;
      } else {
        std::size_t next = std::min(stop, text.find('<', i));
        if (!m_active.empty()) Open(out, ActiveKind());
        out.append(text, i, next - i);
        i = next;
      }
    }
    if (i >= text.size()) break;
  }
  // What ends with the run's last character ends here; what begins at the
  // next run's first character begins after the font tag between.
  Ends(base + text.size(), out);
  Close(out);
}

MarkKind MarkWriter::ActiveKind() const {
  MarkKind kind = MarkKind::kHit;  // the first kind: none shows under it
  for (const Active& a : m_active) kind = std::max(kind, a.kind);
  return kind;
}

void MarkWriter::Open(std::string& out, MarkKind kind) {
  if (m_open && m_openKind == kind) return;
  Close(out);
  out.append(MarkOpenTag(kind));
  m_open = true;
  m_openKind = kind;
}

void MarkWriter::Close(std::string& out) {
  if (!m_open) return;
  out.append(MarkCloseTag(m_openKind));
  m_open = false;
}

void MarkWriter::Ends(std::size_t x, std::string& out) {
  auto ended = std::remove_if(m_active.begin(), m_active.end(), [x](const Active& a) { return a.end <= x; });
  // Closes even if other pieces still cover the text; the next text byte reopens the mark with the
  // kind that remains.
  if (ended != m_active.end()) {
    m_active.erase(ended, m_active.end());
    Close(out);
  }
}

void MarkWriter::Starts(std::size_t x, std::string& out) {
  while (m_next < m_pieces.size() && m_pieces[m_next].begin <= x) {
    const MarkPiece& p = m_pieces[m_next++];
    int anchor = p.anchor;
    if (p.anchorInside) Open(out, std::max(p.kind, ActiveKind()));
    if (!p.continues) AppendAnchor(out, anchor);
    // A piece that is empty or lies wholly within a skipped tag still gets its anchor but never
    // becomes active, so a mark opened just for that anchor is closed again.
    if (p.end > x)
      m_active.push_back({p.end, p.kind});
    else if (m_active.empty())
      Close(out);
  }
}

std::size_t MarkWriter::NextEvent() const {
  // With no event left this is the largest value, and WriteRun's minimum then stops at the end of
  // the text.
  std::size_t next = m_next < m_pieces.size() ? m_pieces[m_next].begin : static_cast<std::size_t>(-1);
  for (const Active& a : m_active) next = std::min(next, a.end);
  return next;
}

}  // namespace nadr
