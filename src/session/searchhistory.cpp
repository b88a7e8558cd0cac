/*
 * Keeps past searches newest first and turns them into profile strings and back. Save encodes the
 * entries in list order and Load decodes in that same order, so the newest stays first. Encode and
 * Decode must agree on the order of the fields and on the tab between them.
 */
#include "session/searchhistory.h"

#include "text/codeconverter.h"

#include <algorithm>
#include <charconv>

namespace {

// The whole field must be the number: from_chars stops at the first foreign character, so ptr has
// to reach the end. "1x", "+1", an empty field and a number too large for int give nothing.
std::optional<int> ParseField(std::string_view text, int nMin, int nMax)
{
    int n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || ptr != text.data() + text.size() || n < nMin || n > nMax)
        return std::nullopt;
    return n;
}

} // namespace

void CSearchHistory::Add(const Entry& entry)
{
    if (entry.strKeywords.empty())
        return;
    // Equality covers the options too, so the same keywords with another scope remain an entry of
    // their own.
    std::erase(m_vecEntries, entry);
    m_vecEntries.insert(m_vecEntries.begin(), entry);
    if (m_vecEntries.size() > kMaxEntries)
        m_vecEntries.resize(kMaxEntries);
}

std::string CSearchHistory::Encode(const Entry& entry)
{
    std::string strMode = std::to_string(entry.nMatchMode);
    if (entry.unit != nadr::MatchUnit::kPage)
        strMode += ',' + std::to_string(static_cast<int>(entry.unit));
    return std::to_string(entry.nRangeItem) + '\t' + std::to_string(entry.nScope) + '\t' +
           (entry.bVariants ? "1" : "0") + '\t' + strMode + '\t' + nadr::Utf16ToUtf8(entry.strKeywords);
}

std::optional<CSearchHistory::Entry> CSearchHistory::Decode(const std::string& strText)
{
    std::vector<std::string_view> vecFields;
    std::string_view rest = strText;
    // Only the first four tabs separate fields; the keywords are all that remains, even with a tab
    // among them.
    for (int i = 0; i < 4; ++i) {
        const std::size_t nTab = rest.find('\t');
        if (nTab == std::string_view::npos)
            return std::nullopt;
        vecFields.push_back(rest.substr(0, nTab));
        rest.remove_prefix(nTab + 1);
    }
    // The whole work is -1; a record's slot is 1 or more.
    const std::optional<int> nRange = ParseField(vecFields[0], -1, 0xFFFF);
    const std::optional<int> nScope = ParseField(vecFields[1], 0, 2);
    const std::optional<int> nVariants = ParseField(vecFields[2], 0, 1);
    std::string_view mode = vecFields[3];
    // Without a comma the unit stays 0; after a comma only 1 or 2 is taken, so "0,0" is refused.
    std::optional<int> nUnit = 0;
    if (const std::size_t nComma = mode.find(','); nComma != std::string_view::npos) {
        nUnit = ParseField(mode.substr(nComma + 1), 1, 2);
        mode = mode.substr(0, nComma);
    }
    const std::optional<int> nMode = ParseField(mode, 0, 1);
    // Range 0 lies within the limits given to ParseField, so it is refused here.
    if (!nRange || *nRange == 0 || !nScope || !nVariants || !nMode || !nUnit || rest.empty())
        return std::nullopt;
    Entry entry;
    entry.nRangeItem = *nRange;
    entry.nScope = *nScope;
    entry.bVariants = *nVariants == 1;
    entry.nMatchMode = *nMode;
    entry.unit = static_cast<nadr::MatchUnit>(*nUnit);
    entry.strKeywords = nadr::Utf8ToUtf16(rest);
    if (entry.strKeywords.empty())
        return std::nullopt;
    return entry;
}

void CSearchHistory::Load(const std::vector<std::string>& vecValues)
{
    m_vecEntries.clear();
    for (const std::string& strValue : vecValues) {
        // Values that fail to decode do not count towards the limit: 60 values with 10 bad ones
        // still fill 50 entries.
        if (m_vecEntries.size() == kMaxEntries)
            break;
        if (std::optional<Entry> entry = Decode(strValue))
            m_vecEntries.push_back(std::move(*entry));
    }
}

std::vector<std::string> CSearchHistory::Save() const
{
    std::vector<std::string> vecValues;
    for (const Entry& entry : m_vecEntries)
        vecValues.push_back(Encode(entry));
    return vecValues;
}
