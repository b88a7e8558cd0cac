/*
 * Carries the character under the pointer from the page's script to C++ as console lines made of a
 * prefix and a decimal code point. The script's console.log arrives in javaScriptConsoleMessage,
 * where ParseHoverMessage tells a report, emitted as characterHovered, from an ordinary line, left
 * to the base class. The prefix stands both in kPrefix and in the script's text; if the two
 * differed, reports would pass as ordinary lines.
 */
#include "panel/charhoverpage.h"

#include "panel/pagescript.h"

namespace {

const QString kScriptName = QStringLiteral("nadr-char-hover");
const QString kPrefix = QStringLiteral("nadr-char-hover:");

// The character under the pointer: the caret position nearest to it, then
// whichever of the characters on either side holds the point (the caret
// may stand before or after it), a surrogate pair read whole. Reported
// 300 ms after the pointer stops, and only when it changes.
const char* const kHoverScript = R"JS(
(function () {
  if (window.__nadrCharHover) return;
  window.__nadrCharHover = true;
  var timer = 0, last = -1;
  function report(c) { if (c !== last) { last = c; console.log('nadr-char-hover:' + c); } }
  function holds(node, from, to, x, y) {
    if (from < 0 || to > node.data.length || from >= to) return false;
    var r = document.createRange();
    r.setStart(node, from); r.setEnd(node, to);
    var rects = r.getClientRects();
    for (var i = 0; i < rects.length; ++i) {
      var b = rects[i];
      if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return true;
    }
    return false;
  }
  function charAt(x, y) {
    var r = document.caretRangeFromPoint ? document.caretRangeFromPoint(x, y) : null;
    if (!r || r.startContainer.nodeType !== 3) return 0;
    var node = r.startContainer, text = node.data, i = r.startOffset;
    var starts = [i, i - 1, i - 2];
    for (var k = 0; k < starts.length; ++k) {
      var s = starts[k];
      if (s < 0 || s >= text.length) continue;
      var c = text.codePointAt(s);
      if (c >= 0xDC00 && c <= 0xDFFF) continue;
      var len = c > 0xFFFF ? 2 : 1;
      if (holds(node, s, s + len, x, y)) return c <= 0x20 ? 0 : c;
    }
    return 0;
  }
  document.addEventListener('mousemove', function (e) {
    clearTimeout(timer);
    var x = e.clientX, y = e.clientY;
    timer = setTimeout(function () { report(charAt(x, y)); }, 300);
  });
  document.addEventListener('mouseleave', function () { clearTimeout(timer); report(0); });
})();
)JS";

} // namespace

CCharHoverPage::CCharHoverPage(QObject* pParent) : QWebEnginePage(pParent) { }

void CCharHoverPage::InstallHoverScript()
{
    // The script marks the window at its first run, so running again in the same document adds no
    // second set of listeners.
    InstallPageScript(*this, kScriptName, QString::fromUtf8(kHoverScript));
}

QString CCharHoverPage::HoverMessage(char32_t codePoint)
{
    // U+9EFD gives "nadr-char-hover:40701", decimal because the script appends the plain number.
    return kPrefix + QString::number(quint32(codePoint));
}

bool CCharHoverPage::ParseHoverMessage(const QString& strMessage, char32_t& codePoint)
{
    if (!strMessage.startsWith(kPrefix))
        return false;
    bool bOk = false;
    const uint nValue = strMessage.mid(kPrefix.size()).toUInt(&bOk);
    // The conversion fails on an empty or non-numeric rest, and 0x10FFFF is the last code point.
    // codePoint is written only on success.
    if (!bOk || nValue > 0x10FFFF)
        return false;
    codePoint = char32_t(nValue);
    return true;
}

void CCharHoverPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& strMessage, int nLine,
                                              const QString& strSource)
{
    char32_t codePoint = 0;
    // Success is returned apart from the value, so a report of 0 is still a report and is emitted.
    if (ParseHoverMessage(strMessage, codePoint)) {
        emit characterHovered(codePoint);
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, strMessage, nLine, strSource);
}
