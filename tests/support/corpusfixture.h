// A corpus tree written into a fresh temporary folder and built into a data
// set with the project's own builder, for tests.
#pragma once

#include <string>
#include <vector>

namespace nadr::test {

class CorpusFixture {
 public:
  CorpusFixture();
  ~CorpusFixture();
  CorpusFixture(const CorpusFixture&) = delete;
  CorpusFixture& operator=(const CorpusFixture&) = delete;

  // A page file: folder names may carry sort prefixes ("01_經部"); `html` is
  // the whole page.
  void AddPageFile(const std::string& category, const std::string& book, const std::string& volume, int page,
                   const std::string& html);
  // A page with the usual layout: the searched cell (first for even page
  // numbers, second for odd) holds `searched`, the other a margin label.
  void AddPage(const std::string& category, const std::string& book, const std::string& volume, int page,
               const std::string& searched, const std::string& title = "t");
  static std::string MakePage(int page, const std::string& searched, const std::string& title = "t");

  // yitizi.txt text used by Build().
  void SetVariants(const std::string& text) {
    m_variants = text;
    m_hasVariants = true;
  }

  // Builds into data(); returns the builder's message, empty on success.
  // Without `renumberedLists` the spans file holds none (the search must
  // find the same without them).
  std::string Build(int scramble = 0x5A, bool renumberedLists = true);

  const std::string& root() const { return m_root; }
  std::string corpus() const { return m_root + "/corpus"; }
  std::string data() const { return m_root + "/data"; }

 private:
  std::string m_root;
  std::string m_variants;
  bool m_hasVariants = false;
};

// Runs a command, capturing stdout and stderr; returns the exit status.
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};
CommandResult RunCommand(const std::vector<std::string>& argv);

}  // namespace nadr::test
