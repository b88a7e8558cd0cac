// Where nadr-cli looks for the data set when --data is not given.
#pragma once

#include <string>

namespace nadr::cli {

// The folder of the running executable ("." when it cannot be read).
std::string ExecutableFolder();

// The user's data folder: $XDG_DATA_HOME/nadr/data, or
// $HOME/.local/share/nadr/data when XDG_DATA_HOME is unset, empty or
// relative (the desktop reader finds the same folder through Qt).
// Empty when neither variable says where the home is.
std::string UserDataFolder();

// The default data folder: the executable's folder when a data set stands
// there (a build folder), else the user's data folder. An installed program
// lives in /usr/bin, where no data set is ever put.
std::string DefaultDataFolder();

}  // namespace nadr::cli
