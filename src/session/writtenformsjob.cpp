/*
 * Counts the written forms in all the search's documents, then lists those of the range.
 */
#include "session/writtenformsjob.h"

#include "session/readerdata.h"

CWrittenFormsJob::Result CWrittenFormsJob::Run() const
{
    Result result;
    // Set before the early returns, so that an empty or failed result still names its search.
    result.nSearch = nSearch;
    if (vecDocs.empty() || !query.ok())
        return result;
    CReaderData data;
    if (!data.Open(strDataFolder, nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope)))) {
        result.status = data.LastError();
        return result;
    }
    result.table = nadr::FormFilter::Count(data.Indexes(), query, bVariants, vecDocs);
    result.forms = result.table.Forms(vecRangeDocs);
    return result;
}
