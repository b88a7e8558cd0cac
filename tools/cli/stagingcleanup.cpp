#include "stagingcleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "data/atomicoutput.h"

namespace nadr::cli {

namespace {

constexpr std::size_t kPathSize = 4096;
// Deeper than any staging folder goes: library / member / corpus tree.
constexpr int kMaxDepth = 24;
char g_folder[kPathSize] = {};

// The kernel's directory entry, as getdents64 fills its buffer.
struct DirEntry64 {
  unsigned long long ino;
  long long off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// Removes what folder `fd` holds, depth first. Entries removed while the
// folder is read may hide others from the same read, so it is read again
// until a read finds nothing left to remove.
void EmptyFolder(int fd, int depth) {
  alignas(8) char buffer[2048];
  for (bool removed = true; removed;) {
    removed = false;
    ::lseek(fd, 0, SEEK_SET);
    for (long n; (n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0;)
      for (long at = 0; at < n;) {
        const auto* e = reinterpret_cast<const DirEntry64*>(buffer + at);
        at += e->reclen;
        if (IsDotOrDotDot(e->name)) continue;
        if (e->type != DT_DIR && ::unlinkat(fd, e->name, 0) == 0) {
          removed = true;
          continue;
        }
        if (depth >= kMaxDepth) continue;
        const int child = ::openat(fd, e->name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) continue;
        EmptyFolder(child, depth + 1);
        ::close(child);
        if (::unlinkat(fd, e->name, AT_REMOVEDIR) == 0) removed = true;
      }
  }
}

void OnSignal(int sig) {
  // Twice: the build's other threads may write a file between the walk and
  // the folder's removal.
  for (int pass = 0; pass < 2 && g_folder[0]; ++pass) {
    const int fd = ::open(g_folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) break;
    EmptyFolder(fd, 0);
    ::close(fd);
    if (::rmdir(g_folder) == 0) break;
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

StagingCleanup::StagingCleanup(const std::string& outDir) {
  const std::string folder = AtomicOutput::StagingFolderFor(outDir, static_cast<long>(::getpid()));
  if (folder.size() >= kPathSize) return;
  std::snprintf(g_folder, kPathSize, "%s", folder.c_str());
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

StagingCleanup::~StagingCleanup() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
  g_folder[0] = '\0';
}

}  // namespace nadr::cli
