#include "data/datafile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace nadr {

DataFile::~DataFile() { Close(); }

DataFile::DataFile(DataFile&& other) noexcept { *this = std::move(other); }

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_path = std::move(other.m_path);
  }
  return *this;
}

Status DataFile::Open(const std::string& path, bool readWhole) {
  Close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return Status::Io(std::strerror(errno)).InFile(path).Advise("check the data folder, or rebuild the data set");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = errno;
    ::close(fd);
    return Status::Io(err ? std::strerror(err) : "not a regular file").InFile(path);
  }
  m_fd = fd;
  m_path = path;
  m_size = static_cast<std::size_t>(st.st_size);
  if (m_size > 0) {
    void* p = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | (readWhole ? MAP_POPULATE : 0), fd, 0);
    if (p == MAP_FAILED) {
      int err = errno;
      Close();
      return Status::Io(std::string("cannot map: ") + std::strerror(err)).InFile(path);
    }
    m_data = static_cast<const unsigned char*>(p);
  }
  return {};
}

void DataFile::Close() {
  if (m_data) ::munmap(const_cast<unsigned char*>(m_data), m_size);
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_data = nullptr;
  m_size = 0;
}

void DataFile::Release(std::size_t offset, std::size_t length) const {
  if (!m_data || offset >= m_size) return;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t end = std::min(m_size, offset + std::min(length, m_size - offset));
  const std::size_t from = (offset + page - 1) / page * page, to = end / page * page;
  // A private mapping that was never written: the pages are dropped and
  // come back from the file, so a thread reading them meanwhile sees the
  // same bytes.
  if (from < to) ::madvise(const_cast<unsigned char*>(m_data) + from, to - from, MADV_DONTNEED);
}

std::FILE* OpenForWriting(const std::string& path, std::vector<char>& buffer) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  buffer.resize(std::size_t{256} << 10);
  // A refused buffer leaves the default one: slower, still correct.
  std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());
  return f;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  out.clear();
  if (ok) {
    // The size is a hint; read until the end in case the file grows or
    // shrinks. A read that falls short once the stated size is in has met
    // the end: the corpus builder reads hundreds of thousands of small
    // files, and asking again for the end cost a system call each.
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    out.resize(size + 1);
    std::size_t used = 0;
    for (;;) {
      if (used == out.size()) out.resize(out.size() * 2);
      const std::size_t asked = out.size() - used;
      ssize_t n = ::read(fd, out.data() + used, asked);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      used += static_cast<std::size_t>(n);
      if (static_cast<std::size_t>(n) < asked && used >= size) break;
    }
    out.resize(used);
  }
  ::close(fd);
  return ok;
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  std::string path = folder.empty() ? std::string(".") : folder;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace nadr
