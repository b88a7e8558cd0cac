/*
 * Builds the paths, checks and renames by which a finished folder takes the place of an old one.
 * The constructor only computes names; Begin does the first work on disk, the caller then fills
 * the staging folder, and Commit flushes and swaps it in. The flag m_active spans the time from a
 * successful Begin to a successful Commit or a Discard, and while it is set the destructor removes
 * the staging folder. Failures come back as a Status, and an early return from Commit leaves the
 * cleanup to the destructor.
 */
#include "data/atomicoutput.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/format.h"

namespace fs = std::filesystem;

namespace nadr {

namespace {

constexpr std::string_view kNewTag = ".nadr-new-";
constexpr std::string_view kOldTag = ".nadr-old";

// OUT as an absolute path without a trailing "/", so that its parent and
// its name are what the renames need ("data/" names the folder "data").
fs::path Normal(const std::string& outDir) {
  std::error_code ec;
  fs::path p = fs::absolute(outDir.empty() ? fs::path(".") : fs::path(outDir), ec).lexically_normal();
  // The root path stays as it is, with an empty name, which Begin refuses.
  if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

Status IoError(const std::string& what, const std::string& path, int err) {
  return Status::Io(what + ": " + std::strerror(err)).InFile(path);
}

Status SyncPath(const std::string& path, bool directory) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return IoError("cannot open to flush", path, errno);
  int rc = ::fsync(fd);
  // Saved at once, because close may overwrite errno before it is tested below.
  int err = errno;
  ::close(fd);
  // Some file systems cannot flush a folder; the files themselves are safe.
  if (rc != 0 && !(directory && (err == EINVAL || err == EROFS))) return IoError("cannot flush", path, err);
  return {};
}

bool IsDataSetFile(const std::string& name) {
  return std::find(std::begin(format::kDataSetFiles), std::end(format::kDataSetFiles), name) !=
         std::end(format::kDataSetFiles);
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs to
// another user. Zero and negative numbers are ruled out first, since kill takes them as process
// groups.
bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

AtomicOutput::AtomicOutput(std::string outDir, Kind kind) : m_kind(kind) {
  fs::path out = Normal(outDir);
  m_out = out.string();
  m_parent = out.parent_path().string();
  m_name = out.filename().string();
  // Both helper folders are siblings of OUT, because rename cannot cross file systems. For OUT
  // "/srv/data" and process 42 they are "/srv/.data.nadr-new-42" and "/srv/.data.nadr-old".
  m_staging = StagingFolderFor(outDir, static_cast<long>(::getpid()));
  m_backup = (out.parent_path() / ("." + m_name + std::string(kOldTag))).string();
}

AtomicOutput::~AtomicOutput() {
  if (m_active) Discard();
}

std::string AtomicOutput::StagingFolderFor(const std::string& outDir, long pid) {
  fs::path out = Normal(outDir);
  // Appended piece by piece: the chained operator+ made GCC's -O3 warn of
  // overlapping copies (-Wrestrict) that cannot happen.
  std::string name = ".";
  name += out.filename().string();
  name += kNewTag;
  name += std::to_string(pid);
  return (out.parent_path() / name).string();
}

Status AtomicOutput::Begin() {
  std::error_code ec;
  if (m_name.empty() || m_name == "." || m_name == "..")
    return Status::Usage("cannot build into \"" + m_out + "\": name a folder to write the " + What() + " to");
  fs::create_directories(m_parent, ec);
  if (ec) return Status::Io("cannot create: " + ec.message()).InFile(m_parent);

  // A build that died between its two renames left OUT missing and the
  // previous set under the backup name, or both in place.
  if (fs::exists(m_backup, ec)) {
    // With OUT missing, the backup is the only copy of the previous set, so it is renamed back;
    // with OUT present it is a leftover and can go.
    if (!fs::exists(m_out, ec)) {
      if (::rename(m_backup.c_str(), m_out.c_str()) != 0)
        return IoError(std::string("cannot put the previous ") + What() + " back from " + m_backup, m_out, errno);
    } else {
      fs::remove_all(m_backup, ec);
    }
  }
  // Staging folders of builds that are no longer running.
  const std::string prefix = "." + m_name + std::string(kNewTag);
  for (const fs::directory_entry& e : fs::directory_iterator(m_parent, ec)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string pid = name.substr(prefix.size());
    // Only a suffix made wholly of digits counts as a process number; other names are left alone
    // and never reach stol.
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    if (!ProcessAlive(std::stol(pid))) fs::remove_all(e.path(), ec);
  }

  // Runs after the repair, so that a set just put back from the backup is checked as well.
  if (Status s = CheckReplaceable(); !s.ok()) return s;
  // A leftover folder with this process's own number survived the loop above, which sees that
  // process as alive.
  fs::remove_all(m_staging, ec);
  if (!fs::create_directory(m_staging, ec))
    return Status::Io("cannot create: " + (ec ? ec.message() : std::string("exists"))).InFile(m_staging);
  // Set last, so a Begin that fails leaves the destructor nothing to discard.
  m_active = true;
  return {};
}

// Walks OUT and stops at the first entry the kind may not replace, naming it in the error. An
// absent or empty OUT passes.
Status AtomicOutput::CheckReplaceable() const {
  std::error_code ec;
  if (!fs::exists(m_out, ec)) return {};
  if (!fs::is_directory(m_out, ec))
    return Status::Usage(std::string("is not a folder; name a folder to write the ") + What() + " to").InFile(m_out);
  const bool library = m_kind == Kind::kLibrary;
  auto refuse = [&](const std::string& name) {
    return Status::Usage("holds \"" + name +
                         (library ? "\", which is no file of a data set or a library; the new one replaces the whole "
                                    "folder, so build into an empty folder, a data set folder or a library folder"
                                  : "\", which is no file of a data set; the new data set replaces the whole folder, "
                                    "so build into an empty folder or a data set folder"))
        .InFile(m_out);
  };
  for (const fs::directory_entry& e : fs::directory_iterator(m_out, ec)) {
    const std::string name = e.path().filename().string();
    if (IsDataSetFile(name)) continue;
    if (!library) return refuse(name);
    // From here on only a library is being built: its own file passes, and any other name must be
    // a real folder, not a link, holding data-set files directly.
    if (name == format::kLibraryFileName) continue;
    // A member: a folder of data-set files.
    if (!e.is_directory(ec) || e.is_symlink(ec)) return refuse(name);
    for (const fs::directory_entry& inner : fs::directory_iterator(e.path(), ec))
      if (!IsDataSetFile(inner.path().filename().string()))
        return refuse(name + "/" + inner.path().filename().string());
  }
  return {};
}

// Contents are flushed before any rename, so that OUT does not come to name files whose data is
// not yet on disk.
Status AtomicOutput::Commit() {
  std::error_code ec;
  // A library's members were flushed by their own builds; their folders'
  // entries are flushed here with the rest.
  for (const fs::directory_entry& e : fs::directory_iterator(m_staging, ec))
    if (Status s = SyncPath(e.path().string(), e.is_directory(ec)); !s.ok()) return s;
  if (ec) return Status::Io("cannot list: " + ec.message()).InFile(m_staging);
  if (Status s = SyncPath(m_staging, true); !s.ok()) return s;

  if (!fs::exists(m_out, ec)) {
    if (::rename(m_staging.c_str(), m_out.c_str()) != 0)
      return IoError(std::string("cannot put the new ") + What() + " in place", m_out, errno);
  } else if (::renameat2(AT_FDCWD, m_staging.c_str(), AT_FDCWD, m_out.c_str(), RENAME_EXCHANGE) == 0) {
    // The staging folder now holds the previous one.
    fs::remove_all(m_staging, ec);
  } else {
    // Reached when the exchange fails for whatever reason. OUT must be moved aside first, since a
    // plain rename cannot replace a folder that has entries.
    if (::rename(m_out.c_str(), m_backup.c_str()) != 0)
      return IoError(std::string("cannot move the previous ") + What() + " aside", m_out, errno);
    if (::rename(m_staging.c_str(), m_out.c_str()) != 0) {
      // Kept for the message, because the rename that puts the previous folder back may change
      // errno.
      const int err = errno;
      ::rename(m_backup.c_str(), m_out.c_str());
      return IoError(std::string("cannot put the new ") + What() + " in place", m_out, err);
    }
    fs::remove_all(m_backup, ec);
  }
  // The staging path no longer holds the new set, so the destructor has nothing to remove.
  // Flushing the parent then makes the renames themselves durable.
  m_active = false;
  return SyncPath(m_parent, true);
}

void AtomicOutput::Discard() {
  std::error_code ec;
  fs::remove_all(m_staging, ec);
  m_active = false;
}

}  // namespace nadr
