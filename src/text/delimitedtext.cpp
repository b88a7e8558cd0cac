/*
 * Escapes cells and joins them into lines; DelimitedLine sends every cell through DelimitedCell
 * before adding separators of its own.
 */
#include "text/delimitedtext.h"

namespace nadr::text {

std::string DelimitedCell(Delimited format, std::string_view cell) {
  std::string out(cell);
  if (format == Delimited::kTsv) {
    for (char& c : out)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
  }
  // CSV cells without special characters stay unquoted.
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) return out;
  out.assign(1, '"');
  for (char c : cell) {
    // Doubling keeps an inner quote from ending the cell: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string DelimitedLine(Delimited format, const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += format == Delimited::kTsv ? '\t' : ',';
    line += DelimitedCell(format, cells[i]);
  }
  line += format == Delimited::kTsv ? "\n" : "\r\n";
  return line;
}

}  // namespace nadr::text
