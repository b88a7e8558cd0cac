/*
 * Opens an index for the job's scope, passing on its error.
 */
#include "session/searchjob.h"

nadr::Status CSearchJob::OpenIndex(nadr::CIndex& index) const
{
    if (index.Open(strDataFolder, "Index", nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope))))
        return {};
    return index.LastError();
}
