/*
 * Parses lines of comma-separated hexadecimal code points into variant groups and tells which
 * group a character belongs to. Parse fills the group list and, in step with it, an
 * open-addressing hash table from code point to first group. FindVariantSlot and ExpandVariants
 * both reach that table through GroupOf, which also covers the case that nothing is loaded.
 */
#include "data/variants.h"

#include "text/codeconverter.h"
#include "data/datafile.h"
#include "data/format.h"

#include <algorithm>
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
    // In "0xg" the prefix is not skipped, so the 0 is read as the number and the x ends it.
    if (std::isxdigit(static_cast<unsigned char>(c))) i += 2;
  }
  std::uint64_t value = 0;
  for (; i < field.size() && std::isxdigit(static_cast<unsigned char>(field[i])); ++i) {
    char c = field[i];
    // Setting bit 0x20 lowers a letter's case, so "B" and "b" both give 11.
    int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * 16 + static_cast<unsigned>(digit);
    // Capping after each digit also keeps the 64-bit product from overflowing, however long the
    // field is.
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;  // saturate like a C conversion
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

void VariantTable::Clear() {
  m_VariantGroups.clear();
  m_FirstGroup.clear();
  m_nMask = 0;
}

// Gives a place in the hash table, not a posting slot: the entry of `codePoint`, or the free entry
// where it would go. The table must not be empty, and the probe ends only because free entries
// remain.
std::size_t VariantTable::SlotOf(std::uint32_t codePoint) const {
  // The product's high bits: its low ones follow the code point's alone.
  std::size_t slot = (std::uint64_t{codePoint} * 0x9E3779B97F4A7C15u) >> m_nShift;
  while (m_FirstGroup[slot].group >= 0 && m_FirstGroup[slot].codePoint != codePoint) slot = (slot + 1) & m_nMask;
  return slot;
}

// Clearing first means that a failed open leaves an empty table, not the groups of an earlier
// load.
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
  // Fields and lines counted first, so that the table is sized once.
  std::size_t fields = 0, lines = 1;
  for (char c : text) {
    fields += c == ',';
    lines += c == '\n';
  }
  fields += lines;
  // At least two entries per field keep half the table free. The shift leaves as many high bits as
  // the size needs: 16 entries take 4 bits (64 - 60), and 10 fields give 32 entries and shift 59.
  std::size_t slots = 16;
  m_nShift = 60;
  while (slots < 2 * fields) {
    slots *= 2;
    --m_nShift;
  }
  m_FirstGroup.assign(slots, {});
  m_nMask = slots - 1;
  m_VariantGroups.reserve(lines);

  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    if (!line.empty()) {
      std::vector<std::uint32_t> group;
      group.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1);
      std::size_t fieldStart = 0;
      while (fieldStart <= line.size()) {
        std::size_t fieldEnd = line.find(',', fieldStart);
        if (fieldEnd == std::string_view::npos) fieldEnd = line.size();
        if (fieldEnd > fieldStart) group.push_back(ParseHexField(line.substr(fieldStart, fieldEnd - fieldStart)));
        fieldStart = fieldEnd + 1;
      }
      if (!group.empty()) {
        // Blank lines take no number. FindVariantSlot adds this number to the slot base, so moving
        // a line in the file changes the posting slots of groups.
        const int g = static_cast<int>(m_VariantGroups.size());
        // A code point in several groups belongs to the first.
        for (std::uint32_t c : group)
          if (FirstGroup& entry = m_FirstGroup[SlotOf(c)]; entry.group < 0) entry = {c, g};
        m_VariantGroups.push_back(std::move(group));
      }
    }
    lineStart = lineEnd + 1;
  }
}

int VariantTable::GroupOf(std::uint32_t codePoint) const {
  return m_FirstGroup.empty() ? -1 : m_FirstGroup[SlotOf(codePoint)].group;
}

// On false, `slot` is left as it was.
bool VariantTable::FindVariantSlot(std::uint32_t codePoint, int& slot) const {
  int g = GroupOf(codePoint);
  if (g < 0 || g >= static_cast<int>(format::kMaxVariantGroups)) return false;
  slot = static_cast<int>(format::kVariantSlotBase) + g;
  return true;
}

// Builds every combination from left to right, so the count is the product of the group sizes:
// characters with groups of 3 and 2 give 6 forms, the last character varying fastest. Empty text
// gives one empty form.
std::vector<std::u16string> VariantTable::ExpandVariants(std::u16string_view text) const {
  std::vector<std::u16string> forms{std::u16string()};
  for (std::size_t i = 0; i < text.size();) {
    CodePointRead r = NextCodePoint(text, i);
    // A code point outside the basic plane takes two UTF-16 units, so the step comes from the
    // read.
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
