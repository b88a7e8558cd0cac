#pragma once
// What every review-screenshot program shares: "--out DIR" taken out of
// its arguments, the reader started on the rest without the splash, and
// the screen saved into DIR by name.

#include "shell/book.h"

#include <QString>

#include <memory>

// Starts the reader for program `pszProgram`; null, with a line on stderr,
// when "--out DIR" is missing or the reader cannot start. `strOut` is the
// folder, made if it was not there.
std::unique_ptr<CBookApp> StartShotApp(int argc, char* argv[], const char* pszProgram, QString& strOut);

// Waits `nWaitMs` for the window to settle, saves the screen as
// strOut/strName.png and prints the path.
QString SaveScreen(const QString& strOut, const QString& strName, int nWaitMs = 2500);
