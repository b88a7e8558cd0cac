#pragma once
// The searches the keyword field remembers: the last kMaxEntries, newest
// first, each with the options it ran with, kept in the profile as one
// string per entry. No Qt.

#include "query/query.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CSearchHistory {
public:
    static constexpr std::size_t kMaxEntries = 50;

    struct Entry {
        std::u16string strKeywords; // as searched (U+3000 made U+0020)
        int nRangeItem = 1; // slot of the range record
        int nScope = 0; // 0 whole text, 1 main text, 2 annotations
        bool bVariants = true;
        int nMatchMode = 0; // 0 and, 1 or
        nadr::MatchUnit unit = nadr::MatchUnit::kPage; // where "and" meets
        bool operator==(const Entry&) const = default;
    };

    // Puts the entry first; an equal entry further down goes, and the
    // oldest beyond kMaxEntries drop off. Empty keywords are not kept.
    void Add(const Entry& entry);
    const std::vector<Entry>& Entries() const { return m_vecEntries; }

    // The profile form of an entry: "range<TAB>scope<TAB>variants<TAB>mode<TAB>keywords"
    // in UTF-8, e.g. "1\t0\t1\t0\t不亦"; the range of the whole work is
    // -1. An "and" that meets in a volume or a book writes the mode as
    // "0,1" or "0,2", so that entries written before the unit existed read
    // as they were.
    static std::string Encode(const Entry& entry);
    // Nothing for text that is not such a line (a damaged or foreign
    // profile value is skipped, not guessed at).
    static std::optional<Entry> Decode(const std::string& strText);

    // Replaces the list with the decodable values, in order, at most kMaxEntries.
    void Load(const std::vector<std::string>& vecValues);
    std::vector<std::string> Save() const;

private:
    std::vector<Entry> m_vecEntries;
};
