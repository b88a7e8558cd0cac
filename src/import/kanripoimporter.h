// Imports Kanseki Repository texts into a corpus tree: category from the
// catalog (section and class, two levels) or from the text id's section
// (one level), book = the text, volume = the juan file in juan order,
// page = each page break.
#pragma once

#include <string>
#include <vector>

#include "data/error.h"
#include "import/corpuswriter.h"
#include "import/importtree.h"
#include "import/kanripojuan.h"

namespace nadr::import {

struct KanripoOptions {
  std::vector<std::string> sources;  // clones of text repositories, folders of juan files, or folders of clones
  std::string outDir;
  std::string catalogDir;  // empty: categories from the text ids
  std::string gaijiDir;    // a clone of KR-Gaiji, or empty
  std::size_t pageChars = kDefaultKanripoPageChars;
  // Leave out a source or juan file that would refuse the import, listing
  // it in ImportSummary::refused, and import the rest.
  bool keepGoing = false;
};

// Refuses, writing nothing, a source that is missing, holds no juan files
// or a file that is not UTF-8 (with keepGoing: leaves it out and goes
// on), a selection past the data set's limits, and a catalog or code table
// that cannot be read. Juan files without text are left out with a
// warning.
Status ImportKanripo(const KanripoOptions& options, ImportSummary& summary, const ImportProgress& progress = {});

}  // namespace nadr::import
