// stats_stalls DATA QUERY...: builds the reader's main window over the data
// set in DATA as nadr does (without the splash), measures how long the
// window stays busy while the 統計 tab counts (see statsstalls.h) and quits.

#include "benchwindow.h"
#include "statsstalls.h"

int main(int argc, char* argv[])
{
    return RunOnMainWindow(argc, argv, "stats_stalls DATA QUERY...", &CStatsStalls::Run);
}
