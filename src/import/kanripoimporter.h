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

namespace nadr::import {

struct KanripoOptions {
  std::vector<std::string> sources;  // clones of text repositories, folders of juan files, or folders of clones
  std::string outDir;
  std::string catalogDir;            // empty: categories from the text ids
};

// Refuses, writing nothing, a source that is missing, holds no juan files
// or a file that is not UTF-8, and a selection past the data set's limits.
// Juan files without text are left out with a warning.
Status ImportKanripo(const KanripoOptions& options, ImportSummary& summary, const ImportProgress& progress = {});

}  // namespace nadr::import
