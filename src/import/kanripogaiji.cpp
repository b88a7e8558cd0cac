/*
 * Loads the character table into a map by code and serves lookups from it. Load passes the lines
 * of the file to AddLine, which checks the code, keeps the first entry for it and decides whether
 * the character field is a usable Unicode character. Images are not touched then: ImageUrl reads
 * one when it is first asked for, encodes it with Base64 and keeps the URL.
 */
#include "import/kanripogaiji.h"

#include <vector>

#include "text/codeconverter.h"
#include "data/datafile.h"
#include "import/sourcetext.h"

namespace nadr::import {

namespace {

// Empty fields are kept so that column numbers hold: two tabs in a row give an empty field between
// them, and an empty line gives one empty field.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsCodeChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "[[file:images/KR0005.png]]": "KR0005.png". Only a plain file name
// inside images/ is taken, so that the table cannot point the importer at
// a file elsewhere.
std::string ImageName(std::string_view link) {
  constexpr std::string_view kPrefix = "[[file:images/";
  if (!link.starts_with(kPrefix) || !link.ends_with("]]")) return {};
  // For the example above, 26 - 14 - 2 leaves the 10 characters of the name. Prefix and "]]"
  // cannot overlap, so the subtraction does not wrap.
  const std::string_view name = link.substr(kPrefix.size(), link.size() - kPrefix.size() - 2);
  if (name.empty() || name.size() > 64 || name.front() == '.') return {};
  for (char c : name)
    if (!IsCodeChar(c) && c != '.' && c != '_' && c != '-') return {};
  return std::string(name);
}

}  // namespace

void KanripoGaiji::AddLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < 4) return;
  const std::string_view code = Trim(fields[0]);
  if (code.size() < 3 || code.size() > 30 || !code.starts_with("KR")) return;
  for (char c : code)
    if (!IsCodeChar(c)) return;
  if (m_entries.contains(code)) return;
  GaijiEntry entry;
  const std::string_view shown = Trim(fields[2]);
  entry.shown = std::string(shown);
  entry.normalised = std::string(Trim(fields[3]));
  // True when the first character fills the whole field. "將" is one sequence of 3 bytes and
  // passes; "㴱?" has 4 bytes with a first sequence of 3 and does not.
  if (!shown.empty() && Utf8SequenceLength(shown, 0) == shown.size()) {
    const Utf8Read r = NextUtf8(shown, 0);
    // A lone ASCII character such as "?" also fills its field, but stays without a Unicode value.
    if (r.codePoint >= 0x80) entry.unicode = r.codePoint;
  }
  if (fields.size() > 4) entry.image = ImageName(Trim(fields[4]));
  m_entries.emplace(std::string(code), std::move(entry));
}

Status KanripoGaiji::Load(const std::string& dir) {
  m_dir = dir;
  const std::string path = dir + "/charlist.org.txt";
  SourceText text;
  if (Status s = text.Load(path); !s.ok()) return s;
  for (const SourceLine& line : text.Lines()) AddLine(line.text);
  if (m_entries.empty()) return Status::Corrupt(path + ": no codes (lines such as \"KR0001<TAB>…\") in the table");
  return {};
}

const GaijiEntry* KanripoGaiji::Find(std::string_view code) const {
  auto it = m_entries.find(code);
  return it == m_entries.end() ? nullptr : &it->second;
}

// A failed read is kept as an empty URL, so a missing file is tried once. The returned reference
// stays valid while the map grows, as std::map does not move its entries. The cache changes inside
// a const method, so calls from several threads need a lock.
const std::string& KanripoGaiji::ImageUrl(const GaijiEntry& entry) const {
  static const std::string kNone;
  if (entry.image.empty() || m_dir.empty()) return kNone;
  auto it = m_images.find(entry.image);
  if (it == m_images.end()) {
    std::string bytes, url;
    if (ReadWholeFile(m_dir + "/images/" + entry.image, bytes) && !bytes.empty())
      url = "data:image/png;base64," + Base64(bytes);
    it = m_images.emplace(entry.image, std::move(url)).first;
  }
  return it->second;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16 |
                            std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8 |
                            static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(v >> shift) & 63];
  }
  // One or two bytes are left over. "M" becomes "TQ==" and "Ma" becomes "TWE=".
  if (i < bytes.size()) {
    std::uint32_t v = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
    if (i + 1 < bytes.size()) v |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace nadr::import
