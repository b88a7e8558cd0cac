/*
 * Writes a file list to disk byte by byte, composes the page strings that tests expect, and reads
 * records back to mark them. WriteFileList produces an index and a scrambled text file, which a
 * CFileList can then open. ReadStoredDoc fetches a page with its parity, and KeywordHitPage passes
 * both to the page builder.
 */
#include "render/renderfixture.h"

#include "render/keywordmarker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "render/hitmarker.h"

namespace nadr::test {

namespace {

// Least significant byte first whatever the host order: 300 becomes 2C 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// The index starts with 268 bytes: two numbers and 260 zeros. Each record then takes nameSize + 8
// bytes, 48 by default. Names are cut to nameSize - 1 bytes so that a closing zero always fits.
void WriteFileList(const std::string& folder, const std::vector<RecordSpec>& records, unsigned char scramble,
                   std::uint32_t nameSize) {
  std::filesystem::create_directories(folder);
  std::string head, text;
  PutU32(head, static_cast<std::uint32_t>(records.size()));
  PutU32(head, nameSize);
  head.append(260, '\0');
  for (const RecordSpec& r : records) {
    std::string name = r.name.substr(0, nameSize - 1);
    name.resize(nameSize, '\0');
    head += name;
    // XOR with the same byte restores the text; a scramble of 0 stores it as it is.
    for (char c : r.text) text += static_cast<char>(c ^ static_cast<char>(scramble));
    // Taken after the text was appended, so this is the record's end offset, not its start. Texts
    // of 5 and 7 bytes give the pairs 5, 5 and 12, 7.
    PutU32(head, static_cast<std::uint32_t>(text.size()));
    PutU32(head, static_cast<std::uint32_t>(r.text.size()));
  }
  WriteBytes(folder + "/Index-fl.h", head);
  WriteBytes(folder + "/Index-fl.cnt", text);
}

std::string StoredPage(const std::string& title, const std::string& cell1, const std::string& cell2) {
  return "<html><head><title>" + title + "</title></head><body><table><tr><TD width=80>" + cell1 +
         "</TD><TD width=450>" + cell2 + "</TD></tr></table></body></html>";
}

std::string GeneratedPage(const std::string& title, const std::string& cell1, const std::string& cell2) {
  return std::string(kPageHead) + title + std::string(kTitleToCell) + cell1 + std::string(kBetweenCells) + cell2 +
         std::string(kPageTail);
}

std::string A(int n) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "<a name=\"%04d\"></a>", n);
  return buffer;
}

std::string M(const std::string& text) { return "<b style='color:red;background:#D9D9D9;'>" + text + "</b>"; }

// The count is taken from the input before removal. Numbers of more than four digits match too.
std::string StripAnchors(const std::string& html, int* count) {
  static const std::regex anchor("<a name=\"[0-9]+\"></a>");
  if (count)
    *count =
        static_cast<int>(std::distance(std::sregex_iterator(html.begin(), html.end(), anchor), std::sregex_iterator()));
  return std::regex_replace(html, anchor, "");
}

std::string AsString(const std::vector<char>& bytes) { return {bytes.begin(), bytes.end()}; }

StoredDocTag ReadStoredDoc(const CFileList& list, int doc) {
  StoredDocTag stored;
  // The sign is tested before the cast, which would turn -1 into 4294967295.
  stored.ok = doc >= 0 && list.ReadPage(static_cast<std::uint32_t>(doc), stored.page, stored.parity);
  return stored;
}

int KeywordHitPage(const CFileList& list, int doc, std::vector<char>& out, std::u16string_view keywords, int scope) {
  const StoredDocTag stored = ReadStoredDoc(list, doc);
  // A page without hits also gives 0, so the count alone does not show that reading failed.
  if (!stored.ok) return 0;
  return MakeKeywordHitPage(stored.page, stored.parity, keywords, scope, out);
}

}  // namespace nadr::test
