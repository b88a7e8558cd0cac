#pragma once
// Measures how long the window stays busy while the 統計 tab counts, on
// the real panel of a main frame (the program stats_stalls, run by
// bench/panel_stalls.sh in place of panel_stalls): for each query,
// searched over the whole work with variant characters on, its
// collocates, clusters and plot; then the character and two-character
// frequency lists and keyness of the range.
// Prints one line per count to stdout.

#include <QStringList>

class CMainFrame;

class CStatsStalls {
public:
    static void Run(CMainFrame& frame, const QStringList& vecQueries);
};
