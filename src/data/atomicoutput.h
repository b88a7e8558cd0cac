// Puts a newly built data set in place of the folder OUT all at once, so
// that a build that fails, is refused or is interrupted leaves the previous
// data set exactly as it was.
//
// The new set is written into a staging folder beside OUT
// (".OUT.nadr-new-PID"), flushed to disk, and exchanged with OUT in one
// rename (RENAME_EXCHANGE). Where the file system cannot exchange, OUT is
// first renamed to ".OUT.nadr-old" and the staging folder to OUT; a crash
// between the two renames is repaired by the next build (Begin), which also
// removes the staging folders of builds that died. Files are replaced,
// never truncated, so a reader that has the previous set mapped keeps
// reading it.
#pragma once

#include <string>

#include "data/error.h"

namespace nadr {

class AtomicOutput {
 public:
  // What OUT receives. A data set replaces only a data set; a library (a
  // library file and folders of data-set files) replaces either.
  enum class Kind { kDataSet, kLibrary };

  explicit AtomicOutput(std::string outDir, Kind kind = Kind::kDataSet);
  ~AtomicOutput();  // discards the staging folder unless committed
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Repairs what an interrupted build left, checks that OUT is absent, empty
  // or what the kind may replace (a folder holding other files is refused,
  // since replacing it would remove them), and makes the empty staging
  // folder.
  Status Begin();
  const std::string& StagingFolder() const { return m_staging; }
  // Flushes every file and folder of the staging folder and puts the
  // folder in place.
  Status Commit();
  // Removes the staging folder and everything in it.
  void Discard();

  // The staging folder that process `pid` uses for `outDir`; the command
  // line computes it up front to clean up on a signal.
  static std::string StagingFolderFor(const std::string& outDir, long pid);

 private:
  Status CheckReplaceable() const;
  const char* What() const { return m_kind == Kind::kLibrary ? "library" : "data set"; }

  Kind m_kind;
  std::string m_out;
  std::string m_parent;
  std::string m_name;
  std::string m_staging;
  std::string m_backup;
  bool m_active = false;
};

}  // namespace nadr
