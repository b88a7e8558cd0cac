/*
 * Gives the process one temporary folder, made on first use, and writes or unlinks files in it by
 * name; failing to make the folder or to write a file aborts.
 */
#include "fuzzfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace nadr::fuzz {

const std::string& Folder() {
  static const std::string folder = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string templ = base + "/nadr-fuzz-XXXXXX";
    if (!::mkdtemp(templ.data())) std::abort();
    return templ;
  }();
  return folder;
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::string path = Folder() + "/" + name;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked, so the loop goes on from the count done.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

void RemoveFile(const std::string& name) { ::unlink((Folder() + "/" + name).c_str()); }

}  // namespace nadr::fuzz
