/*
 * One pass over the bytes serves both functions; the quotes flag decides whether a double quote is
 * escaped.
 */
#include "text/xmlescape.h"

namespace nadr::text {

namespace {

void AppendEscaped(std::string_view text, bool quotes, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += quotes ? "&quot;" : "\"";
        break;
      // Bytes of multi-byte UTF-8 characters match no case above, so they pass through unchanged.
      default:
        out += c;
    }
  }
}

}  // namespace

void AppendXmlText(std::string_view text, std::string& out) { AppendEscaped(text, false, out); }

void AppendXmlAttribute(std::string_view value, std::string& out) { AppendEscaped(value, true, out); }

}  // namespace nadr::text
