#include "import/pagecell.h"

#include "import/sourcetext.h"

namespace nadr::import {

void AppendEscaped(std::string_view text, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

void PageCell::Flush() {
  if (m_hasText && m_pending != Break::kNone)
    m_html += m_pending == Break::kParagraph && !m_inNote ? "<p>" : "<br>";
  m_pending = Break::kNone;
}

void PageCell::Text(std::string_view utf8) {
  if (utf8.empty()) return;
  Flush();
  AppendEscaped(utf8, m_html);
  m_hasText = true;
  const std::size_t n = CountCodePoints(utf8);
  m_characters += n;
  m_pageCharacters += n;
}

void PageCell::Markup(std::string_view html) {
  Flush();
  m_html += html;
}

void PageCell::LineEnd() {
  if (m_pending < Break::kLine) m_pending = Break::kLine;
}

void PageCell::ParagraphEnd() { m_pending = Break::kParagraph; }

void PageCell::ColumnBreak() {
  if (m_pending < Break::kColumn) m_pending = Break::kColumn;
}

void PageCell::OpenNote() {
  Flush();
  m_html += kAnnotationOpen;
  m_inNote = true;
}

void PageCell::CloseNote() {
  // A column break before the closing marker leads nowhere; a line end
  // still separates the note from the text after it.
  if (m_pending == Break::kColumn) m_pending = Break::kNone;
  m_html += kAnnotationClose;
  m_inNote = false;
}

std::string PageCell::TakePage() {
  if (m_inNote) m_html += kAnnotationClose;
  std::string page = std::move(m_html);
  m_html.clear();
  if (m_inNote) m_html += kAnnotationOpen;
  m_pending = Break::kNone;
  m_hasText = false;
  m_pageCharacters = 0;
  return page;
}

std::string PageHtml(std::string_view title, int number, std::string_view searched, std::string_view margin) {
  std::string textCell = "<TD width=450 vAlign=top>" + std::string(searched) + "</TD>";
  std::string marginCell = "<TD width=80 vAlign=top>" + std::string(margin) + "</TD>";
  std::string page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>";
  AppendEscaped(title, page);
  page += "</title></head>\n<body>\n<table border=1 cellPadding=4 cellSpacing=1 width=635><tr>\n";
  page += number % 2 == 0 ? textCell + "\n" + marginCell : marginCell + "\n" + textCell;
  page += "\n</tr></table>\n</body></html>\n";
  return page;
}

}  // namespace nadr::import
