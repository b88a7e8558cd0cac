/*
 * Carries one similar-passage search from opening the data to labelled rows, using only what the
 * job itself holds. The range is turned into document bounds, FindSimilarPassages does the
 * matching, and the documents it found are then labelled in one batch and joined to the passages
 * by document number. A failure on the way returns early with its status and no rows.
 */
#include "panel/similarjob.h"

#include "data/contents.h"
#include "data/resultrows.h"
#include "session/readerdata.h"
#include "session/searchquery.h"

#include <algorithm>
#include <unordered_map>

CSimilarJob::Result CSimilarJob::Run(const std::atomic<bool>* pCancel, std::atomic<int>* pProgress) const
{
    Result result;
    CReaderData data;
    if (!data.Open(strDataFolder, nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope)))) {
        result.status = data.LastError();
        return result;
    }
    // A library's contents are one table in the library's numbering.
    nadr::ContentsTable contents;
    if (!data.ReadContents(strDataFolder, contents, &result.status))
        return result;
    // A slot that yields no node is treated like the whole work, here, in the name and in the
    // labels below.
    const nadr::ContentsNodeTag* pRange = nRangeItem > 0 ? contents.NodeAt(nRangeItem) : nullptr;
    result.strRange = pRange ? pRange->name : u"全書";
    // The options keep only a pointer to this, so it must live until the search returns.
    const nadr::VolumeRuns volumes = nadr::VolumeRuns::FromContents(*contents.m_pRootNode);

    nadr::SimilarOptions options;
    options.variants = bVariants;
    options.scope = static_cast<nadr::Scope>(nScope);
    options.minScore = dMinScore;
    options.top = nTop;
    options.volumes = &volumes;
    options.cancel = pCancel;
    if (pProgress)
        options.progress = [pProgress](double dDone) { pProgress->store(int(dDone * 1000)); };
    // docID counts from 1 and the bounds from 0, with the end excluded: docID 101 and docNo 20
    // give 100 to 120. A node without documents leaves the bounds at their defaults.
    if (pRange && pRange->docID > 0 && pRange->docNo > 0) {
        options.firstDoc = std::uint32_t(pRange->docID - 1);
        options.endDoc = options.firstDoc + std::uint32_t(pRange->docNo);
    }
    nadr::SimilarResult found;
    result.status = nadr::FindSimilarPassages(data.Indexes(), vecPassage, options, found);
    if (!result.status.ok())
        return result;
    result.bCancelled = found.cancelled;

    // Labels as the result rows have them, one per document found (in a
    // library each member labels its own, its name before the category).
    nadr::SearchResult places;
    for (const nadr::SimilarPassage& p : found.passages)
        places.docs.push_back(p.doc);
    // unique drops only neighbours, hence the sort: 7, 3, 7 becomes 3, 7.
    std::sort(places.docs.begin(), places.docs.end());
    places.docs.erase(std::unique(places.docs.begin(), places.docs.end()), places.docs.end());
    places.hits.assign(places.docs.size(), 1);
    const nadr::ResultRowSet labels = data.Rows(contents, pRange ? nRangeItem : CSearchQuery::kWholeWork, places);
    std::unordered_map<std::uint32_t, const nadr::SearchNodeTag*> labelOf;
    for (const nadr::SearchNodeTag& row : labels.rows)
        labelOf.emplace(row.doc, &row);
    // The order of the passages is kept. A document without a label still gets its row, with empty
    // names and page 0.
    for (nadr::SimilarPassage& p : found.passages) {
        SimilarRow row;
        if (auto it = labelOf.find(p.doc); it != labelOf.end()) {
            row.category = it->second->category;
            row.bookName = it->second->bookName;
            row.volume = it->second->volume;
            row.page = it->second->page;
            // A place runs on only inside its volume, whose pages are consecutive.
            row.endPage = row.page == 0 ? 0 : row.page + (p.endDoc - p.doc);
        }
        row.passage = std::move(p);
        result.rows.push_back(std::move(row));
    }
    return result;
}
