// What an importer makes before any page is written: the tree of
// categories, books and volumes with the source file of every volume, and
// the summary of what was imported.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace nadr::import {

struct ImportNode {
  std::string name;                  // display name, UTF-8
  std::vector<ImportNode> children;  // categories and books
  std::string source;                // volumes only: the file its pages come from
  bool IsVolume() const { return !source.empty(); }
};

struct ImportSummary {
  std::size_t texts = 0;  // books
  std::size_t volumes = 0;
  std::size_t pages = 0;
  std::size_t characters = 0;                   // characters of text, markup and line ends not counted
  std::size_t missingCharacters = 0;            // codes such as &KR0001;
  std::set<std::string> missingCharacterCodes;  // the distinct codes
  std::size_t missingAsUnicode = 0;             // of them: written as the table's Unicode character
  std::size_t missingAsImage = 0;               //   shown by the table's image
  std::size_t glyphDescriptions = 0;            // "[口*(隹/乃)]": one missing character each
  std::vector<std::string> warnings;            // "file:line: what; what was done"
  std::vector<std::string> refused;             // with --keep-going: "file: why", the file left out
};

}  // namespace nadr::import
