#include "panel/readingstyle.h"

#include "panel/pagescript.h"
#include "panel/readersettings.h"
#include "platform/platform.h"

#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString kScriptName = QStringLiteral("nadr-reading-style");
const QString kSection = QStringLiteral("View");

constexpr std::array<double, 13> kZoomSteps = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

} // namespace

void CReadingStyle::Load()
{
    bool bOk = false;
    const double dZoom = platform::GetProfileString(kSection, QStringLiteral("Zoom")).toDouble(&bOk);
    m_dZoom = bOk && std::isfinite(dZoom) ? std::clamp(dZoom, kMinZoom, kMaxZoom) : 1.0;
    const CReaderSettings settings = CReaderSettings::Load();
    m_bVertical = settings.bVertical;
    SetFont(settings.strFontFamily, settings.nFontPixels);
}

void CReadingStyle::SetFont(const QString& strFamily, int nPixels)
{
    // The name goes into a style sheet between quotes: nothing that could
    // close them or the rule.
    m_strFontFamily = strFamily;
    m_strFontFamily.remove(QRegularExpression(QStringLiteral("[\\\\'\"{};<>]")));
    m_strFontFamily = m_strFontFamily.trimmed();
    m_nFontPixels = std::clamp(nPixels, CReaderSettings::kMinFontPixels, CReaderSettings::kMaxFontPixels);
}

void CReadingStyle::Save() const
{
    platform::WriteProfileString(kSection, QStringLiteral("Zoom"), QString::number(m_dZoom));
    platform::WriteProfileString(kSection, QStringLiteral("Vertical"),
                                 m_bVertical ? QStringLiteral("1") : QStringLiteral("0"));
}

void CReadingStyle::StepZoom(int nDirection)
{
    if (nDirection == 0) {
        m_dZoom = 1.0;
        return;
    }
    // The nearest step beyond the present factor, which the profile may
    // have set between two steps.
    if (nDirection > 0) {
        const auto it = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), m_dZoom + 1e-6);
        m_dZoom = it == kZoomSteps.end() ? kMaxZoom : *it;
    } else {
        const auto it = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), m_dZoom - 1e-6);
        m_dZoom = it == kZoomSteps.begin() ? kMinZoom : *(it - 1);
    }
}

QString CReadingStyle::StyleSheet() const
{
    // The pages fix their table at 635 x 477 and their cells at 80 and 450
    // pixels; the text may be in either cell. The script names the cells,
    // the sheet sizes them by role. The margin and the notes keep their
    // proportion to the text (15 and 13 to 18 pixels). One pass of arg():
    // a family name is not searched for markers.
    QString css =
        QStringLiteral(
            "html, body { background: #FBF8F0; color: #1A1A1A; }"
            "body { margin: 1em 1.5em; }"
            "body, td, p, font { font-family: %1'Noto Serif CJK TC', 'Noto Serif CJK JP', 'Noto Serif CJK SC',"
            " 'HanaMinA', 'HanaMinB', 'BabelStone Han', 'Noto Sans CJK TC', serif; }"
            "body, td { font-size: %2px; line-height: 1.9; }"
            "table { width: auto !important; height: auto !important; max-width: 48em; margin: 0 auto;"
            " border-collapse: separate; }"
            "td { height: auto !important; }"
            "td.nadr-margin { width: 1% !important; min-width: 2em; white-space: nowrap; padding: 0.4em 0.6em !important;"
            " font-size: %3px; color: #6A5A3A; }"
            "td.nadr-text { width: auto !important; text-align: start !important; padding: 0.8em 1.4em !important; }"
            // An imported note of two small columns: its lines stacked inside
            // the main line (side by side, the first on the right, in vertical
            // writing), the text flowing on after it. The source's markers stay
            // in the page for copying and are not shown.
            ".nadr-paren, .nadr-col { font-size: 0; }"
            ".nadr-note2 { display: inline-flex; flex-direction: column; vertical-align: middle; line-height: 1.2;"
            " margin: 0 0.15em; }"
            ".nadr-note2 > .nadr-line { display: block; }"
            // A character that Unicode lacks: its stand-in and code hidden, the
            // table's image, the character, a glyph description or 〓 shown.
            ".nadr-gaiji { font-size: 0; }"
            ".nadr-gaiji::before { content: attr(data-shown); font-size: %2px; }"
            "font[size] .nadr-gaiji::before { font-size: %4px; }"
            ".nadr-gaiji[style]::before { content: ''; display: inline-block; width: 1em; height: 1em;"
            " vertical-align: -0.12em; background: var(--g) center / contain no-repeat; }")
            .arg(m_strFontFamily.isEmpty() ? QString() : QStringLiteral("'") + m_strFontFamily + QStringLiteral("', "),
                 QString::number(m_nFontPixels), QString::number(qRound(m_nFontPixels * 15 / 18.0)),
                 QString::number(qRound(m_nFontPixels * 13 / 18.0)));
    if (m_bVertical)
        css += QStringLiteral(
            "html { writing-mode: vertical-rl; }"
            "body { margin: 1.5em 1em; }"
            "table { max-width: none; max-height: 48em; }"
            "td.nadr-margin { height: 1% !important; min-height: 2em; width: auto !important; min-width: 0; }"
            "td.nadr-text { padding: 1.4em 0.8em !important; }");
    return css;
}

QString CReadingStyle::Script() const
{
    QString strCss = StyleSheet();
    strCss.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("(function () {"
                          "  var d = document;"
                          "  if (!d.documentElement) return;"
                          "  var st = d.getElementById('nadr-reading-style');"
                          "  if (!st) {"
                          "    st = d.createElement('style'); st.id = 'nadr-reading-style';"
                          "    (d.head || d.documentElement).appendChild(st);"
                          "  }"
                          "  st.textContent = \"%1\";"
                          "  d.querySelectorAll('tr').forEach(function (tr) {"
                          "    var cells = tr.cells, best = null, len = -1;"
                          "    if (cells.length < 2) return;"
                          "    for (var i = 0; i < cells.length; ++i) {"
                          "      var n = cells[i].textContent.trim().length;"
                          "      if (n > len) { len = n; best = cells[i]; }"
                          "    }"
                          "    for (var j = 0; j < cells.length; ++j) {"
                          "      cells[j].classList.toggle('nadr-text', cells[j] === best);"
                          "      cells[j].classList.toggle('nadr-margin', cells[j] !== best);"
                          "    }"
                          "  });"
                          "  if (location.hash) {"
                          "    var a = d.getElementsByName(location.hash.substring(1))[0];"
                          "    if (a) a.scrollIntoView({block: 'center', inline: 'center'});"
                          "  }"
                          "})();")
        .arg(strCss);
}

void CReadingStyle::Apply(QWebEnginePage* pPage) const
{
    if (!pPage)
        return;
    InstallPageScript(*pPage, kScriptName, Script());
    pPage->runJavaScript(Script(), QWebEngineScript::ApplicationWorld);
}
