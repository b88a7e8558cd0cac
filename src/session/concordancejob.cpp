#include "session/concordancejob.h"

#include "data/index.h"
#include "session/searchquery.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

void CConcordanceJob::DropExcludedLines(const nadr::CIndex& index, const std::vector<std::uint32_t>& vecLineDocs,
                                        std::vector<nadr::ConcordanceLine>& vecLines) const
{
    // A hit is known by its document, its keyword and where it starts.
    using HitKey = std::tuple<std::uint32_t, std::size_t, std::uint32_t>;
    std::vector<HitKey> vecKept;
    const std::vector<nadr::DocumentHits> vecKeptHits =
        nadr::FilterHitsInDocuments(index, query, bVariants, vecLineDocs, excludedForms);
    for (std::size_t i = 0; i < vecLineDocs.size(); ++i)
        for (const nadr::KeywordHits& kh : vecKeptHits[i].keywords)
            for (std::size_t h = 0; h < kh.Count(); ++h)
                vecKept.emplace_back(vecLineDocs[i], kh.keyword, kh.At(h, 0));
    std::sort(vecKept.begin(), vecKept.end());
    std::erase_if(vecLines, [&](const nadr::ConcordanceLine& line) {
        return !std::binary_search(vecKept.begin(), vecKept.end(), HitKey{line.doc, line.keyword, line.position});
    });
}

CConcordanceJob::Result CConcordanceJob::Run() const
{
    Result result;
    if (vecDocs.empty() || query.keywords.empty())
        return result;
    nadr::CIndex index;
    if (!index.Open(strDataFolder, "Index", nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope)))) {
        result.strError = index.LastError().message();
        return result;
    }
    nadr::ContentsTable contents;
    nadr::Status status;
    if (!nadr::ReadContentsFile(strDataFolder, contents, &status)) {
        result.strError = status.message();
        return result;
    }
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
    if (!excludedForms.empty())
        DropExcludedLines(index, vecRangeDocs, vecLines);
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
