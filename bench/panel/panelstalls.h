#pragma once
// Measures how long the window stays busy while the work of a search goes
// on away from the GUI thread, on the real panel of a main frame (the
// program panel_stalls, run by bench/panel_stalls.sh): the written forms
// counted after a search, a form unticked and ticked again, and the 用例
// tab filling with the lines of every hit and sorted again. Each query is
// searched over the whole work ("全書") with variant characters on. Prints
// one line per query to stdout.

#include <QStringList>

class CMainFrame;

class CPanelStalls {
public:
    static void Run(CMainFrame& frame, const QStringList& vecQueries);
};
