// Writes an import tree as a corpus tree: folders with sort prefixes
// ("0001_經部"), a volume's pages as NNNN.htm. The tree is checked against
// the data set's limits before anything is written, written into a
// temporary folder beside the output, and put in place only when complete;
// a refused or failed import leaves the output as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/error.h"
#include "import/importtree.h"

namespace nadr::import {

// The pages of one volume, each a complete HTML page, page 1 first.
// `path` holds the display names from the top category down to the volume.
using VolumePages = std::function<Status(const ImportNode& volume, const std::vector<std::string>& path,
                                         std::vector<std::string>& pages)>;
using ImportProgress = std::function<void(std::size_t volumesDone, std::size_t volumes)>;

// The name of the file that marks a folder as written by an import. An
// existing output folder is replaced only when it holds this file or
// nothing at all.
inline constexpr const char* kImportMarkerFile = ".nadr-import";

Status WriteCorpus(const std::vector<ImportNode>& tree, const std::string& outDir, const VolumePages& pages,
                   ImportSummary& summary, const ImportProgress& progress = {});

// Refuses a tree that needs more levels than contents records hold, or
// more records than a data set holds with a text in it that alone passes
// that (a larger tree is built as a library of data sets), saying how far
// past the limit it is.
Status CheckTreeLimits(const std::vector<ImportNode>& tree);

}  // namespace nadr::import
