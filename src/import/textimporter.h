// Imports a tree of plain UTF-8 text files into a corpus tree: folders
// become categories and books as they nest (the folder that holds .txt
// files is a book, the folders above it categories), every .txt file a
// volume. A page ends at a form feed or, in a file without form feeds,
// at the first line end after `pageChars` characters; a blank line starts
// a paragraph; text between the note markers is an annotation.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/error.h"
#include "import/corpuswriter.h"
#include "import/importtree.h"
#include "import/pagecell.h"
#include "import/sourcetext.h"

namespace nadr::import {

struct TextImportOptions {
  std::string sourceDir;
  std::string outDir;
  std::size_t pageChars = 400;
  std::string noteOpen = "〔";
  std::string noteClose = "〕";
};

// Refuses, writing nothing, a missing folder, a tree without text, a file
// that is not UTF-8 and a tree past the data set's limits. Files without
// text are left out with a warning; unpaired note markers stay as text
// with a warning.
Status ImportTextTree(const TextImportOptions& options, ImportSummary& summary, const ImportProgress& progress = {});

// The pages of one text file as ImportTextTree writes them for volume
// `volume` of book `book`.
void ParseTextVolume(const TextImportOptions& options, const SourceText& text, const std::string& book,
                     const std::string& volume, std::vector<std::string>& pages, ImportSummary& summary);

// How a tree of categories and books shows a folder: without the sort
// prefix of ASCII digits and "_" ("01_史部" shows as "史部").
std::string ShownName(const std::string& fileName);

}  // namespace nadr::import
