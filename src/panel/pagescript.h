#pragma once
// A script the page view runs in every page it loads, in its own world so
// that a page's scripts cannot reach it.

#include <QString>

class QWebEnginePage;

// Installs `strSource` under `strName` for every page `page` loads from now
// on, in place of an earlier script of that name.
void InstallPageScript(QWebEnginePage& page, const QString& strName, const QString& strSource);
