// Small helpers for the importer tests: files written into a temporary
// folder, and the searched cell of a written page.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nadr::test {

inline void WriteText(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The searched cell of page `number`: the first <TD> for an even number,
// the second for an odd one.
inline std::string SearchedCell(const std::string& html, int number) {
  std::size_t at = html.find("<TD ");
  if (number % 2 == 1) at = html.find("<TD ", at + 1);
  const std::size_t start = html.find('>', at) + 1;
  return html.substr(start, html.find("</TD>", start) - start);
}

inline std::string MarginCell(const std::string& html, int number) { return SearchedCell(html, number + 1); }

// Relative paths of every folder and file below `root`, sorted.
inline std::vector<std::string> TreeOf(const std::filesystem::path& root) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    out.push_back(std::filesystem::relative(e.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace nadr::test
