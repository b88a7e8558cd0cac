// Verifies a library: its library file, then every member with the data
// set checker, each problem and note naming its member.
#pragma once

#include <string>

#include "data/checker.h"
#include "data/library.h"

namespace nadr {

// A library file that does not read is the one problem reported (its line
// named); a member folder that is missing is a problem of its own, and the
// other members are checked all the same.
CheckReport CheckLibrary(const std::string& folder, int scrambleOverride = -1);

}  // namespace nadr
