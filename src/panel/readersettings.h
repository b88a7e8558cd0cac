#pragma once
// What the reader sets in the settings dialog, as the profile keeps it:
//   Settings/CitationForm  "1" the category before the book, else "0"
//   View/FontFamily        the page's first font (empty: the usual chain)
//   View/FontSize          the page's text size in pixels
//   View/Vertical          "1" vertical writing
//   Settings/StartScope    "0" whole text, "1" main text, "2" annotations
//   Settings/StartVariants "0" variant characters off at start, else on
//   Settings/StartMode     "1" "or" at start, else "and"
// The view entries are those CReadingStyle reads; the start-up entries are
// read by the panel when it opens the data set. An entry absent or out of
// range reads as its default.

#include <QString>

struct CReaderSettings {
    static constexpr int kDefaultFontPixels = 18;
    static constexpr int kMinFontPixels = 10;
    static constexpr int kMaxFontPixels = 48;

    bool bCitationWithCategory = false;
    QString strFontFamily;
    int nFontPixels = kDefaultFontPixels;
    bool bVertical = false;
    int nStartScope = 0;
    bool bStartVariants = true;
    int nStartMatchMode = 0;

    static CReaderSettings Load();
    // Writes every entry; false when the profile could not be written.
    bool Save() const;

    bool operator==(const CReaderSettings&) const = default;
};
