#include "session/charfinderjob.h"

#include "unihan/unihan.h"

CCharFinderJob::Result CCharFinderJob::Run(const std::atomic<bool>* pCancel) const
{
    Result result;
    result.nRadical = nRadical;
    result.nStrokes = nStrokes;
    const nadr::CharTable& table = nadr::SharedCharTable(&result.tableStatus);
    if (!result.tableStatus.ok())
        return result;
    result.radicalChar = table.RadicalCharacter(nRadical);
    if (pIndex && !pIndex->IsOpen())
        result.indexStatus = OpenIndex(*pIndex);
    const nadr::CIndex* pCounted = pIndex && pIndex->IsOpen() ? pIndex.get() : nullptr;
    result.rows = nadr::ListRadicalCharacters(table, nRadical, nStrokes, pCounted, pCancel);
    result.bCancelled = pCancel && pCancel->load();
    if (result.bCancelled)
        result.rows.clear();
    return result;
}
