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
           c == u'，' || c == u',' || c == u'、' || c == u'・' || c == u'/' || c == u'\\' || c == u'.' ||
           c == u'：' || c == u':' || c == u'　';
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

}  // namespace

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
    // A volume whose path ends with the names typed (book and volume, or
    // the category too); a volume named alone will do when it is the only
    // one of that name holding the page.
    std::optional<Place> found;
    int nMatches = 0;
    for (std::size_t s = 1; s < records.size(); ++s) {
        if (!IsVolume(records, s))
            continue;
        const std::vector<std::u16string> path = PathOf(records, static_cast<int>(s));
        if (path.size() < typed.names.size() ||
            !std::equal(typed.names.begin(), typed.names.end(), path.end() - std::ptrdiff_t(typed.names.size())))
            continue;
        const std::int64_t nFirst = records[s].curFileName;
        if (*typed.nPage < nFirst || *typed.nPage >= nFirst + std::max(records[s].docNo, 1))
            continue;
        if (!found)
            found = Place{static_cast<int>(s), *typed.nPage};
        ++nMatches;
    }
    // One volume name alone may stand in many books: that names no page.
    if (typed.names.size() == 1 && nMatches > 1)
        return std::nullopt;
    return found;
}
