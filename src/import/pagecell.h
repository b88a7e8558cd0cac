// The HTML of imported pages: the searched cell built up as text, line
// ends and notes arrive, and the page around it in the corpus tree's form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nadr::import {

// No page grows past this many characters, line end or not: a page of one
// endless line would pass what the index holds for one page.
inline constexpr std::size_t kMaxPageCharacters = 20000;

inline constexpr std::string_view kAnnotationOpen = "<font size=-1 color=\"#993366\">";
inline constexpr std::string_view kAnnotationClose = "</font>";

// Appends text as element content: "&", "<" and ">" escaped.
void AppendEscaped(std::string_view text, std::string& out);

// The searched cell of one page after another. Line and paragraph ends are
// held back until more text follows, so that a page neither begins nor
// ends with an empty line. A note still open when a page is taken is
// closed there and opened again on the next page.
//
// A note is written when it closes (or its page is taken). A note of two
// small columns, "(乾下/乾上)", becomes
//   <font …><span class="nadr-note2"><span class="nadr-paren">(</span>
//   <span class="nadr-line">乾下</span><span class="nadr-col">/</span>
//   <span class="nadr-line">乾上</span><span class="nadr-paren">)</span></span></font>
// (without the line breaks): the reader draws the lines stacked inside the
// main line, and a copy gives the note as the source writes it. The
// markers are text that holds no indexed character, so positions do not
// move. A note of one column keeps its markers in "nadr-paren" spans only.
class PageCell {
 public:
  void Text(std::string_view utf8);  // escaped; counted
  // Written as it stands, where text would go; counts `characters` as
  // text of the page (a missing character's stand-in is one).
  void Markup(std::string_view html, std::size_t characters = 0);
  void LineEnd();       // <br>
  void ParagraphEnd();  // <p>, or <br> inside a note
  void ColumnBreak();   // the "/" between a note's small columns
  // Opens and closes a note; a non-empty marker is kept in the page as
  // the source writes it (shown only when copied).
  void OpenNote(std::string_view marker = {});
  void CloseNote(std::string_view marker = {});
  bool InNote() const { return m_inNote; }
  bool HasText() const { return m_hasText; }
  // Characters of text written since construction (markup not counted).
  std::size_t Characters() const { return m_characters; }
  // Characters of text on the page being built.
  std::size_t PageCharacters() const { return m_pageCharacters; }

  // The cell's HTML so far; starts the next page.
  std::string TakePage();

 private:
  enum class Break { kNone, kLine, kParagraph };
  void Flush();
  std::string& Out() { return m_inNote ? m_noteColumns.back() : m_html; }
  // Writes the note gathered so far into the page; `closing` is its
  // closing marker, or nothing when the note goes on on the next page.
  void WriteNote(std::string_view closing);

  std::string m_html;
  Break m_pending = Break::kNone;
  bool m_hasText = false;
  bool m_inNote = false;
  std::string m_noteOpenMarker;            // empty on a page the note goes on from
  std::vector<std::string> m_noteColumns;  // the note's columns, HTML
  std::size_t m_characters = 0;
  std::size_t m_pageCharacters = 0;
};

// A whole page: the searched cell first on even page numbers and second on
// odd ones, the margin cell beside it.
std::string PageHtml(std::string_view title, int number, std::string_view searched, std::string_view margin);

}  // namespace nadr::import
