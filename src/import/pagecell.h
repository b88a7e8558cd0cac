// The HTML of imported pages: the searched cell built up as text, line
// ends and notes arrive, and the page around it in the corpus tree's form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nadr::import {

inline constexpr std::string_view kAnnotationOpen = "<font size=-1 color=\"#993366\">";
inline constexpr std::string_view kAnnotationClose = "</font>";

// Appends text as element content: "&", "<" and ">" escaped.
void AppendEscaped(std::string_view text, std::string& out);

// The searched cell of one page after another. Line and paragraph ends are
// held back until more text follows, so that a page neither begins nor
// ends with an empty line. A note still open when a page is taken is
// closed there and opened again on the next page.
class PageCell {
 public:
  void Text(std::string_view utf8);       // escaped; counted
  void Markup(std::string_view html);     // written as it stands, where text would go
  void LineEnd();                         // <br>
  void ParagraphEnd();                    // <p>, or <br> inside a note
  void ColumnBreak();                     // the "/" between a note's two columns: <br>
  void OpenNote();
  void CloseNote();
  bool InNote() const { return m_inNote; }
  bool HasText() const { return m_hasText; }
  // Characters of text written since construction (markup not counted).
  std::size_t Characters() const { return m_characters; }
  // Characters of text on the page being built.
  std::size_t PageCharacters() const { return m_pageCharacters; }

  // The cell's HTML so far; starts the next page.
  std::string TakePage();

 private:
  enum class Break { kNone, kColumn, kLine, kParagraph };
  void Flush();

  std::string m_html;
  Break m_pending = Break::kNone;
  bool m_hasText = false;
  bool m_inNote = false;
  std::size_t m_characters = 0;
  std::size_t m_pageCharacters = 0;
};

// A whole page: the searched cell first on even page numbers and second on
// odd ones, the margin cell beside it.
std::string PageHtml(std::string_view title, int number, std::string_view searched, std::string_view margin);

}  // namespace nadr::import
