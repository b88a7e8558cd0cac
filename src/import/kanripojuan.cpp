/*
 * Turns one juan file into HTML pages and reads its header properties. JuanParser drops the lines
 * that start with "#", has NoteMarkers pair the parentheses over the whole body, since a note can
 * run across lines, and then scans line by line into a single PageCell. A page break or a cut
 * moves the cell's content into the page list before the state for the next page is set. m_line,
 * the index of the current body line, links the scan to the note roles and to the line numbers in
 * warnings.
 */
#include "import/kanripojuan.h"

#include <algorithm>
#include <utility>

#include "import/missingcharacter.h"
#include "import/notemarkers.h"
#include "import/pagecell.h"

namespace nadr::import {

namespace {

constexpr std::string_view kLineEndMark = "\xC2\xB6";  // ¶

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsBlank(std::string_view line) {
  line = Trim(line);
  while (line.starts_with("\xE3\x80\x80")) line.remove_prefix(3);  // U+3000
  return line.empty() || line == kLineEndMark;
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "&KR0001;" at `pos`: its length, or 0.
std::size_t CodeLength(std::string_view text, std::size_t pos) {
  std::size_t i = pos + 1;
  while (i < text.size() && IsAsciiAlnum(text[i])) ++i;
  // Needs at least one letter or digit and a ";" close by, so a bare "&" stays text. For
  // "&KR0001;" at 0, `i` stops at 7 and the result is 8, both delimiters included.
  return i > pos + 1 && i < text.size() && text[i] == ';' && i - pos <= 32 ? i - pos + 1 : 0;
}

// A tag of the text format other than a page break at `pos`, such as
// "<md:KR5a0001_HFL_000-001a>": its length, or 0.
std::size_t OtherTagLength(std::string_view text, std::size_t pos) {
  std::size_t i = pos + 1;
  while (i < text.size() && text[i] >= 'a' && text[i] <= 'z') ++i;
  // "pb" is refused because Inline asks this function first and would otherwise skip page breaks
  // as tags to leave out.
  if (i == pos + 1 || i >= text.size() || text[i] != ':' || text.substr(pos + 1, i - pos - 1) == "pb") return 0;
  const std::size_t close = text.find('>', i);
  return close == std::string_view::npos ? 0 : close - pos + 1;
}

// The page label of a page break id: its closing digits and side letter,
// without leading zeros. "KR1a0002_WYG_001-1a" and "CK-KZ_JY001_01p001a"
// are both page "1a". False when the id does not end that way.
bool ParsePageBreak(std::string_view id, std::string& label) {
  // Scans backwards, letters first, then digits: in "KR6a0001_T_002-0011a" the digits found are
  // "0011", and dropping the zeros gives "11a". The last digit is kept even if it is a zero.
  std::size_t end = id.size();
  while (end > 0 && id[end - 1] >= 'a' && id[end - 1] <= 'z') --end;
  std::size_t start = end;
  while (start > 0 && id[start - 1] >= '0' && id[start - 1] <= '9') --start;
  if (start == end || end + 2 < id.size()) return false;  // no page number, or more than two letters
  if (id.find_first_of(" \t<") != std::string_view::npos) return false;
  while (start + 1 < end && id[start] == '0') ++start;
  label = std::string(id.substr(start));
  return true;
}

bool IsIdChar(char c) { return IsAsciiAlnum(c) || c == '_' || c == '-' || c == '.'; }

// The id of a page break tag at `pos`: all up to the ">" that closes it
// (`closed`), or, when no ">" comes before the next tag or the line's end,
// the id characters that follow "<pb:".
std::size_t PageBreakIdLength(std::string_view text, std::size_t pos, bool& closed) {
  const std::size_t close = text.find('>', pos);
  // Without a further "<" the second find gives npos, so any ">" on the line closes the tag. A ">"
  // past the next "<" belongs to that next tag, and the text between must not be swallowed.
  closed = close != std::string_view::npos && close < text.find('<', pos + 1);
  if (closed) return close - pos - 4;
  std::size_t i = pos + 4;
  while (i < text.size() && IsIdChar(text[i])) ++i;
  return i - pos - 4;
}

// Holds references to the caller's text, options, page list and summary, which must outlive it.
// Run appends to m_body without clearing it, so a parser serves a single call.
class JuanParser {
 public:
  JuanParser(const SourceText& text, const JuanOptions& options, std::vector<std::string>& pages,
             ImportSummary& summary)
      : m_text(text), m_options(options), m_pages(pages), m_summary(summary) {}

  void Run() {
    for (const SourceLine& line : m_text.Lines())
      if (!line.text.starts_with("#")) m_body.push_back(line);
    // Glyph descriptions are opaque to the matching, so the parentheses in "[口*(隹/乃)]" are not
    // paired as a note. Inline skips descriptions with the same function, and the two must agree.
    m_notes.Match(m_text, m_body, m_summary.warnings, GlyphDescriptionLength);
    // The text before the first break lies on the page that LASTPB names.
    const std::string lastPageBreak = ReadKanripoHeader(m_text).lastPageBreak;
    std::string label;
    // LASTPB supplies a label but, with `real` false, opens no page: a file that starts with a
    // break gets no empty page in front.
    if (!lastPageBreak.empty() && ParsePageBreak(lastPageBreak, label)) StartPage(label, lastPageBreak, false);
    for (m_line = 0; m_line < m_body.size(); ++m_line) Line(m_body[m_line].text);
    // Text before the first page break is a page only when there is some.
    if (m_cell.HasText() || (m_pageOpen && !m_continuation)) FinishPage();
    m_summary.characters += m_cell.Characters();
  }

 private:
  void Line(std::string_view text) {
    if (IsBlank(text) && text.find("<pb:") == std::string_view::npos) {
      m_cell.ParagraphEnd();
      return;
    }
    std::size_t stars = 0;
    while (stars < text.size() && text[stars] == '*') ++stars;
    // The space is required: "** 上經" turns bold without its stars, whereas "**上經" stays plain
    // text.
    if (stars > 0 && stars < text.size() && text[stars] == ' ') {
      m_cell.Markup("<b>");
      Inline(text, stars + 1);
      m_cell.Markup("</b>");
    } else {
      Inline(text, 0);
    }
    m_cell.LineEnd();
    // Tested once the whole line is in the cell, so this cut falls between lines and a page can
    // run past pageChars by part of its last line.
    if (m_cell.PageCharacters() > m_options.pageChars) Cut();
  }

  // Plain text collects in [run, i) and goes to the cell in one piece when markup interrupts it. A
  // branch that consumes markup flushes first, to keep text and markup in order, and then moves
  // both `i` and `run` past it, because flush leaves `run` where it was.
  void Inline(std::string_view text, std::size_t i) {
    std::size_t run = i, runChars = 0;
    const auto flush = [&](std::size_t end) {
      if (end > run) m_cell.Text(text.substr(run, end - run));
      runChars = 0;
    };
    while (i < text.size()) {
      const char c = text[i];
      if (std::size_t n = c == '<' ? OtherTagLength(text, i) : 0) {
        flush(i);
        i = run = i + n;  // marks of other editions' pages and the like: not text
      } else if (c == '<' && text.substr(i).starts_with("<pb:")) {
        bool closed = false;
        const std::size_t idLength = PageBreakIdLength(text, i, closed);
        const std::string_view id = text.substr(i + 4, idLength);
        std::string label;
        // An unclosed tag is a break only if its id parses: "<pb:KR1a0002_WYG_001-1a¶" opens page
        // "1a", whereas "<pb:¶" stays text. A closed tag is a break either way.
        if (!closed && !ParsePageBreak(id, label)) {
          Warn("page break \"" + std::string(text.substr(i, std::min<std::size_t>(text.size() - i, 80))) +
               "\" has no \">\"; kept as text");
          ++i;
          continue;
        }
        flush(i);
        if (!closed) Warn("page break \"<pb:" + std::string(id) + "\" has no \">\"; read as a break");
        PageBreak(id);
        i = run = i + 4 + idLength + (closed ? 1 : 0);
      } else if ((c == '(' || c == ')') && m_notes.At(m_line, i) != NoteMarkers::Role::kText) {
        flush(i);
        if (m_notes.At(m_line, i) == NoteMarkers::Role::kOpen) {
          // Match leaves no nested notes, so one pair of line numbers is enough. The closing line
          // is looked up already here because a page break inside the note reports both ends.
          m_noteLines = {m_body[m_line].number, m_body[m_notes.PartnerLine(m_line, i)].number};
          m_cell.OpenNote("(");
        } else {
          m_cell.CloseNote(")");
        }
        run = ++i;
      } else if (c == '/' && m_cell.InNote()) {
        flush(i);
        m_cell.ColumnBreak();
        run = ++i;
      } else if (c == kLineEndMark[0] && text.substr(i).starts_with(kLineEndMark)) {
        flush(i);
        i = run = i + kLineEndMark.size();
      } else if (std::size_t code = c == '&' ? CodeLength(text, i) : 0) {
        flush(i);
        m_cell.Markup(MissingCharacterHtml(text.substr(i + 1, code - 2), m_options.gaiji, m_summary), 1);
        i = run = i + code;
      } else if (std::size_t d = c == '[' ? GlyphDescriptionLength(text, i) : 0) {
        flush(i);
        m_cell.Markup(GlyphDescriptionHtml(text.substr(i, d), m_summary), 1);
        i = run = i + d;
      } else {
        // UTF-8 continuation bytes are not counted, so "卷" with its three bytes is one character.
        // The limit is therefore passed on a leading byte, and the cut does not split a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++runChars;
        // A line too long for one page is cut where it reaches the limit.
        if (m_cell.PageCharacters() + runChars > kMaxPageCharacters) {
          flush(i);
          Cut();
          run = i;
          runChars = 1;
        }
        ++i;
      }
    }
    flush(i);
  }

  void PageBreak(std::string_view id) {
    if (m_cell.InNote())
      Warn("page break inside the note opened on line " + std::to_string(m_noteLines.first) + " and closed on line " +
           std::to_string(m_noteLines.second) + "; the note is split between the two pages");
    // The old page must be written before StartPage replaces its label and place. A page opened by
    // a real break is kept even without text, while an empty cell before the first break or after
    // a cut makes no page.
    if (m_cell.HasText() || (m_pageOpen && !m_continuation))
      FinishPage();
    else
      m_cell.TakePage();  // nothing before the first break, or after a cut
    std::string label;
    if (!ParsePageBreak(id, label)) {
      Warn("page break \"<pb:" + std::string(id) +
           ">\" does not parse (expected <pb:ID_EDITION_JUAN-PAGE> such as <pb:KR1a0002_WYG_001-1a>); "
           "a page starts here with that label");
      label = std::string(id);
    }
    StartPage(label, id, true);
  }

  void StartPage(const std::string& label, std::string_view place, bool real) {
    m_label = m_breakLabel = label;
    m_place = std::string(place);
    m_pageOpen = real;
    m_continuation = false;
    m_cuts = 0;
    m_breakLine = real ? m_body[m_line].number : 0;
  }

  // Ends the page at a place no break marks: the next page goes on under
  // the last break's label.
  void Cut() {
    if (!m_cell.HasText()) return;
    // Only the first cut of a stretch warns; StartPage sets m_cuts back to 0, so the next break
    // allows a new warning.
    if (m_cuts == 0)
      Warn("more than " + std::to_string(m_options.pageChars) + " characters without a page break since " +
           (m_breakLine ? "line " + std::to_string(m_breakLine) : std::string("the start")) +
           "; cut into pages at line ends, labelled " + (m_breakLabel.empty() ? "+1" : m_breakLabel + "+1") +
           " and on");
    FinishPage();
    // Built on m_breakLabel because m_label already has a suffix after the first cut: "3a" gives
    // "3a+1", then "3a+2" and not "3a+1+2".
    m_label = m_breakLabel + "+" + std::to_string(++m_cuts);
    m_pageOpen = true;
    m_continuation = true;
  }

  void FinishPage() {
    const int number = static_cast<int>(m_pages.size()) + 1;
    std::string margin;
    AppendEscaped(m_options.title, margin);
    margin += "<br>";
    AppendEscaped(m_options.volume, margin);
    if (!m_label.empty()) {
      margin += "<br>";
      AppendEscaped(m_label, margin);
      margin += "<br><small>";
      AppendEscaped(m_place, margin);
      margin += "</small>";
    }
    std::string title = m_options.title + " " + m_options.volume + (m_label.empty() ? "" : " " + m_label);
    m_pages.push_back(PageHtml(title, number, m_cell.TakePage(), margin));
  }

  void Warn(const std::string& what) {
    // m_line indexes m_body, where the "#" lines are gone, so the source line number has to come
    // from the entry itself.
    const std::size_t line = m_line < m_body.size() ? m_body[m_line].number : m_text.Lines().size();
    m_summary.warnings.push_back(m_text.Where(line) + ": " + what);
  }

  const SourceText& m_text;
  const JuanOptions& m_options;
  std::vector<std::string>& m_pages;
  ImportSummary& m_summary;
  std::vector<SourceLine> m_body;
  NoteMarkers m_notes{"(", ")"};
  PageCell m_cell;
  std::size_t m_line = 0;
  bool m_pageOpen = false;                          // a break (or LASTPB) opened the page being built
  bool m_continuation = false;                      // the page being built follows a cut
  std::size_t m_cuts = 0;                           // cuts since the last break
  std::size_t m_breakLine = 0;                      // source line of the last break, 0 for none
  std::pair<std::size_t, std::size_t> m_noteLines;  // source lines of the open note's markers
  std::string m_label, m_breakLabel, m_place;
};

}  // namespace

KanripoHeader ReadKanripoHeader(const SourceText& text) {
  KanripoHeader header;
  // The first value that is not empty counts; an empty one leaves the field open for a later line.
  const auto take = [](std::string& field, std::string_view value) {
    if (field.empty()) field = std::string(Trim(value));
  };
  for (const SourceLine& line : text.Lines()) {
    const std::string_view l = line.text;
    if (l.starts_with("#+TITLE:"))
      take(header.title, l.substr(8));
    else if (l.starts_with("#+PROPERTY:")) {
      const std::string_view p = Trim(l.substr(11));
      if (p.starts_with("ID "))
        take(header.id, p.substr(3));
      else if (p.starts_with("JUAN "))
        take(header.juan, p.substr(5));
      else if (p.starts_with("LASTPB ")) {
        // "<pb:KR6a0001_T_002-0011a> ¶": the id inside the tag.
        const std::string_view v = Trim(p.substr(7));
        const std::size_t close = v.find('>');
        if (v.starts_with("<pb:") && close != std::string_view::npos)
          take(header.lastPageBreak, v.substr(4, close - 4));
      }
    }
  }
  return header;
}

// Lines with only spaces or a line end mark do not count, but a line holding just a page break
// does.
bool HasKanripoText(const SourceText& text) {
  return std::any_of(text.Lines().begin(), text.Lines().end(),
                     [](const SourceLine& l) { return !l.text.starts_with("#") && !IsBlank(l.text); });
}

// Expects 0 .. 9999: a negative number would index outside kDigits, and digits above the thousands
// would be lost. KanripoVolumeName passes 1 .. 9999 only.
std::string ChineseNumber(int n) {
  static constexpr const char* kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  if (n < 10) return kDigits[n];
  if (n < 20) return std::string("十") + (n % 10 ? kDigits[n % 10] : "");
  std::string out;
  bool zero = false;
  const std::pair<int, const char*> units[] = {{1000, "千"}, {100, "百"}, {10, "十"}, {1, ""}};
  for (const auto& [value, unit] : units) {
    const int d = n / value % 10;
    if (d) {
      // A gap is written once, and only when a digit follows: 1005 gives "一千零五" and 110 gives
      // "一百一十". The test of `out` keeps the missing thousands of 105 from putting a "零" in front.
      if (zero && !out.empty()) out += "零";
      out += std::string(kDigits[d]) + unit;
      zero = false;
    } else {
      zero = true;
    }
  }
  return out;
}

// A label such as "目録" is returned as it is, while a JUAN value of "3" with `juan` 12 gives "卷十二".
std::string KanripoVolumeName(const std::string& juanProperty, int juan) {
  const bool numeric =
      std::all_of(juanProperty.begin(), juanProperty.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!juanProperty.empty() && !numeric) return juanProperty;
  if (juan <= 0) return "卷首";
  return juan <= 9999 ? "卷" + ChineseNumber(juan) : "卷" + std::to_string(juan);
}

void ParseKanripoJuan(const SourceText& text, const JuanOptions& options, std::vector<std::string>& pages,
                      ImportSummary& summary) {
  JuanParser(text, options, pages, summary).Run();
}

}  // namespace nadr::import
