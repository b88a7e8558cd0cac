// The one class that opens data files: a read-only file mapped whole into
// memory (POSIX open/fstat/mmap). Every reader parses the mapped bytes
// through a span and checks each offset against size().
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "data/error.h"

namespace nadr {

class DataFile {
 public:
  DataFile() = default;
  ~DataFile();
  DataFile(DataFile&& other) noexcept;
  DataFile& operator=(DataFile&& other) noexcept;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Opens and maps `path`. An empty file opens with an empty span. With
  // `readWhole` the pages are read in at once, which is cheaper than a page
  // fault each for a file that is about to be read from end to end.
  Status Open(const std::string& path, bool readWhole = false);
  void Close();

  bool IsOpen() const { return m_fd >= 0; }
  // Lets go of the pages that lie wholly inside [offset, offset + length):
  // they leave the process's memory and are read again from the file when
  // touched. For a reader that streams through a file larger than it
  // should keep resident; the bytes seen do not change.
  void Release(std::size_t offset, std::size_t length) const;
  std::size_t size() const { return m_size; }
  std::span<const unsigned char> bytes() const { return {m_data, m_size}; }
  const std::string& path() const { return m_path; }

 private:
  int m_fd = -1;
  const unsigned char* m_data = nullptr;
  std::size_t m_size = 0;
  std::string m_path;
};

// Reads a whole file into a string; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

// Opens `path` for writing ("wb") through `buffer`, resized to 256 KiB, which
// must outlive the stream: a writer of 4096-byte blocks through the default
// buffer makes a system call per block. Null when it cannot be opened.
std::FILE* OpenForWriting(const std::string& path, std::vector<char>& buffer);

// "folder/name", without doubling a trailing "/".
std::string JoinPath(const std::string& folder, std::string_view name);

}  // namespace nadr
