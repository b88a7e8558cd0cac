#include "data/librarybuilder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/atomicoutput.h"
#include "data/datafile.h"
#include "data/libraryplan.h"

namespace fs = std::filesystem;

namespace nadr {

namespace {

// The staging and backup names are AtomicOutput's, so that either kind of
// build repairs and clears what the other left when it died.
constexpr std::string_view kNewTag = ".nadr-new-";
constexpr std::string_view kOldTag = ".nadr-old";

fs::path Normal(const std::string& outDir) {
  std::error_code ec;
  fs::path p = fs::absolute(outDir.empty() ? fs::path(".") : fs::path(outDir), ec).lexically_normal();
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
  int err = errno;
  ::close(fd);
  if (rc != 0 && !(directory && (err == EINVAL || err == EROFS))) return IoError("cannot flush", path, err);
  return {};
}

bool IsDataSetFile(const std::string& name) {
  return std::find(std::begin(format::kDataSetFiles), std::end(format::kDataSetFiles), name) !=
         std::end(format::kDataSetFiles);
}

// A folder that a build may replace: absent, empty, a data set, or a
// library (its file and folders of data-set files). Anything else would be
// lost with it.
Status CheckReplaceable(const fs::path& out) {
  std::error_code ec;
  if (!fs::exists(out, ec)) return {};
  if (!fs::is_directory(out, ec))
    return Status::Usage("is not a folder; name a folder to write the data set to").InFile(out.string());
  auto refuse = [&](const std::string& name) {
    return Status::Usage("holds \"" + name +
                         "\", which is no file of a data set or a library; the new one replaces the whole folder, "
                         "so build into an empty folder, a data set folder or a library folder")
        .InFile(out.string());
  };
  for (const fs::directory_entry& e : fs::directory_iterator(out, ec)) {
    const std::string name = e.path().filename().string();
    if (IsDataSetFile(name) || name == format::kLibraryFileName) continue;
    if (!e.is_directory(ec) || e.is_symlink(ec)) return refuse(name);
    for (const fs::directory_entry& inner : fs::directory_iterator(e.path(), ec))
      if (!IsDataSetFile(inner.path().filename().string()))
        return refuse(name + "/" + inner.path().filename().string());
  }
  return {};
}

bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The library's staging folder and the exchange that puts it in place.
class LibraryOutput {
 public:
  explicit LibraryOutput(const std::string& outDir) {
    const fs::path out = Normal(outDir);
    m_out = out.string();
    m_parent = out.parent_path().string();
    m_name = out.filename().string();
    m_staging = AtomicOutput::StagingFolderFor(outDir, static_cast<long>(::getpid()));
    m_backup = (out.parent_path() / ("." + m_name + std::string(kOldTag))).string();
  }
  ~LibraryOutput() {
    std::error_code ec;
    if (m_active) fs::remove_all(m_staging, ec);
  }
  LibraryOutput(const LibraryOutput&) = delete;
  LibraryOutput& operator=(const LibraryOutput&) = delete;

  const std::string& Staging() const { return m_staging; }

  Status Begin() {
    std::error_code ec;
    if (m_name.empty() || m_name == "." || m_name == "..")
      return Status::Usage("cannot build into \"" + m_out + "\": name a folder to write the library to");
    fs::create_directories(m_parent, ec);
    if (ec) return Status::Io("cannot create: " + ec.message()).InFile(m_parent);
    if (fs::exists(m_backup, ec)) {
      if (!fs::exists(m_out, ec)) {
        if (::rename(m_backup.c_str(), m_out.c_str()) != 0)
          return IoError("cannot put the previous data back from " + m_backup, m_out, errno);
      } else {
        fs::remove_all(m_backup, ec);
      }
    }
    const std::string prefix = "." + m_name + std::string(kNewTag);
    for (const fs::directory_entry& e : fs::directory_iterator(m_parent, ec)) {
      const std::string name = e.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      const std::string pid = name.substr(prefix.size());
      if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
      if (!ProcessAlive(std::stol(pid))) fs::remove_all(e.path(), ec);
    }
    if (Status s = CheckReplaceable(m_out); !s.ok()) return s;
    fs::remove_all(m_staging, ec);
    if (!fs::create_directory(m_staging, ec))
      return Status::Io("cannot create: " + (ec ? ec.message() : std::string("exists"))).InFile(m_staging);
    m_active = true;
    return {};
  }

