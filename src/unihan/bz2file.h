// Reading a whole file that may be compressed with bzip2.
#pragma once

#include <string>

#include "data/error.h"

namespace nadr {

// Reads `path` into `out`: decompressed when the name ends in ".bz2", as it
// is otherwise. On failure `out` is left empty and the status names the file.
Status ReadMaybeBz2File(const std::string& path, std::string& out);

}  // namespace nadr
