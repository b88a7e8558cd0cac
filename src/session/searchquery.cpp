#include "session/searchquery.h"

#include "data/keywords.h"

#include <span>

std::u16string CSearchQuery::Normalize(std::u16string_view typed)
{
    return nadr::WithAsciiSpaces(typed);
}

CSearchQuery::Check CSearchQuery::Validate(int nRangeItem, int nRecordCount, std::u16string_view query)
{
    if (nRangeItem <= 0 || nRangeItem >= nRecordCount)
        return Check::NoRange;
    if (query.empty())
        return Check::Empty;
    if (nadr::CIndex::CountKeywords(query) == 0)
        return Check::Refused;
    return Check::Ok;
}

nadr::ResultRowsTag CSearchQuery::Run(nadr::CIndex& index, const nadr::ContentsTable& contents, int nRangeItem,
                                      std::u16string& query, int nMatchMode, bool bVariants)
{
    const std::span<char16_t> buffer(query.data(), query.size());
    if (nMatchMode == 0)
        index.SearchAll(buffer, bVariants);
    else
        index.SearchAny(buffer, bVariants);
    if (nRangeItem <= 0 || nRangeItem >= contents.m_nNodeCount() || !contents.m_pRootNode)
        return {};
    const nadr::ContentsNodeTag* pRange =
        nadr::FindNode(contents.m_pRootNode.get(), contents.m_NodeItem[static_cast<std::size_t>(nRangeItem)]);
    if (!pRange)
        return {};
    return nadr::BuildResultRows(*pRange, index.m_ResultDocs, index.m_ResultHits);
}

std::string CSearchQuery::Summary(std::size_t nRows, std::uint64_t nHits)
{
    return "全部で " + std::to_string(nRows) + " 頁で、" + std::to_string(nHits) + " 箇所でした。";
}
