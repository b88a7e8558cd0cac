#include "data/variants.h"

#include "text/codeconverter.h"
#include "data/datafile.h"
#include "data/format.h"

#include <cctype>

namespace nadr {

namespace {

// Reads a field as an unsigned hexadecimal number: leading white space, an
// optional "0x", digits up to the first other character; none gives 0.
std::uint32_t ParseHexField(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
  if (i + 1 < field.size() && field[i] == '0' && (field[i + 1] == 'x' || field[i + 1] == 'X')) {
    // "0x" counts as a prefix only when a digit follows it.
    char c = i + 2 < field.size() ? field[i + 2] : '\0';
    if (std::isxdigit(static_cast<unsigned char>(c))) i += 2;
  }
  std::uint64_t value = 0;
  for (; i < field.size() && std::isxdigit(static_cast<unsigned char>(field[i])); ++i) {
    char c = field[i];
    int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * 16 + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;  // saturate like a C conversion
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

void VariantTable::Clear() {
  m_VariantGroups.clear();
  m_FirstGroup.clear();
}

Status VariantTable::LoadVariantTable(const std::string& folder) {
  Clear();
  DataFile file;
  if (Status s = file.Open(JoinPath(folder, format::kVariantFileName)); !s.ok())
    return std::move(s).Advise("searches go on without variant characters");
  auto bytes = file.bytes();
  Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return {};
}

void VariantTable::Parse(std::string_view text) {
  Clear();
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    if (!line.empty()) {
      std::vector<std::uint32_t> group;
      std::size_t fieldStart = 0;
      while (fieldStart <= line.size()) {
        std::size_t fieldEnd = line.find(',', fieldStart);
        if (fieldEnd == std::string_view::npos) fieldEnd = line.size();
        if (fieldEnd > fieldStart) group.push_back(ParseHexField(line.substr(fieldStart, fieldEnd - fieldStart)));
        fieldStart = fieldEnd + 1;
      }
      if (!group.empty()) {
        int g = static_cast<int>(m_VariantGroups.size());
        for (std::uint32_t c : group) m_FirstGroup.emplace(c, g);
        m_VariantGroups.push_back(std::move(group));
      }
    }
    lineStart = lineEnd + 1;
  }
}

int VariantTable::GroupOf(std::uint32_t codePoint) const {
  auto it = m_FirstGroup.find(codePoint);
  return it == m_FirstGroup.end() ? -1 : it->second;
}

bool VariantTable::FindVariantSlot(std::uint32_t codePoint, int& slot) const {
  int g = GroupOf(codePoint);
  if (g < 0 || g >= static_cast<int>(format::kMaxVariantGroups)) return false;
  slot = static_cast<int>(format::kVariantSlotBase) + g;
  return true;
}

std::vector<std::u16string> VariantTable::ExpandVariants(std::u16string_view text) const {
  std::vector<std::u16string> forms{std::u16string()};
  for (std::size_t i = 0; i < text.size();) {
    CodePointRead r = NextCodePoint(text, i);
    i += static_cast<std::size_t>(r.units);
    int g = GroupOf(r.codePoint);
    std::vector<std::u16string> next;
    next.reserve(forms.size() * (g < 0 ? 1 : m_VariantGroups[static_cast<std::size_t>(g)].size()));
    for (const std::u16string& form : forms) {
      if (g < 0) {
        next.push_back(form);
        AppendUtf16(r.codePoint, next.back());
      } else {
        for (std::uint32_t alternative : m_VariantGroups[static_cast<std::size_t>(g)]) {
          next.push_back(form);
          AppendUtf16(alternative, next.back());
        }
      }
    }
    forms = std::move(next);
  }
  return forms;
}

}  // namespace nadr
