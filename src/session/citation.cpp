#include "session/citation.h"

#include <algorithm>
#include <cstdint>

using nadr::ContentsRecord;

namespace {

bool IsVolume(std::span<const ContentsRecord> records, std::size_t s)
{
    return records[s].level >= 2 && (s + 1 >= records.size() || records[s + 1].level <= records[s].level);
}

bool IsSeparator(char16_t c)
{
    return c == u' ' || c == u'\u3000' || c == u'\t' || c == u'《' || c == u'》' || c == u'〈' || c == u'〉' ||
           c == u'，' || c == u',' || c == u'、' || c == u'・' || c == u'/' || c == u'\\' || c == u'.' || c == u'：' ||
           c == u':' || c == u'　';
}

int DigitOf(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return c - u'\uFF10';
    return -1;
}

// Splits the typed text into name tokens and the page number: the last run
// of digits. Words that only say "page" are dropped.
struct Typed {
    std::vector<std::u16string> names;
    std::optional<int> nPage;
};

Typed Split(std::u16string_view text)
{
    Typed typed;
    // The page: the last run of digits.
    std::size_t nEnd = text.size();
    while (nEnd > 0 && DigitOf(text[nEnd - 1]) < 0)
        --nEnd;
    std::size_t nBegin = nEnd;
    while (nBegin > 0 && DigitOf(text[nBegin - 1]) >= 0)
        --nBegin;
    if (nEnd > nBegin && nEnd - nBegin <= 6) {
        int n = 0;
        for (std::size_t i = nBegin; i < nEnd; ++i)
            n = n * 10 + DigitOf(text[i]);
        typed.nPage = n;
    }
    std::u16string_view head = nEnd > nBegin ? text.substr(0, nBegin) : text;
    std::u16string word;
    auto flush = [&] {
        static const std::u16string_view kPageWords[] = {u"第", u"頁", u"页", u"page", u"p", u"pp", u"Page"};
        if (!word.empty() && std::find(std::begin(kPageWords), std::end(kPageWords), word) == std::end(kPageWords))
            typed.names.push_back(word);
        word.clear();
    };
    for (char16_t c : head) {
        if (IsSeparator(c))
            flush();
        else
            word += c;
    }
    flush();
    // "第" glued to the volume name ("國風一第") or "頁" after the number.
    for (std::u16string& name : typed.names)
        if (name.size() > 1 && name.back() == u'第')
            name.pop_back();
    return typed;
}

// The name without its blanks and marks ("卷一 離騷" → "卷一離騷").
std::u16string Key(std::u16string_view name)
{
    std::u16string key;
    for (char16_t c : name)
        if (!IsSeparator(c))
            key += c;
    return key;
}

// How many names from the end of `path` the typed key spells, 0 for none.
// The volume may be named in full or by its first word: a volume is often
// "卷一 離騷", its number and its title, and readers type the number.
int PathDepthNamed(const std::vector<std::u16string>& path, const std::u16string& strTyped)
{
    if (path.empty())
        return 0;
    const std::u16string_view volume = path.back();
    std::vector<std::u16string> vecVolumeKeys = {Key(volume)};
    const std::size_t nBlank = volume.find_first_of(u" \u3000");
    if (nBlank != std::u16string_view::npos && nBlank > 0)
        vecVolumeKeys.push_back(Key(volume.substr(0, nBlank)));
    for (const std::u16string& strVolume : vecVolumeKeys) {
        std::u16string strKey = strVolume;
        for (std::size_t nDepth = 1; nDepth <= path.size(); ++nDepth) {
            if (strKey == strTyped)
                return static_cast<int>(nDepth);
            if (strKey.size() >= strTyped.size() || nDepth == path.size())
                break;
            strKey = Key(path[path.size() - 1 - nDepth]) + strKey;
        }
        // The form with the category: the top record, then book and volume,
        // with what lies between them left out (a catalog's class, or a
        // library member's own section).
        if (path.size() >= 3 && Key(path.front()) + Key(path[path.size() - 2]) + strVolume == strTyped)
            return static_cast<int>(path.size());
    }
    return 0;
}

} // namespace

