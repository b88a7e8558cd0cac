#pragma once
// A similar-passage search run away from the panel's thread: it carries the
// data folder, scope, variants and range it searches with and opens its own
// index and contents, so the session may search again or change scope
// while it runs. No Qt.

#include "session/searchjob.h"
#include "stats/similarpassages.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// One place found, with the labels of its page as a result row has them.
struct SimilarRow {
    nadr::SimilarPassage passage;
    std::u16string category;
    std::u16string bookName;
    std::u16string volume;
    std::uint32_t page = 0; // of passage.doc; 0 when no volume covers it
    std::uint32_t endPage = 0; // of passage.endDoc
};

class CSimilarJob : public CSearchJob {
public:
    std::vector<std::uint32_t> vecPassage; // counted characters (stats/passagetext.h)
    int nRangeItem = 0; // contents slot of the range; 0 or less the whole work
    double dMinScore = 50;
    std::size_t nTop = 50;

    struct Result {
        std::vector<SimilarRow> rows; // best first
        nadr::Status status; // ok() on success
        bool bCancelled = false;
        std::u16string strRange; // the range's name, 全書 for the whole work
    };
    // Sets *pProgress to the share done in thousandths as it goes; stops
    // early once *pCancel is set.
    Result Run(const std::atomic<bool>* pCancel, std::atomic<int>* pProgress) const;
};
