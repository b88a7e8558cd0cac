#include "session/concordancejob.h"

#include "data/index.h"
#include "session/searchquery.h"

#include <algorithm>
#include <unordered_map>

CConcordanceJob::Result CConcordanceJob::Run() const
{
    Result result;
    if (vecDocs.empty() || query.keywords.empty())
        return result;
    nadr::CIndex index;
    result.status = OpenIndex(index);
    if (!result.status.ok())
        return result;
    nadr::ContentsTable contents;
    if (!nadr::ReadContentsFile(strDataFolder, contents, &result.status))
        return result;
    const std::vector<nadr::SearchNodeTag> vecRows =
        nRangeItem == 0 ? nadr::BuildResultRowsWhole(*contents.m_pRootNode, vecDocs, vecHits).rows
                        : CSearchQuery::Rows(contents, nRangeItem, nadr::SearchResult{vecDocs, vecHits}).rows;
    std::vector<std::uint32_t> vecRangeDocs;
    vecRangeDocs.reserve(vecRows.size());
    std::unordered_map<std::uint32_t, std::size_t> mapRowOfDoc;
    for (std::size_t i = 0; i < vecRows.size(); ++i) {
        vecRangeDocs.push_back(vecRows[i].doc);
        mapRowOfDoc.emplace(vecRows[i].doc, i);
    }
    std::sort(vecRangeDocs.begin(), vecRangeDocs.end());
    vecRangeDocs.erase(std::unique(vecRangeDocs.begin(), vecRangeDocs.end()), vecRangeDocs.end());

    std::vector<nadr::ConcordanceLine> vecLines =
        nadr::BuildConcordance(index, query, bVariants, vecRangeDocs, options);
    result.rows.reserve(vecLines.size());
    for (nadr::ConcordanceLine& line : vecLines) {
        ConcordanceRow row;
        const nadr::SearchNodeTag& place = vecRows[mapRowOfDoc.at(line.doc)];
        row.category = place.category;
        row.bookName = place.bookName;
        row.volume = place.volume;
        row.page = place.page;
        row.line = std::move(line);
        result.rows.push_back(std::move(row));
    }
    return result;
}
