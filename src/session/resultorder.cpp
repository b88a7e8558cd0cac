#include "session/resultorder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

using nadr::SearchNodeTag;

namespace {

// A row's labels down to the sorted column, viewed in place: the rows stay
// put while the groups are ranked.
struct GroupKey {
    std::u16string_view category, book, volume;
    bool operator==(const GroupKey&) const = default;
};

struct GroupKeyHash {
    std::size_t operator()(const GroupKey& key) const
    {
        const std::hash<std::u16string_view> h;
        std::size_t n = h(key.category);
        n = n * 31 + h(key.book);
        return n * 31 + h(key.volume);
    }
};

// Rank of each row's group in corpus order. Documents are numbered in the
// order of the contents, so a group's rank is that of its first document.
// A book's name may recur in another category, a volume's in another book:
// the group is the whole path down to the column.
std::vector<std::uint32_t> GroupRanks(const std::vector<SearchNodeTag>& rows, int nColumn)
{
    auto keyOf = [nColumn](const SearchNodeTag& row) {
        return GroupKey{row.category, nColumn >= CResultOrder::kBook ? std::u16string_view(row.bookName) : u"",
                        nColumn >= CResultOrder::kVolume ? std::u16string_view(row.volume) : u""};
    };
    std::unordered_map<GroupKey, std::uint32_t, GroupKeyHash> firstDoc;
    std::vector<std::uint32_t> ranks;
    ranks.reserve(rows.size());
    std::vector<std::uint32_t*> slots;
    slots.reserve(rows.size());
    for (const SearchNodeTag& row : rows) {
        auto [it, bNew] = firstDoc.try_emplace(keyOf(row), row.doc);
        if (!bNew)
            it->second = std::min(it->second, row.doc);
        slots.push_back(&it->second);
    }
    for (const std::uint32_t* pSlot : slots)
        ranks.push_back(*pSlot);
    return ranks;
}

} // namespace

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
    // Sorted as compact tuples, then the rows moved once into their order.
    struct Item {
        std::uint32_t nKey, nDoc;
        std::size_t nIndex;
    };
    std::vector<Item> items(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        items[i] = {bDescending ? ~keys[i] : keys[i], rows[i].doc, i};
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.nKey != b.nKey ? a.nKey < b.nKey : a.nDoc < b.nDoc; });
    std::vector<SearchNodeTag> sorted;
    sorted.reserve(rows.size());
    for (const Item& item : items)
        sorted.push_back(std::move(rows[item.nIndex]));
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
