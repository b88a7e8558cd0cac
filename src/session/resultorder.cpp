#include "session/resultorder.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

using nadr::SearchNodeTag;

namespace {

// Rank of each row's group in corpus order. Documents are numbered in the
// order of the contents, so a group's rank is that of its first document.
std::vector<std::uint32_t> GroupRanks(const std::vector<SearchNodeTag>& rows, int nColumn)
{
    using Key = std::tuple<std::u16string, std::u16string, std::u16string>;
    auto keyOf = [nColumn](const SearchNodeTag& row) {
        // A book's name may recur in another category, a volume's in
        // another book: the group is the whole path down to the column.
        return Key{row.category, nColumn >= CResultOrder::kBook ? row.bookName : std::u16string(),
                   nColumn >= CResultOrder::kVolume ? row.volume : std::u16string()};
    };
    std::map<Key, std::uint32_t> firstDoc;
    for (const SearchNodeTag& row : rows) {
        auto [it, bNew] = firstDoc.emplace(keyOf(row), row.doc);
        if (!bNew)
            it->second = std::min(it->second, row.doc);
    }
    std::vector<std::uint32_t> ranks;
    ranks.reserve(rows.size());
    for (const SearchNodeTag& row : rows)
        ranks.push_back(firstDoc[keyOf(row)]);
    return ranks;
}

}  // namespace

void CResultOrder::Sort(std::vector<SearchNodeTag>& rows, int nColumn, bool bDescending)
{
    std::vector<std::uint32_t> keys;
    if (nColumn == kPage) {
        keys.reserve(rows.size());
        for (const SearchNodeTag& row : rows)
            keys.push_back(row.page);
    } else {
        keys = GroupRanks(rows, nColumn);
    }
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a] != keys[b])
            return bDescending ? keys[a] > keys[b] : keys[a] < keys[b];
        return rows[a].doc < rows[b].doc;
    });
    std::vector<SearchNodeTag> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

bool CResultOrder::Click(std::vector<SearchNodeTag>& rows, int nColumn)
{
    if (nColumn < kCategory || nColumn > kPage)
        return false;
    m_bDescending = nColumn == m_nColumn ? !m_bDescending : false;
    m_nColumn = nColumn;
    Sort(rows, m_nColumn, m_bDescending);
    return true;
}
