#pragma once
// Escaping text written into the HTML pages and SVG pictures we make.

#include <string>
#include <string_view>

namespace nadr::text {

// Appends UTF-8 `text` with "&", "<" and ">" escaped: fit for element text.
void AppendXmlText(std::string_view text, std::string& out);
// The same with '"' escaped too: fit for a double-quoted attribute value.
void AppendXmlAttribute(std::string_view value, std::string& out);

}  // namespace nadr::text
