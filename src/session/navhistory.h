#pragma once
// Back and forward through the pages shown, across searches, browsing and
// hits, as a browser keeps them. An entry says which page was on screen and
// how: a browsed page, or a result page marked with the search it came
// from. No Qt.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CNavHistory {
public:
    static constexpr std::size_t kMaxEntries = 500;

    struct Entry {
        int nSlot = 0; // volume record
        int nPage = 0; // page number in it
        std::uint32_t nDoc = 0; // the document shown
        // A result page: the query it was marked with; empty for a browsed page.
        std::u16string strQuery;
        int nMatchMode = 0;
        bool bVariants = true;
        int nScope = 0;

        bool operator==(const Entry&) const = default;
    };

    // A page was shown by a command (not by Back or Forward): it becomes
    // the newest entry and the entries ahead go. The same page twice in a
    // row is one entry.
    void Visit(const Entry& entry);

    bool CanBack() const { return m_nCurrent > 0; }
    bool CanForward() const { return m_nCurrent + 1 < m_vecEntries.size(); }
    // Moves and returns the entry to show; nothing at the ends.
    std::optional<Entry> Back();
    std::optional<Entry> Forward();

    std::size_t Size() const { return m_vecEntries.size(); }
    const Entry* Current() const { return m_vecEntries.empty() ? nullptr : &m_vecEntries[m_nCurrent]; }

private:
    std::vector<Entry> m_vecEntries;
    std::size_t m_nCurrent = 0;
};
