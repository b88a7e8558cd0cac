#pragma once
// One statistic of the 統計 tab as a job that runs away from the GUI
// thread: it carries a copy of the session's last search (the data folder,
// scope, query, variants, documents, range and the written forms left
// out), opens its own index (a library's members) and reads its own
// contents, so the session may search again or close while it runs. No Qt.

#include "session/concordancejob.h"
#include "stats/collocates.h"
#include "stats/clusters.h"
#include "stats/dispersion.h"
#include "stats/statsrange.h"

#include <cstdint>
#include <string>
#include <vector>

class CStatsJob {
public:
    enum class Kind { Collocates, Clusters, Frequency, Keyness, Plot };

    // The session's last search with its rows and range (MakeConcordanceJob).
    CConcordanceJob search;
    Kind kind = Kind::Collocates;
    nadr::CollocateOptions collocates;
    nadr::ClusterOptions clusters;
    std::uint32_t nLength = 1; // frequency and keyness: characters per string
    int nAgainstItem = 0; // keyness: the reference's contents slot, 0 the whole work
    std::size_t nMaxRows = 20000; // the table keeps the first rows only

    struct Result {
        std::vector<std::string> columns;
        std::vector<bool> numeric;
        // Cells as text; numbers also as values for sorting.
        std::vector<std::vector<std::string>> cells;
        std::vector<std::vector<double>> values;
        std::size_t nAllRows = 0; // before nMaxRows cut them
        nadr::Dispersion plot; // Kind::Plot only
        std::string strSummary;
        // ok() on success; else what went wrong (no search to count, an
        // index or contents file that cannot be read).
        nadr::Status status;
        // Stopped by the reader: the counts are partial and not shown.
        bool bCancelled = false;
    };
    Result Run(const nadr::StatsControl& control) const;

private:
    Result Count(const nadr::IndexSet& indexes, const nadr::ContentsNodeTag& node, nadr::DocRange range,
                 nadr::DocRange against, const nadr::StatsControl& control) const;
};
