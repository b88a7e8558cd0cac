#include "session/concordancejob.h"

#include "data/index.h"
#include "data/librarysearch.h"
#include "session/readerdata.h"
#include "session/searchquery.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

CConcordanceJob::Result CConcordanceJob::Run() const
{
    Result result;
    if (vecDocs.empty() || query.keywords.empty())
        return result;
    CReaderData data;
    if (!data.Open(strDataFolder, nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope)))) {
        result.status = data.LastError();
        return result;
    }
    nadr::ContentsTable contents;
    if (!data.ReadContents(strDataFolder, contents, &result.status))
        return result;
    const std::vector<nadr::SearchNodeTag> vecRows =
        data.Rows(contents, nRangeItem == 0 ? CSearchQuery::kWholeWork : nRangeItem,
                  nadr::SearchResult{vecDocs, vecHits})
            .rows;
    std::vector<std::uint32_t> vecRangeDocs;
    vecRangeDocs.reserve(vecRows.size());
    std::unordered_map<std::uint32_t, std::size_t> mapRowOfDoc;
    for (std::size_t i = 0; i < vecRows.size(); ++i) {
        vecRangeDocs.push_back(vecRows[i].doc);
        mapRowOfDoc.emplace(vecRows[i].doc, i);
    }
    std::sort(vecRangeDocs.begin(), vecRangeDocs.end());
    vecRangeDocs.erase(std::unique(vecRangeDocs.begin(), vecRangeDocs.end()), vecRangeDocs.end());

    std::vector<nadr::ConcordanceLine> vecLines;
    if (!data.IsLibrary()) {
        vecLines = nadr::BuildConcordance(data.Index(), query, bVariants, vecRangeDocs, options, &result.orders);
    } else {
        // Each member's lines from its own index, sorted together; their
        // documents are then numbered on through the library as the rows'.
        nadr::LibraryRowRefs refs;
        for (std::uint32_t nDoc : vecRangeDocs)
            if (const std::optional<CReaderData::Place> place = data.PlaceOf(nDoc)) {
                nadr::ResultRowRef row;
                row.doc = place->nDoc;
                refs.rows.push_back({place->nMember, row});
            }
        for (nadr::LibraryConcordanceLine& line :
             nadr::BuildLibraryConcordance(data.Library(), query, bVariants, refs, options)) {
            line.line.doc += data.Offset(line.member);
            vecLines.push_back(std::move(line.line));
        }
    }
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
