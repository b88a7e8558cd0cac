#include "panel/similarjob.h"

#include "data/contents.h"
#include "data/resultrows.h"

#include <unordered_map>

CSimilarJob::Result CSimilarJob::Run(const std::atomic<bool>* pCancel, std::atomic<int>* pProgress) const
{
    Result result;
    nadr::CIndex index;
    result.status = OpenIndex(index);
    if (!result.status.ok())
        return result;
    nadr::ContentsTable contents;
    result.status = nadr::LoadContentsFile(strDataFolder, contents);
    if (!result.status.ok())
        return result;
    const nadr::ContentsNodeTag* pRange = nRangeItem > 0 ? contents.NodeAt(nRangeItem) : nullptr;
    result.strRange = pRange ? pRange->name : u"全書";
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
    if (pRange && pRange->docID > 0 && pRange->docNo > 0) {
        options.firstDoc = std::uint32_t(pRange->docID - 1);
        options.endDoc = options.firstDoc + std::uint32_t(pRange->docNo);
    }
    nadr::SimilarResult found;
    result.status = nadr::FindSimilarPassages(index, vecPassage, options, found);
    if (!result.status.ok())
        return result;
    result.bCancelled = found.cancelled;

    // Labels as the result rows have them, one per document found.
    std::vector<std::uint32_t> vecDocs, vecHits;
    for (const nadr::SimilarPassage& p : found.passages) {
        vecDocs.push_back(p.doc);
        vecHits.push_back(1);
    }
    const nadr::ResultRowSet labels = pRange ? nadr::BuildResultRows(*pRange, vecDocs, vecHits)
                                             : nadr::BuildResultRowsWhole(*contents.m_pRootNode, vecDocs, vecHits);
    std::unordered_map<std::uint32_t, const nadr::SearchNodeTag*> labelOf;
    for (const nadr::SearchNodeTag& row : labels.rows)
        labelOf.emplace(row.doc, &row);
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
