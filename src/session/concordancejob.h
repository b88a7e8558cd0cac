#pragma once
// The concordance of the session's last search as a job that runs away
// from the caller's thread: it carries its own copy of everything it reads
// (the data folder, the scope, the query, the rows of the range) and opens
// its own index, so the session may search again, change scope or close
// while it runs. No Qt.

#include "data/concordance.h"
#include "data/resultrows.h"
#include "query/query.h"
#include "session/searchjob.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One concordance line with the result row of its page (its place). The
// lines of one build share their rows: a quarter of a million lines would
// otherwise copy three names each.
struct ConcordanceRow {
    nadr::ConcordanceLine line;
    std::shared_ptr<const nadr::SearchNodeTag> place;
};

class CConcordanceJob : public CSearchJob {
public:
    // The search's documents and hits (parallel, before the range) and the
    // slot of its range record; 0 takes the whole work. The job reads the
    // contents file itself and labels the lines as the result rows are
    // labelled: copying the rows themselves (a hundred thousand and more
    // with three names each) would keep the caller's thread busy.
    std::vector<std::uint32_t> vecDocs;
    std::vector<std::uint32_t> vecHits;
    int nRangeItem = 0;
    // With the written forms the reader left out (their hits get no line).
    nadr::ConcordanceOptions options;

    struct Result {
        std::vector<ConcordanceRow> rows;
        // Where each row stands in every sort.
        nadr::ConcordanceOrders orders;
        // ok() on success; else why the index or the contents could not
        // be read.
        nadr::Status status;
    };
    // Builds the lines of every hit in the rows' documents, sorted as the
    // options ask, each labelled with its row's place.
    Result Run() const;
};
