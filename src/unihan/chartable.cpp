/*
 * Builds a character table from Unihan property lines and a list of radicals, and answers lookups
 * in it. CharTableBuilder collects entries in the order they are first met and counts the lines it
 * cannot parse; Finish sorts the entries and the radical index, which the binary searches of
 * CharTable depend on. Field texts share one pool of null-terminated strings, and entries refer to
 * them by offset, with offset 0 for the empty text.
 */
#include "unihan/chartable.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "text/codeconverter.h"

namespace nadr {
namespace {

// Radical numbers run from 1 and index the radical arrays directly, so parsed and requested
// numbers are checked against this first.
constexpr int kMaxRadical = 214;

// "9F09" -> 0x9F09; false unless the whole text is 4 to 6 hex digits naming
// a code point.
bool ParseHex(std::string_view text, char32_t& out) {
  if (text.size() < 4 || text.size() > 6) return false;
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // from_chars stops at the first character that is no hex digit, so "9F0G" is caught by comparing
  // the end.
  if (ec != std::errc() || end != text.data() + text.size() || value > 0x10FFFF) return false;
  out = value;
  return true;
}

// "U+9F09" -> 0x9F09.
bool ParseCodePoint(std::string_view text, char32_t& out) {
  return text.size() > 2 && text[0] == 'U' && text[1] == '+' && ParseHex(text.substr(2), out);
}

// The whole text must be a number: "12a", an empty text and one too large for int all fail. A
// leading minus is accepted, as residual strokes may be negative.
bool ParseInt(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Without a space, find gives npos and substr returns the whole text.
std::string_view FirstValue(std::string_view values) { return values.substr(0, values.find(' ')); }

// "205.12", "120'.3", "213''.5": radical, simplified mark, residual strokes.
bool ParseRadicalStrokes(std::string_view value, int& radical, bool& simplified, int& residual) {
  std::size_t dot = value.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view head = value.substr(0, dot);
  // Read before the marks are stripped: "213''.5" gives radical 213, simplified, 5 strokes.
  simplified = !head.empty() && head.back() == '\'';
  while (!head.empty() && head.back() == '\'') head.remove_suffix(1);
  // These bounds also make the later casts to uint8_t and int8_t lossless.
  return ParseInt(head, radical) && radical >= 1 && radical <= kMaxRadical &&
         ParseInt(value.substr(dot + 1), residual) && residual >= -9 && residual <= 99;
}

// "U+9F0D U+9F0E<kMatthews" -> "鼍鼎": the characters, sources dropped.
bool VariantsToUtf8(std::string_view values, std::string& out) {
  while (!values.empty()) {
    std::size_t space = values.find(' ');
    std::string_view one = values.substr(0, space);
    one = one.substr(0, one.find('<'));
    char32_t c;
    // Characters before the bad one are already in `out`; AddLine discards its text when this
    // returns false.
    if (!ParseCodePoint(one, c)) return false;
    AppendUtf8(c, out);
    values = space == std::string_view::npos ? std::string_view() : values.substr(space + 1);
  }
  return true;
}

struct FieldName {
  std::string_view name;
  CharField field;
};
// A property that is neither listed here nor handled by name in AddLine is passed over without
// counting as a bad line.
constexpr FieldName kTextFields[] = {
    {"kMandarin", CharField::kMandarin},
    {"kCantonese", CharField::kCantonese},
    {"kJapaneseOn", CharField::kJapaneseOn},
    {"kJapaneseKun", CharField::kJapaneseKun},
    {"kKorean", CharField::kKorean},
    {"kDefinition", CharField::kDefinition},
    {"kTraditionalVariant", CharField::kTraditionalVariant},
    {"kSimplifiedVariant", CharField::kSimplifiedVariant},
    {"kSemanticVariant", CharField::kSemanticVariant},
    {"kZVariant", CharField::kZVariant},
};

// The values of these fields are code points, which AddLine turns into characters; the other
// fields are stored as they come.
bool IsVariantField(CharField f) {
  return f == CharField::kTraditionalVariant || f == CharField::kSimplifiedVariant ||
         f == CharField::kSemanticVariant || f == CharField::kZVariant;
}

}  // namespace

// The view runs from the offset to the next null and is valid while the pool is unchanged. The
// bounds check also covers a table whose pool is still empty.
std::string_view CharTable::PoolText(std::uint32_t offset) const {
  if (offset >= m_pool.size()) return {};
  return std::string_view(m_pool.data() + offset);
}

bool CharTable::Find(char32_t codePoint, CharInfo& info) const {
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), codePoint,
                             [](const Entry& e, char32_t c) { return e.codePoint < c; });
  // lower_bound gives the first entry not below the code point, which may be a different
  // character. On a miss `info` is left untouched.
  if (it == m_entries.end() || it->codePoint != codePoint) return false;
  info.codePoint = codePoint;
  for (int i = 0; i < kCharFieldCount; ++i) info.fields[i] = std::string(PoolText(it->fields[i]));
  info.radicalStrokes = it->radicalStrokes;
  return true;
}

