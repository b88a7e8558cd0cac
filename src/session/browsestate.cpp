/*
 * Works out which volume and page are being read from a contents table that the caller passes in.
 * SelectVolume and FollowDocument set the slot and page together, and leave both alone on failure.
 * The page and volume queries go through Current first, so a slot that does not fit the table
 * gives false, 0 or nothing. Slot 0 stands for no volume throughout.
 */
#include "session/browsestate.h"

#include <algorithm>
#include <climits>

using nadr::ContentsRecord;

const ContentsRecord* CBrowseState::Current(std::span<const ContentsRecord> records) const
{
    if (m_nCurItem <= 0 || static_cast<std::size_t>(m_nCurItem) >= records.size())
        return nullptr;
    return &records[static_cast<std::size_t>(m_nCurItem)];
}

bool CBrowseState::SelectVolume(std::span<const ContentsRecord> records, int nSlot)
{
    if (nSlot <= 0 || static_cast<std::size_t>(nSlot) >= records.size())
        return false;
    m_nCurItem = nSlot;
    m_nCurPage = records[static_cast<std::size_t>(nSlot)].curFileName;
    return true;
}

bool CBrowseState::FollowDocument(std::span<const ContentsRecord> records, std::uint32_t nDoc)
{
    // The deepest covering record: volumes lie below their books, which
    // cover the same documents.
    std::size_t nFound = 0;
    for (std::size_t s = 1; s < records.size(); ++s) {
        const ContentsRecord& r = records[s];
        // docID counts from 1 and nDoc from 0: with docID 11 and docNo 5 the record covers
        // documents 10 to 14. The 64-bit type keeps the end of the range from overflowing.
        const std::int64_t nFirst = std::int64_t{r.docID} - 1;
        if (r.docNo <= 0 || nDoc < nFirst || nDoc >= nFirst + r.docNo)
            continue;
        // Only a deeper level replaces the find, so of two covering records on one level the first
        // stays.
        if (nFound == 0 || r.level > records[nFound].level)
            nFound = s;
    }
    // A deeper record right after the find means it has records below it, none of which covers
    // nDoc, so there is no volume to show.
    if (nFound == 0 || (nFound + 1 < records.size() && records[nFound + 1].level > records[nFound].level))
        return false;
    const ContentsRecord& r = records[nFound];
    m_nCurItem = static_cast<int>(nFound);
    // With docID 11 and curFileName 3, document 12 is the third of its volume: 12 - 10 + 3 gives
    // page 5.
    m_nCurPage = static_cast<int>(nDoc - (std::int64_t{r.docID} - 1) + r.curFileName);
    return true;
}

std::optional<int> CBrowseState::TypedPage(std::span<const ContentsRecord> records, std::u16string_view text) const
{
    const ContentsRecord* pRecord = Current(records);
    if (!pRecord)
        return std::nullopt;
    // The text may be the whole counter, so "1200/3" is read as page 3.
    const std::size_t nSlash = text.rfind(u'/');
    if (nSlash != std::u16string_view::npos)
        text.remove_prefix(nSlash + 1);
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\u3000'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\u3000'))
        text.remove_suffix(1);
    // Nine digits stay below the int limit, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int nPage = 0;
    for (char16_t c : text) {
        // Full-width digits count as typed by an input method.
        int nDigit = -1;
        if (c >= u'0' && c <= u'9')
            nDigit = c - u'0';
        else if (c >= u'\uFF10' && c <= u'\uFF19')
            nDigit = c - u'\uFF10';
        if (nDigit < 0)
            return std::nullopt;
        nPage = nPage * 10 + nDigit;
    }
    const SliderRange range = RangeOf(*pRecord);
    if (nPage < range.nMin || nPage > range.nMax)
        return std::nullopt;
    return nPage;
}

bool CBrowseState::CanPrevPage(std::span<const ContentsRecord> records) const
{
    const ContentsRecord* pRecord = Current(records);
    return pRecord && m_nCurPage - int(pRecord->curFileName) >= 1;
}

bool CBrowseState::CanNextPage(std::span<const ContentsRecord> records) const
{
    const ContentsRecord* pRecord = Current(records);
    // In 64 bits: docNo comes from the data set and may be anything.
    return pRecord && std::int64_t{m_nCurPage} - pRecord->curFileName + 1 < std::int64_t{pRecord->docNo};
}

namespace {

// A volume: a record of level 3 or deeper with no record below it. Under
// a catalog's section and class the volumes are at level 4 and the level-3
// records are books.
bool IsVolume(std::span<const ContentsRecord> records, std::size_t s)
{
    // A record's children follow it directly, so the next record alone tells whether anything lies
    // below.
    return records[s].level >= CBrowseState::kVolumeLevel &&
           (s + 1 >= records.size() || records[s + 1].level <= records[s].level);
}

} // namespace

int CBrowseState::FindPrevVolume(std::span<const ContentsRecord> records) const
{
    if (!Current(records))
        return 0;
    for (int s = m_nCurItem - 1; s >= 1; --s)
        if (IsVolume(records, static_cast<std::size_t>(s)))
            return s;
    return 0;
}

int CBrowseState::FindNextVolume(std::span<const ContentsRecord> records) const
{
    if (!Current(records))
        return 0;
    for (std::size_t s = static_cast<std::size_t>(m_nCurItem) + 1; s < records.size(); ++s)
        if (IsVolume(records, s))
            return static_cast<int>(s);
    return 0;
}

bool CBrowseState::CanPrevVolume(std::span<const ContentsRecord> records) const
{
    return FindPrevVolume(records) != 0;
}

bool CBrowseState::CanNextVolume(std::span<const ContentsRecord> records) const
{
    return FindNextVolume(records) != 0;
}

CBrowseState::SliderRange CBrowseState::RangeOf(const ContentsRecord& record)
{
    // curFileName 5 and docNo 3 end at 7; with docNo 0 the sum is 4, which the clamp lifts to 5.
    const std::int64_t nLast = std::int64_t{record.curFileName} + record.docNo - 1;
    // A volume without documents (docNo 0) still gets a one-page range; a
    // damaged docNo cannot push the end past the int range.
    const std::int64_t nMax = std::clamp<std::int64_t>(nLast, record.curFileName, INT_MAX);
    return {record.curFileName, static_cast<int>(nMax)};
}

std::string CBrowseState::PageCounterText(std::uint32_t nDocCount, int nPage)
{
    return std::to_string(nDocCount) + "/" + std::to_string(nPage);
}
