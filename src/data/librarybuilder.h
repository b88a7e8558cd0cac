// Builds a corpus tree into one data set when it fits one, and into a
// library of data sets (libraryplan.h) when it does not, put in place all
// at once: a build that fails, is refused or is interrupted leaves the
// previous data set or library as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "data/datasetbuilder.h"
#include "data/error.h"
#include "data/format.h"
#include "data/library.h"

namespace nadr {

struct LibraryBuildReport {
  std::size_t records = 0;             // contents records of the whole tree
  std::vector<LibraryMember> members;  // empty when one data set was built
};

// Called when member `index` (of `count`) starts building.
using MemberStarted = std::function<void(std::size_t index, std::size_t count, const LibraryMember& member)>;

// Builds options.corpusDir into options.outDir. A tree within `limit`
// contents records becomes one data set, as BuildDataSet makes it; a
// larger one a library: its members are built one after another with
// BuildDataSet into a staging folder beside outDir (members "01", "02",
// ... and the library file), which then takes outDir's place. outDir may
// be absent, empty, a data set or a library; any other folder is refused,
// since the new set replaces it whole.
Status BuildLibrary(const BuildOptions& options, LibraryBuildReport& report, const BuildProgress& progress = {},
                    const MemberStarted& started = {},
                    std::size_t limit = static_cast<std::size_t>(format::kMaxContentsRecords));

}  // namespace nadr