// The index is sorted by radical, then strokes, then code point, so the members wanted form one
// run. A negative `residualStrokes` asks for all stroke counts.
std::vector<RadicalMember> CharTable::RadicalMembers(int radical, int residualStrokes) const {
  std::vector<RadicalMember> out;
  if (radical < 1 || radical > kMaxRadical) return out;
  auto key = [](const RadicalKey& k) { return std::pair<int, int>(k.radical, k.residualStrokes); };
  auto first = std::lower_bound(m_radicalIndex.begin(), m_radicalIndex.end(),
                                std::pair<int, int>(radical, residualStrokes < 0 ? -128 : residualStrokes),
                                [&](const RadicalKey& k, std::pair<int, int> v) { return key(k) < v; });
  for (auto it = first; it != m_radicalIndex.end() && it->radical == radical; ++it) {
    // Strokes ascend within a radical, so the first different count ends the run.
    if (residualStrokes >= 0 && it->residualStrokes != residualStrokes) break;
    std::uint8_t total = 0;
    auto entry = std::lower_bound(m_entries.begin(), m_entries.end(), it->codePoint,
                                  [](const Entry& e, char32_t c) { return e.codePoint < c; });
    if (entry != m_entries.end() && entry->codePoint == it->codePoint) total = entry->radicalStrokes.totalStrokes;
    out.push_back({it->codePoint, it->residualStrokes, total});
  }
  return out;
}

char32_t CharTable::RadicalCharacter(int radical, bool simplified) const {
  if (radical < 1 || radical > kMaxRadical) return 0;
  // A radical with no simplified character recorded falls back to its regular one.
  return simplified && m_simplifiedRadicalChars[radical] ? m_simplifiedRadicalChars[radical] : m_radicalChars[radical];
}

// Matches both the unified character and the radical block's own code point, but not simplified
// forms.
int CharTable::RadicalOfCharacter(char32_t codePoint) const {
  // 0 stands for an empty slot, so it must not be compared with the arrays.
  if (codePoint == 0) return 0;
  for (int r = 1; r <= kMaxRadical; ++r)
    if (m_radicalChars[r] == codePoint || m_radicalBlockChars[r] == codePoint) return r;
  return 0;
}

std::size_t CharTable::MemoryBytes() const {
  // Capacity rather than size, since that is what the vectors and the pool hold allocated.
  return m_entries.capacity() * sizeof(Entry) + m_pool.capacity() + m_radicalIndex.capacity() * sizeof(RadicalKey);
}

// Needs a null already at offset 0, which AddUnihanText puts there. With just that byte in the
// pool, "ab" gets offset 1 and the next text 4.
std::uint32_t CharTableBuilder::AddToPool(std::string_view text) {
  if (text.empty()) return 0;
  auto offset = static_cast<std::uint32_t>(m_table.m_pool.size());
  m_table.m_pool.append(text);
  m_table.m_pool.push_back('\0');
  return offset;
}

CharTable::Entry& CharTableBuilder::At(char32_t codePoint) {
  // Entries are not reordered before Finish, so a stored position stays good. The reference
  // returned does not: the next new character may move the vector.
  auto [it, added] = m_indexOf.try_emplace(codePoint, static_cast<std::uint32_t>(m_table.m_entries.size()));
  if (added) {
    CharTable::Entry entry{};
    entry.codePoint = codePoint;
    m_table.m_entries.push_back(entry);
  }
  return m_table.m_entries[it->second];
}

void CharTableBuilder::AddLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Blank lines and comments are skipped without counting as bad.
  if (line.empty() || line[0] == '#') return;
  std::size_t tab1 = line.find('\t');
  // A missing first tab carries npos over, so the one test below covers both tabs.
  std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  char32_t codePoint;
  if (tab2 == std::string_view::npos || !ParseCodePoint(line.substr(0, tab1), codePoint)) {
    ++m_badLines;
    return;
  }
  std::string_view name = line.substr(tab1 + 1, tab2 - tab1 - 1);
  std::string_view value = line.substr(tab2 + 1);
  if (name == "kRSUnicode") {
    // Every value files the character under a radical; the first is its own.
    bool first = true;
    for (std::string_view rest = value; !rest.empty();) {
      std::size_t space = rest.find(' ');
      int radical, residual;
      bool simplified;
      // A bad value counts the line once and ends it; the values before it stay filed.
      if (!ParseRadicalStrokes(rest.substr(0, space), radical, simplified, residual)) {
        ++m_badLines;
        return;
      }
      if (first) {
        RadicalStrokes& rs = At(codePoint).radicalStrokes;
        rs.radical = static_cast<std::uint8_t>(radical);
        rs.simplifiedRadical = simplified;
        rs.residualStrokes = static_cast<std::int8_t>(residual);
        first = false;
      }
      // "205.12 120'.3" files the character under both 205 and 120, while its entry keeps 205 with
      // 12 strokes.
      m_radicalLines.push_back({codePoint, static_cast<std::uint8_t>(radical), static_cast<std::int8_t>(residual)});
      rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    return;
  }
  if (name == "kTotalStrokes") {
    int total;
    // With several counts the first is taken. The upper limit is what uint8_t can hold.
    if (!ParseInt(FirstValue(value), total) || total < 1 || total > 255) {
      ++m_badLines;
      return;
    }
    At(codePoint).radicalStrokes.totalStrokes = static_cast<std::uint8_t>(total);
    return;
  }
  for (const FieldName& f : kTextFields) {
    if (name != f.name) continue;
    std::string text;
    if (IsVariantField(f.field)) {
      if (!VariantsToUtf8(value, text)) {
        ++m_badLines;
        return;
      }
    } else {
      text = value;
    }
    // A repeated line for the same field replaces the offset; the earlier text stays in the pool
    // unused.
    At(codePoint).fields[static_cast<int>(f.field)] = AddToPool(text);
    return;
  }
}

