// The Unihan database that Debian's unicode-data installs, read into a
// CharTable once.
#pragma once

#include <string>

#include "data/error.h"
#include "unihan/chartable.h"

namespace nadr {

inline constexpr const char* kUnihanFolder = "/usr/share/unicode";

// Reads the readings, variants, radical-and-stroke and radical files of
// `folder` (each as NAME.txt or NAME.txt.bz2) into `table`. A missing or
// unreadable file fails, naming it and the package that provides it.
Status LoadCharTable(const std::string& folder, CharTable& table);

// The table of kUnihanFolder, read at the first call (about a second) and
// kept; later calls, from any thread, return at once. On failure the table
// is empty and *status (when given) says why.
const CharTable& SharedCharTable(Status* status = nullptr);

}  // namespace nadr
