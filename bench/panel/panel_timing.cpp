// panel_timing DATA QUERY...: builds the reader's main window over the data
// set in DATA as nadr does (without the splash), times each query on its
// panel (see paneltiming.h) and quits.

#include "benchwindow.h"
#include "paneltiming.h"

int main(int argc, char* argv[])
{
    return RunOnMainWindow(argc, argv, "panel_timing DATA QUERY...", &CPanelTiming::Run);
}
