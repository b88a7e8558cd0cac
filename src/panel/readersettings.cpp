/*
 * Moves the reader's settings between a plain struct and text entries in two profile sections.
 * Load() checks each number against its range, while Save() writes the fields as they stand. A
 * number set out of range is therefore stored but comes back as its default at the next Load().
 */
#include "panel/readersettings.h"

#include "platform/platform.h"

#include <QList>
#include <QPair>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kView = QStringLiteral("View");

// Falls back to the default rather than the nearest limit: a FontSize of "60" gives 18, not 48.
// Text that is not a whole number, the empty string included, does the same.
int ReadInt(const QString& strSection, const QString& strEntry, int nMin, int nMax, int nDefault)
{
    bool bOk = false;
    const int n = platform::GetProfileString(strSection, strEntry).toInt(&bOk);
    return bOk && n >= nMin && n <= nMax ? n : nDefault;
}

QString Flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

CReaderSettings CReaderSettings::Load()
{
    CReaderSettings s;
    s.bCitationWithCategory =
        platform::GetProfileString(kSettings, QStringLiteral("CitationForm")) == QLatin1String("1");
    s.strFontFamily = platform::GetProfileString(kView, QStringLiteral("FontFamily")).trimmed();
    s.nFontPixels = ReadInt(kView, QStringLiteral("FontSize"), kMinFontPixels, kMaxFontPixels, kDefaultFontPixels);
    s.bVertical = platform::GetProfileString(kView, QStringLiteral("Vertical")) == QLatin1String("1");
    s.nStartScope = ReadInt(kSettings, QStringLiteral("StartScope"), 0, 2, 0);
    // Tested against "0", unlike the other flags, because this one defaults to on: an empty entry
    // must read as true.
    s.bStartVariants = platform::GetProfileString(kSettings, QStringLiteral("StartVariants")) != QLatin1String("0");
    s.nStartMatchMode = ReadInt(kSettings, QStringLiteral("StartMode"), 0, 1, 0);
    return s;
}

bool CReaderSettings::Save() const
{
    // Each result is stored before the two are combined, so a failed write of the first section
    // does not keep the second from being tried.
    const bool bSettings =
        platform::WriteProfileStrings(kSettings, {
                                                     {QStringLiteral("CitationForm"), Flag(bCitationWithCategory)},
                                                     {QStringLiteral("StartScope"), QString::number(nStartScope)},
                                                     {QStringLiteral("StartVariants"), Flag(bStartVariants)},
                                                     {QStringLiteral("StartMode"), QString::number(nStartMatchMode)},
                                                 });
    const bool bView =
        platform::WriteProfileStrings(kView, {
                                                 {QStringLiteral("FontFamily"), strFontFamily},
                                                 {QStringLiteral("FontSize"), QString::number(nFontPixels)},
                                                 {QStringLiteral("Vertical"), Flag(bVertical)},
                                             });
    return bSettings && bView;
}
