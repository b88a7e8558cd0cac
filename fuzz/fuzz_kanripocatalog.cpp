// Catalog headings and code-table lines from arbitrary bytes, line by line
// as the readers take them from their files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "import/kanripocatalog.h"
#include "import/kanripogaiji.h"
#include "import/sourcetext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nadr::import::SourceText text;
  if (!text.Parse(std::string(reinterpret_cast<const char*>(data), size), "KR1.txt").ok()) return 0;
  nadr::import::KanripoCatalog catalog;
  nadr::import::KanripoGaiji table;
  for (const nadr::import::SourceLine& line : text.Lines()) {
    nadr::import::AddCatalogLine(line.text, catalog);
    table.AddLine(line.text);
  }
  for (const auto& [code, name] : catalog.names) nadr::import::KanripoSectionName(code.substr(0, 3));
  // No image is read: the table has no folder.
  for (const nadr::import::SourceLine& line : text.Lines())
    if (const nadr::import::GaijiEntry* e = table.Find(line.text.substr(0, line.text.find('\t'))))
      if (!table.ImageUrl(*e).empty()) __builtin_trap();
  return 0;
}
