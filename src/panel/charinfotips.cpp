/*
 * Answers questions about characters from a cache or, failing that, from a worker. Ask looks in
 * m_cache; Start has the worker read the table, count in the index and build the HTML with
 * CharInfoTipText; OnAnswered stores the text, emits it and asks for the code point left in
 * m_waiting. The cache and m_waiting are used only outside the worker and the opened data only
 * inside it, so running one worker at a time is what spares them a lock.
 */
#include "panel/charinfotips.h"

#include "data/charcount.h"
#include "data/format.h"
#include "data/index.h"
#include "text/groupednumber.h"
#include "unihan/codepointnotation.h"
#include "unihan/unihan.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

QString Escaped(const std::string& strUtf8)
{
    // The text goes into HTML, where a < or & in a definition would be read as markup.
    return QString::fromStdString(strUtf8).toHtmlEscaped();
}

QString Line(const char* pszLabel, const QString& strValue)
{
    // The value goes in as it is, so callers escape it where needed. Passing both texts in one arg
    // call keeps a "%1" inside a value from being replaced.
    return QStringLiteral(
               "<tr><td style='color:#666;padding-right:8px'>%1</td><td style='padding-right:8px'>%2</td></tr>")
        .arg(QString::fromUtf8(pszLabel), strValue);
}

} // namespace

QString CharInfoTipText(const nadr::CharTable& table, const nadr::CharInfo& info, bool bKnown,
                        std::optional<std::uint64_t> count)
{
    using nadr::CharField;
    QString strTip = QStringLiteral("<p style='white-space:nowrap'><span style='font-size:32px'>%1</span>&nbsp; %2</p>")
                         .arg(QString::fromUcs4(&info.codePoint, 1).toHtmlEscaped(),
                              QString::fromStdString(nadr::CodePointName(info.codePoint)));
    strTip += QStringLiteral("<table cellspacing=0>");
    // The heading and the count still appear for an unknown character; the database rows below
    // each test bKnown.
    if (!bKnown)
        strTip += Line("", QStringLiteral("Unihan に記載なし"));
    struct Field {
        CharField field;
        const char* pszLabel;
    };
    static const Field kReadings[] = {
        {CharField::kMandarin, "普通話"},    {CharField::kCantonese, "粵語"}, {CharField::kJapaneseOn, "音読み"},
        {CharField::kJapaneseKun, "訓読み"}, {CharField::kKorean, "朝鮮語"},  {CharField::kDefinition, "定義"},
    };
    for (const Field& f : kReadings)
        if (bKnown && !info.Field(f.field).empty())
            strTip += Line(f.pszLabel, Escaped(info.Field(f.field)));
    const nadr::RadicalStrokes& rs = info.radicalStrokes;
    if (bKnown && rs.radical) {
        // Simplified radical 205 with 5 further strokes and 13 in all gives "205'", its character
        // if the table has one, then " + 5（総画数 13）".
        QString strRadical = QString::number(rs.radical) + (rs.simplifiedRadical ? QStringLiteral("'") : QString());
        if (const char32_t r = table.RadicalCharacter(rs.radical, rs.simplifiedRadical))
            strRadical += QLatin1Char(' ') + QString::fromUcs4(&r, 1);
        strRadical += QStringLiteral(" + %1").arg(rs.residualStrokes);
        if (rs.totalStrokes)
            strRadical += QStringLiteral("（総画数 %1）").arg(rs.totalStrokes);
        strTip += Line("部首", strRadical);
    }
    static const Field kVariants[] = {
        {CharField::kTraditionalVariant, "繁体字"},
        {CharField::kSimplifiedVariant, "簡体字"},
        {CharField::kSemanticVariant, "意味上の異体字"},
        {CharField::kZVariant, "字形の異体字"},
    };
    for (const Field& f : kVariants)
        if (bKnown && !info.Field(f.field).empty())
            strTip += Line(f.pszLabel, Escaped(info.Field(f.field)));
    // A count of 0 is shown; only an unknown count leaves the row out.
    if (count)
        strTip += Line("出現", QStringLiteral("%1 回").arg(QString::fromStdString(nadr::GroupedNumber(*count))));
    strTip += QStringLiteral("</table>");
    return strTip;
}

CCharInfoTips::CCharInfoTips(const QString& strDataFolder, QObject* pParent)
    : QObject(pParent), m_strDataFolder(strDataFolder.toStdString()), m_pData(std::make_shared<CReaderData>())
{
    connect(&m_watcher, &QFutureWatcher<Answer>::finished, this, &CCharInfoTips::OnAnswered);
}

CCharInfoTips::~CCharInfoTips()
{
    // The worker uses the index: it must end first.
    m_watcher.waitForFinished();
}

void CCharInfoTips::Ask(char32_t codePoint)
{
    if (codePoint == 0)
        return;
    // A cached answer goes out before Ask returns, even while the worker is busy.
    if (const auto it = m_cache.find(codePoint); it != m_cache.end()) {
        emit tipReady(codePoint, it->second);
        return;
    }
    if (m_watcher.isRunning()) {
        m_waiting = codePoint;
        return;
    }
    Start(codePoint);
}

void CCharInfoTips::Start(char32_t codePoint)
{
    // Emptied as the question starts, or OnAnswered would ask it again after this answer.
    m_waiting = 0;
    m_watcher.setFuture(QtConcurrent::run([pData = m_pData, strFolder = m_strDataFolder, codePoint] {
        const nadr::CharTable& table = nadr::SharedCharTable();
        nadr::CharInfo info;
        const bool bKnown = table.Find(codePoint, info);
        // The heading reads this field, which a failed Find may not have filled.
        info.codePoint = codePoint;
        // Once open, the data serves later questions too; after a failure the next question tries
        // again.
        if (!pData->IsOpen())
            pData->Open(strFolder, nadr::format::kWholeText);
        std::optional<std::uint64_t> count;
        if (pData->IsOpen())
            count = nadr::CountCharacter(pData->Indexes(), codePoint);
        return Answer{codePoint, CharInfoTipText(table, info, bKnown, count)};
    }));
}

void CCharInfoTips::OnAnswered()
{
    const Answer answer = m_watcher.result();
    // Stored before the signal, so a slot asking for the same character again gets it from the
    // cache.
    m_cache[answer.codePoint] = answer.strTip;
    emit tipReady(answer.codePoint, answer.strTip);
    if (m_waiting != 0)
        Ask(m_waiting);
}
