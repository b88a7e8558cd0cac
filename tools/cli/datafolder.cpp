/*
 * Picks a data folder from the executable's location and the environment. File system failures
 * arrive through error codes, so an unreadable link gives "." and a record file that cannot be
 * probed counts as absent.
 */
#include "datafolder.h"

#include <cstdlib>
#include <filesystem>

#include "data/format.h"

namespace nadr::cli {

std::string ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/nadr/data";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/nadr/data";
  return {};
}

std::string DefaultDataFolder() {
  std::string exeFolder = ExecutableFolder();
  std::error_code ec;
  const std::string recordFile = std::string(format::kBaseName) + std::string(format::kRecordFileSuffix);
  if (std::filesystem::exists(std::filesystem::path(exeFolder) / recordFile, ec)) return exeFolder;
  std::string user = UserDataFolder();
  // With no usable variable the executable's folder is returned even without a record file.
  return user.empty() ? exeFolder : user;
}

}  // namespace nadr::cli
