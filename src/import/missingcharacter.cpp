#include "import/missingcharacter.h"

#include "text/codeconverter.h"
#include "import/pagecell.h"
#include "text/xmlescape.h"

namespace nadr::import {

namespace {

std::string StandInSpan(std::string_view classes, std::string_view tooltip, std::string_view shown,
                        std::string_view imageUrl, std::uint32_t standIn, std::string_view afterText) {
  std::string html = "<span class=\"";
  html += classes;
  html += "\" title=\"";
  text::AppendXmlAttribute(tooltip, html);
  html += "\" data-shown=\"";
  text::AppendXmlAttribute(shown, html);
  html += '"';
  if (!imageUrl.empty()) {
    html += " style=\"--g:url(";
    text::AppendXmlAttribute(imageUrl, html);
    html += ")\"";
  }
  html += '>';
  AppendUtf8(standIn, html);
  AppendEscaped(afterText, html);
  html += "</span>";
  return html;
}

}  // namespace

std::uint32_t StandInOf(std::string_view code) {
  constexpr std::uint32_t kLast = kDescriptionStandIn - 0xE000;  // numbers below it fit
  // Nine bytes leave at most seven digits, so `n` cannot overflow.
  if (code.size() < 3 || code.size() > 9 || !code.starts_with("KR")) return kOtherCodeStandIn;
  std::uint32_t n = 0;
  for (char c : code.substr(2)) {
    if (c < '0' || c > '9') return kOtherCodeStandIn;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return n < kLast ? 0xE000 + n : kOtherCodeStandIn;
}

std::string MissingCharacterHtml(std::string_view code, const KanripoGaiji* table, ImportSummary& summary) {
  const std::string written = std::string("&").append(code).append(";");
  ++summary.missingCharacters;
  summary.missingCharacterCodes.insert(written);
  const GaijiEntry* entry = table ? table->Find(code) : nullptr;
  std::string tooltip = written;
  if (entry && !entry->unicode && !entry->shown.empty()) tooltip += " " + entry->shown;
  if (entry && !entry->normalised.empty() && entry->normalised != entry->shown)
    tooltip += " (" + entry->normalised + ")";
  if (entry && entry->unicode && SlotOfCodePoint(entry->unicode) >= 0) {
    ++summary.missingAsUnicode;
    std::string html = "<span class=\"nadr-gaiji-mapped\" title=\"";
    text::AppendXmlAttribute(tooltip, html);
    html += "\">";
    AppendUtf8(entry->unicode, html);
    return html + "</span>";
  }
  // A character the index gives no slot (past U+2A6DF) would take no
  // position: shown as itself over a stand-in.
  std::string shown = "〓";
  if (entry && entry->unicode) {
    ++summary.missingAsUnicode;
    shown.clear();
    AppendUtf8(entry->unicode, shown);
  }
  // A Unicode character takes precedence over an image. With an image, `shown` is emptied so that
  // "〓" is not given as well.
  const std::string& image = entry && !entry->unicode ? table->ImageUrl(*entry) : std::string();
  if (!image.empty()) {
    ++summary.missingAsImage;
    shown.clear();
  }
  return StandInSpan("nadr-gaiji", tooltip, shown, image, StandInOf(code), written);
}

std::string GlyphDescriptionHtml(std::string_view description, ImportSummary& summary) {
  ++summary.glyphDescriptions;
  return StandInSpan("nadr-gaiji nadr-desc", description, description, {}, kDescriptionStandIn, {});
}

std::size_t GlyphDescriptionLength(std::string_view text, std::size_t pos) {
  constexpr std::size_t kMaxLength = 60;
  if (pos >= text.size() || text[pos] != '[') return 0;
  bool operatorSeen = false, wideSeen = false;
  int depth = 0;
  for (std::size_t i = pos + 1; i < text.size() && i - pos < kMaxLength; ++i) {
    const char c = text[i];
    switch (c) {
      case ']':
        // Both an operator and a non-ASCII character are required: "[1-2]" lacks the second and
        // "[口]" the first, so both stay text.
        return operatorSeen && wideSeen && depth == 0 && i > pos + 1 ? i - pos + 1 : 0;
      case '[':
      case '<':
      case '&':
      case ' ':
        return 0;
      case '(':
        ++depth;
        break;
      case ')':
        // Without this test "[)口*(]" would count as balanced, since its depth is back at 0 by the
        // end.
        if (--depth < 0) return 0;
        break;
      case '*':
      case '/':
      case '-':
      case '+':
      case '@':
        operatorSeen = true;
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x80) wideSeen = true;
    }
    // "¶" ends a line of the source: no description runs across it.
    if (text.substr(i).starts_with("\xC2\xB6")) return 0;
  }
  return 0;
}

}  // namespace nadr::import
