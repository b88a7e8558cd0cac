#pragma once
// The reader's main window built over a data set as nadr builds it
// (without the splash), for a benchmark that drives its panel.

#include <QStringList>

#include <functional>

class CMainFrame;

// argv: PROGRAM DATA QUERY...; prints `usage` and returns 2 when a query is
// missing. Calls run(frame, queries) once the window is up, then closes
// it; returns the application's exit code.
int RunOnMainWindow(int argc, char* argv[], const char* usage,
                    const std::function<void(CMainFrame&, const QStringList&)>& run);
