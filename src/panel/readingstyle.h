#pragma once
// How the page view dresses the pages it shows, without touching the page
// files: a style sheet and a small script injected into every page. The cell
// that holds the text takes the room and the other stays a narrow margin,
// whatever cell the page put the text in; a CJK serif face with faces for
// characters outside the basic plane; a comfortable line height; and, when
// chosen, vertical writing from right to left. The zoom factor, the writing
// mode and the font the reader chose (its family before the usual chain,
// its size) are kept in the profile (section "View", see readersettings.h).

#include <QString>

class QWebEnginePage;

class CReadingStyle {
public:
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 3.0;

    // Reads the zoom, the writing mode and the font from the profile.
    void Load();
    void Save() const;

    double Zoom() const { return m_dZoom; }
    bool IsVertical() const { return m_bVertical; }
    void SetVertical(bool bVertical) { m_bVertical = bVertical; }
    // The family put before the usual chain (empty: none) and the text
    // size in pixels (the notes and the margin are scaled with it).
    const QString& FontFamily() const { return m_strFontFamily; }
    int FontPixels() const { return m_nFontPixels; }
    void SetFont(const QString& strFamily, int nPixels);
    // The next zoom step up (nDirection > 0) or down, or the normal size
    // (0). Stays between kMinZoom and kMaxZoom.
    void StepZoom(int nDirection);

    // The style sheet for the current writing mode.
    QString StyleSheet() const;
    // The script that puts the style sheet into a page and marks its text
    // and margin cells; it may run again on the same page (a mode change).
    QString Script() const;

    // Installs the script on pPage for every page it loads from now on,
    // replacing an earlier one, and runs it on the page shown.
    void Apply(QWebEnginePage* pPage) const;

private:
    double m_dZoom = 1.0;
    bool m_bVertical = false;
    QString m_strFontFamily;
    int m_nFontPixels = 18;
};
