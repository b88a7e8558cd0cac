#include "session/concordancejob.h"

#include "data/index.h"

#include <algorithm>
#include <unordered_map>

CConcordanceJob::Result CConcordanceJob::Run() const
{
    Result result;
    if (vecRows.empty() || query.keywords.empty())
        return result;
    nadr::CIndex index;
    if (!index.Open(strDataFolder, "Index", nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope)))) {
        result.strError = index.LastError().message();
        return result;
    }
    std::vector<std::uint32_t> vecDocs;
    vecDocs.reserve(vecRows.size());
    std::unordered_map<std::uint32_t, std::size_t> mapRowOfDoc;
    for (std::size_t i = 0; i < vecRows.size(); ++i) {
        vecDocs.push_back(vecRows[i].doc);
        mapRowOfDoc.emplace(vecRows[i].doc, i);
    }
    std::sort(vecDocs.begin(), vecDocs.end());
    vecDocs.erase(std::unique(vecDocs.begin(), vecDocs.end()), vecDocs.end());

    std::vector<nadr::ConcordanceLine> vecLines = nadr::BuildConcordance(index, query, bVariants, vecDocs, options);
    result.rows.reserve(vecLines.size());
    for (nadr::ConcordanceLine& line : vecLines) {
        ConcordanceRowTag row;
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
