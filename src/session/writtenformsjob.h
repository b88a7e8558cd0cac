#pragma once
// The written forms of the session's last search as a job that runs away
// from the caller's thread (reading every page found takes a while: 不 is
// on 164 644 pages): it carries copies of what it reads and opens its own
// index (a library's members), like the concordance job. No Qt.

#include "data/formfilter.h"
#include "data/writtenforms.h"
#include "query/query.h"
#include "session/searchjob.h"

#include <cstdint>
#include <string>
#include <vector>

class CWrittenFormsJob : public CSearchJob {
public:
    // Every document of the search, ascending (the forms table covers the
    // whole work, so that the counts in the contents tree can follow a
    // form left out), and the documents of its rows (the range), whose
    // forms the list shows.
    std::vector<std::uint32_t> vecDocs;
    std::vector<std::uint32_t> vecRangeDocs;
    // Which search of the session the job counts for.
    std::uint64_t nSearch = 0;

    struct Result {
        std::uint64_t nSearch = 0;
        nadr::FormFilter table;
        std::vector<nadr::FormTally> forms; // of the range
        // ok() on success; else why the index could not be opened.
        nadr::Status status;
    };
    Result Run() const;
};
