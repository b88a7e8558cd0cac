#pragma once
// What every review-screenshot program shares: "--out DIR" taken out of
// its arguments, the reader started on the rest without the splash, and
// the screen saved into DIR by name.

#include "shell/book.h"

#include <QPoint>
#include <QString>

#include <memory>

class CBookView;

// Starts the reader for program `pszProgram`; null, with a line on stderr,
// when "--out DIR" is missing or the reader cannot start. `strOut` is the
// folder, made if it was not there.
std::unique_ptr<CBookApp> StartShotApp(int argc, char* argv[], const char* pszProgram, QString& strOut);

// Waits `nWaitMs` for the window to settle, saves the screen as
// strOut/strName.png and prints the path.
QString SaveScreen(const QString& strOut, const QString& strName, int nWaitMs = 2500);

// Runs `strScript` in the page on show; it returns [x, y] in the page's
// coordinates, or null. The point in the view's coordinates, or (-1, -1)
// for null or no answer within ten seconds.
QPoint PagePoint(CBookView& view, const QString& strScript);