std::vector<std::u16string> CCitation::PathOf(std::span<const ContentsRecord> records, int nSlot)
{
    std::vector<std::u16string> path;
    if (nSlot <= 0 || static_cast<std::size_t>(nSlot) >= records.size())
        return path;
    int nLevel = records[static_cast<std::size_t>(nSlot)].level;
    path.push_back(records[static_cast<std::size_t>(nSlot)].name);
    for (int s = nSlot - 1; s >= 1 && nLevel > 1; --s) {
        if (records[static_cast<std::size_t>(s)].level < nLevel) {
            nLevel = records[static_cast<std::size_t>(s)].level;
            path.push_back(records[static_cast<std::size_t>(s)].name);
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::u16string CCitation::Format(std::span<const ContentsRecord> records, int nSlot, int nPage, Form form)
{
    const std::vector<std::u16string> path = PathOf(records, nSlot);
    if (path.empty())
        return {};
    std::u16string text;
    if (path.size() >= 3 && form == Form::kWithCategory)
        text += path.front();
    if (path.size() >= 2)
        text += u"《" + path[path.size() - 2] + u"》";
    text += path.back();
    const std::string strPage = std::to_string(nPage);
    text += u"，第" + std::u16string(strPage.begin(), strPage.end()) + u"頁";
    return text;
}

std::u16string CCitation::WithCitation(std::u16string_view selection, std::u16string_view citation)
{
    std::u16string text(selection);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u' '))
        text.pop_back();
    if (text.empty())
        return std::u16string(citation);
    return text + u"\n" + std::u16string(citation);
}

std::optional<CCitation::Place> CCitation::FindPath(std::span<const ContentsRecord> records,
                                                    const std::vector<std::u16string>& path, int nPage)
{
    if (path.empty())
        return std::nullopt;
    for (std::size_t s = 1; s < records.size(); ++s) {
        if (!IsVolume(records, s) || records[s].name != path.back())
            continue;
        const std::vector<std::u16string> own = PathOf(records, static_cast<int>(s));
        if (own != path)
            continue;
        const std::int64_t nFirst = records[s].curFileName;
        if (nPage >= nFirst && nPage < nFirst + std::max(records[s].docNo, 1))
            return Place{static_cast<int>(s), nPage};
    }
    return std::nullopt;
}

std::optional<CCitation::Place> CCitation::Find(std::span<const ContentsRecord> records, std::u16string_view text)
{
    const Typed typed = Split(text);
    if (!typed.nPage || typed.names.empty())
        return std::nullopt;
    // Names are compared without their blanks and marks: "卷一 離騷" as the
    // reader copies it and as typed in two words are one name, and so is a
    // book name holding a blank.
    std::u16string strTyped;
    for (const std::u16string& name : typed.names)
        strTyped += name;
    // A volume whose path ends with the names typed (book and volume, or
    // the category too); a volume named alone will do when it is the only
    // one of that name holding the page.
    std::optional<Place> found;
    int nMatches = 0;
    bool bNamedAlone = true;
    for (std::size_t s = 1; s < records.size(); ++s) {
        if (!IsVolume(records, s))
            continue;
        const std::int64_t nFirst = records[s].curFileName;
        if (*typed.nPage < nFirst || *typed.nPage >= nFirst + std::max(records[s].docNo, 1))
            continue;
        const int nDepth = PathDepthNamed(PathOf(records, static_cast<int>(s)), strTyped);
        if (nDepth == 0)
            continue;
        if (!found)
            found = Place{static_cast<int>(s), *typed.nPage};
        bNamedAlone = bNamedAlone && nDepth == 1;
        ++nMatches;
    }
    // One volume name alone may stand in many books: that names no page.
    if (bNamedAlone && nMatches > 1)
        return std::nullopt;
    return found;
}
