/*
 * Collects text, breaks and notes into the HTML of one page cell, and sets finished cells into a
 * page table. A break waits in m_pending until text, markup or a note follows. While a note is
 * open, Out() sends output to its last column, and WriteNote adds the columns to m_html when the
 * note closes or TakePage cuts it.
 */
#include "import/pagecell.h"

#include "text/xmlescape.h"

#include "import/sourcetext.h"

namespace nadr::import {

void AppendEscaped(std::string_view s, std::string& out) { text::AppendXmlText(s, out); }

void PageCell::Flush() {
  // m_hasText is still false at the top of a page, so a break held there is dropped instead of
  // written.
  if (m_hasText && m_pending != Break::kNone) Out() += m_pending == Break::kParagraph && !m_inNote ? "<p>" : "<br>";
  m_pending = Break::kNone;
}

void PageCell::Text(std::string_view utf8) {
  // Returns before Flush, so empty text does not use up a held break.
  if (utf8.empty()) return;
  Flush();
  AppendEscaped(utf8, Out());
  m_hasText = true;
  const std::size_t n = CountCodePoints(utf8);
  m_characters += n;
  m_pageCharacters += n;
}

void PageCell::Markup(std::string_view html, std::size_t characters) {
  Flush();
  Out() += html;
  if (characters == 0) return;
  m_hasText = true;
  m_characters += characters;
  m_pageCharacters += characters;
}

void PageCell::LineEnd() {
  // Relies on the order of the Break values: a line end never weakens a paragraph end already
  // held.
  if (m_pending < Break::kLine) m_pending = Break::kLine;
}

void PageCell::ParagraphEnd() { m_pending = Break::kParagraph; }

void PageCell::ColumnBreak() {
  if (!m_inNote) return;
  // A line end held back before the "/" belongs to no column.
  m_pending = Break::kNone;
  m_noteColumns.emplace_back();
}

void PageCell::OpenNote(std::string_view marker) {
  // Must run before m_inNote is set, so that the held break lands in the main text and a paragraph
  // end is still "<p>".
  Flush();
  m_inNote = true;
  m_noteOpenMarker = marker;
  // Out() calls back() on the columns, so an open note needs at least one, even if empty.
  m_noteColumns.assign(1, {});
}

void PageCell::CloseNote(std::string_view marker) {
  if (!m_inNote) return;
  // A break held back before the closing marker leads nowhere inside the
  // note; a line end still separates the note from the text after it.
  if (m_pending == Break::kParagraph) m_pending = Break::kLine;
  const Break after = m_pending;
  m_pending = Break::kNone;
  WriteNote(marker);
  m_inNote = false;
  m_pending = after;
}

void PageCell::WriteNote(std::string_view closing) {
  const auto marker = [this](std::string_view text) {
    if (text.empty()) return;
    m_html += "<span class=\"nadr-paren\">";
    AppendEscaped(text, m_html);
    m_html += "</span>";
  };
  m_html += kAnnotationOpen;
  if (m_noteColumns.size() < 2) {
    marker(m_noteOpenMarker);
    if (!m_noteColumns.empty()) m_html += m_noteColumns.front();
    marker(closing);
  } else {
    m_html += "<span class=\"nadr-note2\">";
    marker(m_noteOpenMarker);
    for (std::size_t c = 0; c < m_noteColumns.size(); ++c) {
      if (c > 0) m_html += "<span class=\"nadr-col\">/</span>";
      m_html += "<span class=\"nadr-line\">";
      m_html += m_noteColumns[c];
      m_html += "</span>";
    }
    marker(closing);
    m_html += "</span>";
  }
  m_html += kAnnotationClose;
  m_noteColumns.clear();
}

std::string PageCell::TakePage() {
  const bool inNote = m_inNote;
  if (inNote) {
    m_inNote = false;
    WriteNote({});
  }
  std::string page = std::move(m_html);
  // A moved-from string has no specified content, so it is cleared before the next page.
  // m_characters is left alone because it runs across pages.
  m_html.clear();
  m_pending = Break::kNone;
  m_hasText = false;
  m_pageCharacters = 0;
  if (inNote) {
    // The note goes on on the next page, without its opening marker there.
    m_inNote = true;
    m_noteOpenMarker.clear();
    m_noteColumns.assign(1, {});
  }
  return page;
}

// Only `title` is escaped here; `searched` and `margin` go in as they stand and must already be
// HTML.
std::string PageHtml(std::string_view title, int number, std::string_view searched, std::string_view margin) {
  std::string textCell = "<TD width=450 vAlign=top>" + std::string(searched) + "</TD>";
  std::string marginCell = "<TD width=80 vAlign=top>" + std::string(margin) + "</TD>";
  std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>";
  AppendEscaped(title, page);
  page += "</title></head>\n<body>\n<table border=1 cellPadding=4 cellSpacing=1 width=635><tr>\n";
  page += number % 2 == 0 ? textCell + "\n" + marginCell : marginCell + "\n" + textCell;
  page += "\n</tr></table>\n</body></html>\n";
  return page;
}

}  // namespace nadr::import
