#pragma once
// Tab- and comma-separated text for spreadsheets and notes, UTF-8: every
// export of rows (the result list, the concordance, the rows copied from
// the list, nadr-cli's concordance) writes its cells through here.
//
// TSV cells cannot hold tabs or line breaks, so those become spaces; CSV
// cells holding a comma, a quote or a line break are quoted (RFC 4180), so
// a context that runs over a line break on the page stays one cell.

#include <string>
#include <string_view>
#include <vector>

namespace nadr::text {

enum class Delimited { kTsv, kCsv };

// One cell, escaped for the format.
std::string DelimitedCell(Delimited format, std::string_view cell);
// One line of cells with its line break ("\r\n" for CSV, "\n" for TSV).
std::string DelimitedLine(Delimited format, const std::vector<std::string>& cells);

}  // namespace nadr::text
