#pragma once
// Measures how long the window stays busy for a search and for opening a
// result row, on the real panel of a main frame (the program panel_timing,
// run by bench/panel_timing.sh). Prints one line per query and mode to
// stdout.

#include <QStringList>

class CMainFrame;

class CPanelTiming {
public:
    // For each query, "and" and "or" when it has two keywords, "and"
    // otherwise: clicks "検索" and waits until the first list page is
    // painted; then opens the first row and waits for the page to be
    // loaded. Ranges: the panel's default (record 1) and every other
    // top-level record.
    static void Run(CMainFrame& frame, const QStringList& vecQueries);
};