void CharTableBuilder::AddUnihanText(std::string_view text) {
  // Must precede the first AddToPool: otherwise the first text would get offset 0 and show up in
  // every empty field.
  if (m_table.m_pool.empty()) m_table.m_pool.push_back('\0');
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    AddLine(text.substr(0, end));
    // The last line may lack its line break; the rest then becomes empty and the loop ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

void CharTableBuilder::AddRadicalsText(std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    // "205; 2FCC; 9EFD"; "205'; 2EEA; 9EFE" is its simplified form (the
    // first one counts where there are two, "213''").
    std::size_t semi1 = line.find(';');
    // As in AddLine, npos is carried over when the first separator is missing.
    std::size_t semi2 = semi1 == std::string_view::npos ? semi1 : line.find(';', semi1 + 1);
    int radical;
    char32_t block, unified;
    auto trim = [](std::string_view s) {
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      return s;
    };
    if (semi2 == std::string_view::npos) {
      ++m_badLines;
      continue;
    }
    std::string_view number = trim(line.substr(0, semi1));
    bool simplified = !number.empty() && number.back() == '\'';
    while (!number.empty() && number.back() == '\'') number.remove_suffix(1);
    // All three parts are parsed before anything is stored, so a bad line changes no radical.
    if (!ParseInt(number, radical) || radical < 1 || radical > kMaxRadical ||
        !ParseHex(trim(line.substr(semi1 + 1, semi2 - semi1 - 1)), block) ||
        !ParseHex(trim(line.substr(semi2 + 1)), unified)) {
      ++m_badLines;
      continue;
    }
    if (!simplified) {
      // A later regular line for the same radical overwrites, whereas the simplified form below
      // keeps the first.
      m_table.m_radicalChars[radical] = unified;
      m_table.m_radicalBlockChars[radical] = block;
    } else if (!m_table.m_simplifiedRadicalChars[radical]) {
      m_table.m_simplifiedRadicalChars[radical] = unified;
    }
  }
}

CharTable CharTableBuilder::Finish() {
  // Sorting will break the positions kept in m_indexOf, so the table leaves the builder first and
  // the builder's state is reset at the end.
  CharTable table = std::move(m_table);
  // Gives offset 0 its empty string even when no Unihan text was added.
  if (table.m_pool.empty()) table.m_pool.push_back('\0');
  std::sort(table.m_entries.begin(), table.m_entries.end(),
            [](const CharTable::Entry& a, const CharTable::Entry& b) { return a.codePoint < b.codePoint; });
  table.m_radicalIndex.reserve(m_radicalLines.size());
  for (const RadicalKeyLine& l : m_radicalLines)
    table.m_radicalIndex.push_back({l.radical, l.residualStrokes, l.codePoint});
  std::sort(table.m_radicalIndex.begin(), table.m_radicalIndex.end(), [](const auto& a, const auto& b) {
    // The order RadicalMembers searches by; it also brings equal lines together, which std::unique
    // needs to drop them.
    return std::tie(a.radical, a.residualStrokes, a.codePoint) < std::tie(b.radical, b.residualStrokes, b.codePoint);
  });
  // One character filed twice under the same radical and strokes (its
  // values differ only in the simplified mark) is listed once.
  table.m_radicalIndex.erase(std::unique(table.m_radicalIndex.begin(), table.m_radicalIndex.end(),
                                         [](const auto& a, const auto& b) {
                                           return a.radical == b.radical && a.residualStrokes == b.residualStrokes &&
                                                  a.codePoint == b.codePoint;
                                         }),
                             table.m_radicalIndex.end());
  // The table no longer grows, so the spare capacity is released.
  table.m_entries.shrink_to_fit();
  table.m_pool.shrink_to_fit();
  // A moved-from table has no guaranteed content; a fresh one lets the builder start again.
  m_table = CharTable();
  m_indexOf.clear();
  m_radicalLines.clear();
  return table;
}

}  // namespace nadr
