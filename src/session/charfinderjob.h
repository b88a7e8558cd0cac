#pragma once
// The character finder's listing, run away from the panel's thread: the
// Unihan table is read at the first call (about a second) and the
// characters of a radical are counted in the whole text of the data set
// (every member of a library).
// The index is opened by the first run and kept by the caller for the
// next ones, so that a second radical costs only its counting. No Qt.

#include "session/readerdata.h"
#include "session/searchjob.h"
#include "unihan/radicallist.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CCharFinderJob : public CSearchJob {
public:
    int nRadical = 1; // Kangxi radical 1..214
    int nStrokes = -1; // residual strokes; < 0: any
    // The data set or library counted in, opened by Run when it is not
    // open yet. Runs sharing it must not overlap (the finder runs one at a
    // time).
    std::shared_ptr<CReaderData> pData;

    struct Result {
        int nRadical = 0;
        int nStrokes = -1;
        char32_t radicalChar = 0;
        // Found in the data set first (radicallist.h); without counts when
        // the data set could not be opened.
        std::vector<nadr::RadicalCharCount> rows;
        // ok(), or why the Unihan table could not be read (rows empty).
        nadr::Status tableStatus;
        // ok(), or why the data set could not be opened (rows uncounted).
        nadr::Status indexStatus;
        bool bCancelled = false;
    };
    Result Run(const std::atomic<bool>* pCancel = nullptr) const;
};
