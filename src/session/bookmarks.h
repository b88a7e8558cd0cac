#pragma once
// The reader's bookmarks: a name and the page it marks, by the names on the
// page's path and its page number (see CCitation), so that a bookmark
// survives a rebuild of the data set and tells when its page is gone. Kept
// as text, one bookmark a line. No Qt.

#include <cstddef>
#include <string>
#include <vector>

class CBookmarks {
public:
    struct Bookmark {
        std::u16string strName;
        std::vector<std::u16string> path; // category .. volume
        int nPage = 0;

        bool operator==(const Bookmark&) const = default;
    };

    const std::vector<Bookmark>& Items() const { return m_vecItems; }
    // Adds at the end; a name with line breaks or tabs has them made blanks.
    void Add(Bookmark bookmark);
    bool Rename(std::size_t nIndex, std::u16string strName);
    bool Remove(std::size_t nIndex);

    // One line a bookmark: name, page, then the path, tab-separated.
    std::u16string Serialize() const;
    // Reads what Serialize wrote; lines that do not parse are skipped.
    static CBookmarks Parse(std::u16string_view text);

private:
    static std::u16string Clean(std::u16string text);
    std::vector<Bookmark> m_vecItems;
};
