#pragma once
// Ctrl+C or a termination signal during a build removes the build's
// staging folder before the process ends, so nothing half-written is left
// beside OUT (the previous data set or library was never touched). A
// library's staging folder holds a folder per member and the members'
// corpus trees, whose names are known only as the build goes: the handler
// walks the folder with the calls a signal handler may make (open,
// getdents, unlink, close), its path made before the build.

#include <string>

namespace nadr::cli {

class StagingCleanup {
 public:
  explicit StagingCleanup(const std::string& outDir);
  ~StagingCleanup();
  StagingCleanup(const StagingCleanup&) = delete;
  StagingCleanup& operator=(const StagingCleanup&) = delete;
};

}  // namespace nadr::cli
