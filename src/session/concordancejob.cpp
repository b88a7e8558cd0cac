#include "session/concordancejob.h"

#include "data/index.h"
#include "data/librarysearch.h"
#include "session/readerdata.h"
#include "session/searchquery.h"

#include <algorithm>
#include <memory>
#include <optional>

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
    const auto pRows = std::make_shared<const std::vector<nadr::SearchNodeTag>>(
        data.Rows(contents, nRangeItem == 0 ? CSearchQuery::kWholeWork : nRangeItem,
                  nadr::SearchResult{vecDocs, vecHits})
            .rows);
    const std::vector<nadr::SearchNodeTag>& vecRows = *pRows;
    // The first row of each document, looked up by the document itself: a
    // quarter of a million lookups in a hash table waited on memory more
    // than anything else here.
    constexpr std::uint32_t kNoRow = UINT32_MAX;
    std::uint32_t nLastDoc = 0;
    for (const nadr::SearchNodeTag& row : vecRows)
        nLastDoc = std::max(nLastDoc, row.doc);
    std::vector<std::uint32_t> vecRowOfDoc(std::size_t(nLastDoc) + 1, kNoRow);
    std::vector<std::uint32_t> vecRangeDocs;
    vecRangeDocs.reserve(vecRows.size());
    for (std::size_t i = 0; i < vecRows.size(); ++i) {
        const std::uint32_t nDoc = vecRows[i].doc;
        if (vecRowOfDoc[nDoc] == kNoRow) {
            vecRowOfDoc[nDoc] = std::uint32_t(i);
            vecRangeDocs.push_back(nDoc);
        }
    }
    std::sort(vecRangeDocs.begin(), vecRangeDocs.end());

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
             nadr::BuildLibraryConcordance(data.Library(), query, bVariants, refs, options, &result.orders)) {
            line.line.doc += data.Offset(line.member);
            vecLines.push_back(std::move(line.line));
        }
    }
    result.rows.reserve(vecLines.size());
    for (nadr::ConcordanceLine& line : vecLines) {
        // Each row holds the rows alive and points at its own.
        std::shared_ptr<const nadr::SearchNodeTag> place(pRows, &vecRows[vecRowOfDoc.at(line.doc)]);
        result.rows.push_back({std::move(line), std::move(place)});
    }
    return result;
}
