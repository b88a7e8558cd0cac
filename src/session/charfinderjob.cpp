/*
 * Lists the characters of one radical, with counts from the data set when it can be opened. A
 * failed character table ends the run; a failed data set only leaves the rows uncounted.
 */
#include "session/charfinderjob.h"

#include "unihan/unihan.h"

#include <optional>

CCharFinderJob::Result CCharFinderJob::Run(const std::atomic<bool>* pCancel) const
{
    Result result;
    result.nRadical = nRadical;
    result.nStrokes = nStrokes;
    const nadr::CharTable& table = nadr::SharedCharTable(&result.tableStatus);
    if (!result.tableStatus.ok())
        return result;
    result.radicalChar = table.RadicalCharacter(nRadical);
    if (pData && !pData->IsOpen() && !pData->Open(strDataFolder, nadr::IndexTypeOf(static_cast<nadr::Scope>(nScope))))
        result.indexStatus = pData->LastError();
    const std::optional<nadr::IndexSet> counted =
        pData && pData->IsOpen() ? std::optional(pData->Indexes()) : std::nullopt;
    result.rows = nadr::ListRadicalCharacters(table, nRadical, nStrokes, counted ? &*counted : nullptr, pCancel);
    // A cancel may have cut the listing short, so its rows are dropped rather than returned as
    // complete.
    result.bCancelled = pCancel && pCancel->load();
    if (result.bCancelled)
        result.rows.clear();
    return result;
}