  // The members were flushed by their own builds; the library file and
  // the folder are flushed here, then the folder takes OUT's place.
  Status Commit() {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(m_staging, ec))
      if (e.is_regular_file(ec))
        if (Status s = SyncPath(e.path().string(), false); !s.ok()) return s;
    if (Status s = SyncPath(m_staging, true); !s.ok()) return s;
    if (!fs::exists(m_out, ec)) {
      if (::rename(m_staging.c_str(), m_out.c_str()) != 0)
        return IoError("cannot put the new library in place", m_out, errno);
    } else if (::renameat2(AT_FDCWD, m_staging.c_str(), AT_FDCWD, m_out.c_str(), RENAME_EXCHANGE) == 0) {
      fs::remove_all(m_staging, ec);  // now the previous one
    } else {
      if (::rename(m_out.c_str(), m_backup.c_str()) != 0)
        return IoError("cannot move the previous data aside", m_out, errno);
      if (::rename(m_staging.c_str(), m_out.c_str()) != 0) {
        const int err = errno;
        ::rename(m_backup.c_str(), m_out.c_str());
        return IoError("cannot put the new library in place", m_out, err);
      }
      fs::remove_all(m_backup, ec);
    }
    m_active = false;
    return SyncPath(m_parent, true);
  }

 private:
  std::string m_out, m_parent, m_name, m_staging, m_backup;
  bool m_active = false;
};

// A corpus tree holding only what `member` covers, made of links to the
// original folders: its parents as folders, its items as symbolic links.
Status MakeMemberCorpus(const fs::path& corpus, const PlannedMember& member, const fs::path& at) {
  std::error_code ec;
  fs::path source = fs::absolute(corpus, ec);
  fs::path target = at;
  for (const std::string& parent : member.parents) {
    source /= parent;
    target /= parent;
  }
  fs::create_directories(target, ec);
  if (ec) return Status::Io("cannot create: " + ec.message()).InFile(target.string());
  for (const std::string& item : member.items) {
    fs::create_directory_symlink(source / item, target / item, ec);
    if (ec)
      return Status::Io("cannot link to " + (source / item).string() + ": " + ec.message())
          .InFile((target / item).string());
  }
  return {};
}

std::string MemberFolder(std::size_t index, std::size_t count) {
  std::string number = std::to_string(index + 1);
  const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
  return std::string(width - std::min(width, number.size()), '0') + number;
}

}  // namespace

Status BuildLibrary(const BuildOptions& options, LibraryBuildReport& report, const BuildProgress& progress,
                    const MemberStarted& started, std::size_t limit) {
  report = {};
  LibraryPlan plan;
  if (Status s = PlanLibrary(options.corpusDir, plan, limit); !s.ok()) return s;
  report.records = plan.records;
  // What fits one data set is built as it always was, unless a library
  // stands where it goes: BuildDataSet would refuse to replace it.
  if (plan.fits && !CLibrary::IsLibrary(options.outDir)) return BuildDataSet(options, progress);

  LibraryOutput output(options.outDir);
  if (Status s = output.Begin(); !s.ok()) return s;
  BuildOptions member = options;
  if (plan.fits) {
    member.outDir = output.Staging();
    if (Status s = BuildDataSet(member, progress); !s.ok()) return s;
    return output.Commit();
  }
  const fs::path corpora = fs::path(output.Staging()) / ".corpus";
  for (std::size_t i = 0; i < plan.members.size(); ++i) {
    const PlannedMember& planned = plan.members[i];
    LibraryMember listed{planned.name, MemberFolder(i, plan.members.size()), 0};
    if (started) started(i, plan.members.size(), listed);
    const fs::path corpus = corpora / listed.folder;
    if (Status s = MakeMemberCorpus(options.corpusDir, planned, corpus); !s.ok()) return s;
    member.corpusDir = corpus.string();
    member.outDir = JoinPath(output.Staging(), listed.folder);
    if (Status s = BuildDataSet(member, progress); !s.ok()) return InMember(s, listed);
    report.members.push_back(std::move(listed));
  }
  std::error_code ec;
  fs::remove_all(corpora, ec);
  const std::string text = CLibrary::Encode(report.members);
  const std::string libraryFile = JoinPath(output.Staging(), format::kLibraryFileName);
  FILE* f = std::fopen(libraryFile.c_str(), "wb");
  if (!f) return IoError("cannot create", libraryFile, errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) return Status::Io("cannot write").InFile(libraryFile);
  return output.Commit();
}

}  // namespace nadr
