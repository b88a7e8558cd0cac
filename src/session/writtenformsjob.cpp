#include "session/writtenformsjob.h"

#include "data/index.h"

CWrittenFormsJob::Result CWrittenFormsJob::Run() const
{
    Result result;
    result.nSearch = nSearch;
    if (vecDocs.empty() || !query.ok())
        return result;
    nadr::CIndex index;
    result.status = OpenIndex(index);
    if (!result.status.ok())
        return result;
    result.table = nadr::FormFilter::Count(index, query, bVariants, vecDocs);
    result.forms = result.table.Forms(vecRangeDocs);
    return result;
}
