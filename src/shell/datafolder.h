#pragma once
// Where the reader finds its data set and its own files, built or installed.
//
// A build runs from its build folder, with the data set and the help page
// beside the executable. An installed reader lives in /usr/bin, its help
// page and animation in /usr/share/nadr, and the user's data set in
// ~/.local/share/nadr/data.

#include <QString>

// True when strFolder holds a data set (its record file) or a library of
// data sets (its library file).
bool IsDataSetFolder(const QString& strFolder);

// The user's data folder: "nadr/data" under the desktop's data location
// ($XDG_DATA_HOME, by default ~/.local/share).
QString UserDataFolder();

// The data folder used when none is given: strExeFolder when a data set
// stands there, else strUserFolder.
QString ChooseDataFolder(const QString& strExeFolder, const QString& strUserFolder);

// ChooseDataFolder for the running program.
QString DefaultDataFolder();

// A file the program ships (help.html, main.gif): beside the executable when
// it is there, else in ../share/nadr relative to it. When neither has it, the
// path beside the executable, so callers that tolerate a missing file keep
// their behaviour.
QString SharedFile(const QString& strName);
