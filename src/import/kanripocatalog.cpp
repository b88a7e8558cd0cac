/*
 * Collects names from org headings into two maps, one for section and class codes and one for text
 * ids. ReadKanripoCatalog passes the lines of the sorted files to AddCatalogLine, which silently
 * skips what does not read as a heading with a code. KanripoSectionName works without a catalog,
 * from a fixed table.
 */
#include "import/kanripocatalog.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "import/sourcetext.h"

namespace fs = std::filesystem;

namespace nadr::import {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

void AddCatalogLine(std::string_view line, KanripoCatalog& catalog) {
  std::size_t stars = 0;
  while (stars < line.size() && line[stars] == '*') ++stars;
  if (stars == 0 || stars >= line.size() || line[stars] != ' ') return;
  std::string_view heading = line.substr(stars + 1);
  // "[[file:KR1a.txt][KR1a 易類]]": the link's label.
  if (heading.starts_with("[[")) {
    const std::size_t label = heading.find("][");
    const std::size_t end = heading.find("]]");
    if (label == std::string_view::npos || end == std::string_view::npos || end < label) return;
    heading = heading.substr(label + 2, end - label - 2);
  }
  std::vector<std::string_view> words = Words(heading);
  // A heading needs a code and at least one word after it to name anything.
  if (words.size() < 2) return;
  const std::string_view code = words[0];
  if (code.size() < 3 || !code.starts_with("KR") || !IsDigit(code[2])) return;
  std::string rest;
  for (std::size_t w = 1; w < words.size(); ++w) {
    if (words[w].starts_with("ZB")) continue;  // the catalog's own numbering of a class
    if (!rest.empty()) rest += ' ';
    rest += words[w];
  }
  if (rest.empty()) return;
  // The shape of the code decides the map: "KR1" and "KR1a" go to names, "KR1a0002" to titles.
  // Others, such as "KR12" or "KR1a0002x", fit neither test and are dropped.
  if (code.size() == 3 || (code.size() == 4 && IsLower(code[3]))) {
    // emplace leaves an existing entry alone, which is what makes the first heading for a code
    // count.
    catalog.names.emplace(std::string(code), rest);
  } else if (code.size() > 4 && IsLower(code[3]) && std::all_of(code.begin() + 4, code.end(), IsDigit)) {
    // "子夏易傳-周-卜商": title, dynasty, author.
    catalog.titles.emplace(std::string(code), rest.substr(0, rest.find('-')));
  }
}

Status ReadKanripoCatalog(const std::string& folder, KanripoCatalog& catalog) {
  std::error_code ec;
  fs::path dir = folder;
  if (fs::is_directory(dir / "KR", ec)) dir /= "KR";
  if (!fs::is_directory(dir, ec)) return Status::Io(folder + ": not a folder");
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the same heading come first on every run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    SourceText text;
    if (Status s = text.Load(file.string()); !s.ok()) return s;
    for (const SourceLine& line : text.Lines()) AddCatalogLine(line.text, catalog);
  }
  // Titles alone do not pass: at least one section or class name must have been found.
  if (catalog.names.empty())
    return Status::Io(folder + ": no catalog headings found (expected KR/KR1.txt and the like from KR-Catalog)");
  return {};
}

std::string KanripoSectionName(std::string_view sectionCode) {
  static const std::map<std::string_view, std::string_view> kSections{
      {"KR1", "經部"}, {"KR2", "史部"}, {"KR3", "子部"}, {"KR4", "集部"}, {"KR5", "道部"}, {"KR6", "佛部"}};
  auto it = kSections.find(sectionCode);
  return std::string(it == kSections.end() ? sectionCode : it->second);
}

}  // namespace nadr::import
