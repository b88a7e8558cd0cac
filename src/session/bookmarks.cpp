/*
 * Keeps a list of bookmarks and turns it into tab-separated text and back. Add and Rename pass
 * names through Clean, because a tab or line break inside a name would split its field or its line
 * when Parse reads the text. Parse fills the list directly and drops a bad line without giving up
 * the rest.
 */
#include "session/bookmarks.h"

#include <string_view>

std::u16string CBookmarks::Clean(std::u16string text)
{
    for (char16_t& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

void CBookmarks::Add(Bookmark bookmark)
{
    bookmark.strName = Clean(std::move(bookmark.strName));
    for (std::u16string& name : bookmark.path)
        name = Clean(std::move(name));
    m_vecItems.push_back(std::move(bookmark));
}

bool CBookmarks::Rename(std::size_t nIndex, std::u16string strName)
{
    if (nIndex >= m_vecItems.size())
        return false;
    m_vecItems[nIndex].strName = Clean(std::move(strName));
    return true;
}

bool CBookmarks::Remove(std::size_t nIndex)
{
    if (nIndex >= m_vecItems.size())
        return false;
    // Later bookmarks move down one place, so indexes a caller holds past this one no longer name
    // the same bookmark.
    m_vecItems.erase(m_vecItems.begin() + std::ptrdiff_t(nIndex));
    return true;
}

std::u16string CBookmarks::Serialize() const
{
    std::u16string text;
    for (const Bookmark& b : m_vecItems) {
        const std::string strPage = std::to_string(b.nPage);
        text += b.strName + u"\t" + std::u16string(strPage.begin(), strPage.end());
        for (const std::u16string& name : b.path)
            text += u"\t" + name;
        text += u"\n";
    }
    return text;
}

CBookmarks CBookmarks::Parse(std::u16string_view text)
{
    CBookmarks bookmarks;
    while (!text.empty()) {
        const std::size_t nEol = text.find(u'\n');
        std::u16string_view line = text.substr(0, nEol);
        // Without a final line break the rest of the text is the last line; removing it all ends
        // the loop.
        text.remove_prefix(nEol == std::u16string_view::npos ? text.size() : nEol + 1);
        std::vector<std::u16string> fields;
        while (true) {
            const std::size_t nTab = line.find(u'\t');
            fields.emplace_back(line.substr(0, nTab));
            if (nTab == std::u16string_view::npos)
                break;
            line.remove_prefix(nTab + 1);
        }
        // A name, a page and at least one path name are needed. Six digits at most keep nPage
        // within 999999, so the sum below cannot overflow.
        if (fields.size() < 3 || fields[1].empty() || fields[1].size() > 6)
            continue;
        int nPage = 0;
        bool bDigits = true;
        for (char16_t c : fields[1]) {
            if (c < u'0' || c > u'9') {
                bDigits = false;
                break;
            }
            nPage = nPage * 10 + (c - u'0');
        }
        if (!bDigits)
            continue;
        Bookmark b;
        b.strName = fields[0];
        b.nPage = nPage;
        b.path.assign(fields.begin() + 2, fields.end());
        bookmarks.m_vecItems.push_back(std::move(b));
    }
    return bookmarks;
}
