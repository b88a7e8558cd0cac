#pragma once
// What a job run away from the session's thread carries of the session's
// last search, and the index it opens of its own (so that the session may
// search again, change scope or close while the job runs). No Qt.

#include "data/error.h"
#include "data/index.h"
#include "query/query.h"

#include <string>

struct CSearchJob {
    std::string strDataFolder;
    int nScope = 0;
    nadr::Query query;
    bool bVariants = true;

    // Opens the index of the scope in the data folder; ok() when open,
    // else the index's own error (which file, what is wrong with it).
    nadr::Status OpenIndex(nadr::CIndex& index) const;
};
