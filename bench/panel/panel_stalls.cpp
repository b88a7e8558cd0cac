// panel_stalls DATA QUERY...: builds the reader's main window over the data
// set in DATA as nadr does (without the splash), measures how long the
// window stays busy for each query (see panelstalls.h) and quits.

#include "benchwindow.h"
#include "panelstalls.h"

int main(int argc, char* argv[])
{
    return RunOnMainWindow(argc, argv, "panel_stalls DATA QUERY...", &CPanelStalls::Run);
}
