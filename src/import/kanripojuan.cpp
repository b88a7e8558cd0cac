#include "import/kanripojuan.h"

#include <algorithm>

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
  return i > pos + 1 && i < text.size() && text[i] == ';' && i - pos <= 32 ? i - pos + 1 : 0;
}

// A tag of the text format other than a page break at `pos`, such as
// "<md:KR5a0001_HFL_000-001a>": its length, or 0.
std::size_t OtherTagLength(std::string_view text, std::size_t pos) {
  std::size_t i = pos + 1;
  while (i < text.size() && text[i] >= 'a' && text[i] <= 'z') ++i;
  if (i == pos + 1 || i >= text.size() || text[i] != ':' || text.substr(pos + 1, i - pos - 1) == "pb") return 0;
  const std::size_t close = text.find('>', i);
  return close == std::string_view::npos ? 0 : close - pos + 1;
}

// The page label of a page break id: its closing digits and side letter,
// without leading zeros. "KR1a0002_WYG_001-1a" and "CK-KZ_JY001_01p001a"
// are both page "1a". False when the id does not end that way.
bool ParsePageBreak(std::string_view id, std::string& label) {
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

class JuanParser {
 public:
  JuanParser(const SourceText& text, const std::string& title, const std::string& volume,
             std::vector<std::string>& pages, ImportSummary& summary)
      : m_text(text), m_title(title), m_volume(volume), m_pages(pages), m_summary(summary) {}

  void Run() {
    for (const SourceLine& line : m_text.Lines())
      if (!line.text.starts_with("#")) m_body.push_back(line);
    m_notes.Match(m_text, m_body, m_summary.warnings);
    for (m_line = 0; m_line < m_body.size(); ++m_line) Line(m_body[m_line].text);
    // Text before the first page break is a page only when there is some.
    if (m_pageOpen || m_cell.HasText()) FinishPage();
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
    if (stars > 0 && stars < text.size() && text[stars] == ' ') {
      m_cell.Markup("<b>");
      Inline(text, stars + 1);
      m_cell.Markup("</b>");
    } else {
      Inline(text, 0);
    }
    m_cell.LineEnd();
  }

  void Inline(std::string_view text, std::size_t i) {
    std::size_t run = i;
    const auto flush = [&](std::size_t end) {
      if (end > run) m_cell.Text(text.substr(run, end - run));
    };
    while (i < text.size()) {
      const char c = text[i];
      if (std::size_t n = c == '<' ? OtherTagLength(text, i) : 0) {
        flush(i);
        i = run = i + n;  // marks of other editions' pages and the like: not text
      } else if (c == '<' && text.substr(i).starts_with("<pb:")) {
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos) {
          Warn("page break \"" + std::string(text.substr(i)) + "\" has no \">\"; kept as text");
          ++i;
          continue;
        }
        flush(i);
        PageBreak(text.substr(i + 4, close - i - 4));
        i = run = close + 1;
      } else if ((c == '(' || c == ')') && m_notes.At(m_line, i) != NoteMarkers::Role::kText) {
        flush(i);
        m_notes.At(m_line, i) == NoteMarkers::Role::kOpen ? m_cell.OpenNote() : m_cell.CloseNote();
        run = ++i;
      } else if (c == '/' && m_cell.InNote()) {
        flush(i);
        m_cell.ColumnBreak();
        run = ++i;
      } else if (c == kLineEndMark[0] && text.substr(i).starts_with(kLineEndMark)) {
        flush(i);
        i = run = i + kLineEndMark.size();
      } else if (std::size_t code = c == '&' ? CodeLength(text, i) : 0) {
        ++m_summary.missingCharacters;
        m_summary.missingCharacterCodes.emplace(text.substr(i, code));
        i += code;  // stays in the run: shown as it stands, and not indexed
      } else {
        ++i;
      }
    }
    flush(i);
  }

  void PageBreak(std::string_view id) {
    if (m_pageOpen || m_cell.HasText()) FinishPage();
    else m_cell.TakePage();  // nothing before the first break
    std::string label;
    if (!ParsePageBreak(id, label)) {
      Warn("page break \"<pb:" + std::string(id) + ">\" does not parse (expected <pb:ID_EDITION_JUAN-PAGE> such as <pb:KR1a0002_WYG_001-1a>); "
           "a page starts here with that label");
      label = std::string(id);
    }
    m_label = label;
    m_place = std::string(id);
    m_pageOpen = true;
  }

  void FinishPage() {
    const int number = static_cast<int>(m_pages.size()) + 1;
    std::string margin;
    AppendEscaped(m_title, margin);
    margin += "<br>";
    AppendEscaped(m_volume, margin);
    if (!m_label.empty()) {
      margin += "<br>";
      AppendEscaped(m_label, margin);
      margin += "<br><small>";
      AppendEscaped(m_place, margin);
      margin += "</small>";
    }
    std::string title = m_title + " " + m_volume + (m_label.empty() ? "" : " " + m_label);
    m_pages.push_back(PageHtml(title, number, m_cell.TakePage(), margin));
  }

  void Warn(const std::string& what) {
    m_summary.warnings.push_back(m_text.Where(m_body[m_line].number) + ": " + what);
  }

  const SourceText& m_text;
  const std::string& m_title;
  const std::string& m_volume;
  std::vector<std::string>& m_pages;
  ImportSummary& m_summary;
  std::vector<SourceLine> m_body;
  NoteMarkers m_notes{"(", ")"};
  PageCell m_cell;
  std::size_t m_line = 0;
  bool m_pageOpen = false;
  std::string m_label, m_place;
};

}  // namespace

KanripoHeader ReadKanripoHeader(const SourceText& text) {
  KanripoHeader header;
  const auto take = [](std::string& field, std::string_view value) {
    if (field.empty()) field = std::string(Trim(value));
  };
  for (const SourceLine& line : text.Lines()) {
    const std::string_view l = line.text;
    if (l.starts_with("#+TITLE:")) take(header.title, l.substr(8));
    else if (l.starts_with("#+PROPERTY:")) {
      const std::string_view p = Trim(l.substr(11));
      if (p.starts_with("ID ")) take(header.id, p.substr(3));
      else if (p.starts_with("JUAN ")) take(header.juan, p.substr(5));
    }
  }
  return header;
}

bool HasKanripoText(const SourceText& text) {
  return std::any_of(text.Lines().begin(), text.Lines().end(),
                     [](const SourceLine& l) { return !l.text.starts_with("#") && !IsBlank(l.text); });
}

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
      if (zero && !out.empty()) out += "零";
      out += std::string(kDigits[d]) + unit;
      zero = false;
    } else {
      zero = true;
    }
  }
  return out;
}

std::string KanripoVolumeName(const std::string& juanProperty, int juan) {
  const bool numeric = std::all_of(juanProperty.begin(), juanProperty.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!juanProperty.empty() && !numeric) return juanProperty;
  if (juan <= 0) return "卷首";
  return juan <= 9999 ? "卷" + ChineseNumber(juan) : "卷" + std::to_string(juan);
}

void ParseKanripoJuan(const SourceText& text, const std::string& title, const std::string& volume,
                      std::vector<std::string>& pages, ImportSummary& summary) {
  JuanParser(text, title, volume, pages, summary).Run();
}

}  // namespace nadr::import
