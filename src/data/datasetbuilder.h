// Makes a complete data set from a corpus tree (corpus-format: categories,
// books, volumes as folders, pages as NNNN.htm files).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/error.h"

namespace nadr {

struct BuildOptions {
  std::string corpusDir;
  std::string outDir;
  std::string variantsFile;  // empty: an empty variant table
  int scramble = 0x5A;       // the one-byte XOR constant of the text file
  // The spans file's renumbered lists, which only make phrases faster;
  // without them the same queries find the same (tests compare both).
  bool renumberedLists = true;
};

// Called now and then with the documents done and the total.
using BuildProgress = std::function<void(std::uint32_t done, std::uint32_t total)>;

// Writes Index-fl.h, Index-fl.cnt, the three index pairs, nadr.dir and
// yitizi.txt into a folder beside outDir and puts it in place of outDir
// when complete (AtomicOutput): outDir is either the previous data set,
// untouched, or the new one. Refuses, naming the page and the limit, what
// the format cannot hold, and an outDir holding files of its own.
Status BuildDataSet(const BuildOptions& options, const BuildProgress& progress = {});

}  // namespace nadr
