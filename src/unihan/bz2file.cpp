/*
 * Picks a reader by the file name's ending and loads the whole content into memory, reporting
 * failures as a Status that carries the path.
 */
#include "unihan/bz2file.h"

#include <bzlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace nadr {
namespace {

Status ReadPlainFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Io(std::string("cannot open: ") + std::strerror(errno)).InFile(path);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return Status::Io("read failed").InFile(path);
  out = std::move(buffer).str();
  return {};
}

Status ReadBz2File(const std::string& path, std::string& out) {
  // Closes the file on every return; BZ2_bzReadClose leaves the FILE open.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return Status::Io(std::string("cannot open: ") + std::strerror(errno)).InFile(path);
  int error = BZ_OK;
  BZFILE* bz = BZ2_bzReadOpen(&error, file.get(), 0, 0, nullptr, 0);
  if (error != BZ_OK) return Status::Io("cannot start bzip2 decompression").InFile(path);
  char chunk[1 << 16];
  while (error == BZ_OK) {
    int n = BZ2_bzRead(&error, bz, chunk, sizeof chunk);
    // The call that reaches the stream's end may still deliver bytes, so BZ_STREAM_END counts as
    // well as BZ_OK.
    if ((error == BZ_OK || error == BZ_STREAM_END) && n > 0) out.append(chunk, static_cast<std::size_t>(n));
  }
  BZ2_bzReadClose(nullptr, bz);
  // The loop ends on any code but BZ_OK; a truncated or damaged file arrives here with an error
  // code.
  if (error != BZ_STREAM_END) {
    out.clear();
    return Status::Corrupt("not a complete bzip2 stream (bzip2 error " + std::to_string(error) + ")").InFile(path);
  }
  return {};
}

}  // namespace

Status ReadMaybeBz2File(const std::string& path, std::string& out) {
  out.clear();
  constexpr std::string_view kSuffix = ".bz2";
  // The length test must come first: for a shorter path the subtraction would wrap and compare
  // would throw.
  bool compressed =
      path.size() >= kSuffix.size() && path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
  return compressed ? ReadBz2File(path, out) : ReadPlainFile(path, out);
}

}  // namespace nadr
