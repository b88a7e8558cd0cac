#include "session/searchjob.h"

bool CSearchJob::OpenIndex(nadr::CIndex& index, std::string& strError) const
{
    if (index.Open(strDataFolder, "Index", nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope))))
        return true;
    strError = index.LastError().message();
    return false;
}
