// The core's one error convention: a Status says what went wrong, in which
// file, at which record or byte offset, and what the user can do about it.
// The core never prints; the command-line tool and the reader turn a Status
// into a message (message()) and decide how to show it.
//
//   Status::Corrupt("text bytes 10..90 lie outside the text file (50 bytes)")
//       .InFile("Index-fl.h").AtRecord(5).Advise(kAdviseRebuild)
//   message(): "Index-fl.h: record 5: text bytes 10..90 lie outside the text
//               file (50 bytes); rebuild the data set with nadr-cli build"
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace nadr {

enum class ErrorKind { kNone, kIo, kCorrupt, kLimit, kUsage };

// The usual advice for a data file that reads wrong.
inline constexpr const char* kAdviseRebuild = "rebuild the data set with nadr-cli build";

class Status {
 public:
  Status() = default;
  static Status Io(std::string what) { return {ErrorKind::kIo, std::move(what)}; }
  static Status Corrupt(std::string what) { return {ErrorKind::kCorrupt, std::move(what)}; }
  static Status Limit(std::string what) { return {ErrorKind::kLimit, std::move(what)}; }
  static Status Usage(std::string what) { return {ErrorKind::kUsage, std::move(what)}; }

  // Where and what to do; each returns the status with that part set.
  Status InFile(std::string file) && {
    m_file = std::move(file);
    return std::move(*this);
  }
  Status AtRecord(std::int64_t record) && {
    m_record = record;
    return std::move(*this);
  }
  Status AtOffset(std::int64_t offset) && {
    m_offset = offset;
    return std::move(*this);
  }
  Status Advise(std::string advice) && {
    m_advice = std::move(advice);
    return std::move(*this);
  }

  bool ok() const { return m_kind == ErrorKind::kNone; }
  ErrorKind kind() const { return m_kind; }
  const std::string& what() const { return m_what; }
  const std::string& file() const { return m_file; }  // empty: no one file
  std::int64_t record() const { return m_record; }    // -1: no one record
  std::int64_t offset() const { return m_offset; }    // -1: no one byte
  const std::string& advice() const { return m_advice; }

  // "file: record R: byte B: what; advice", leaving out the parts not set.
  std::string message() const {
    std::string out;
    if (!m_file.empty()) out += m_file + ": ";
    if (m_record >= 0) out += "record " + std::to_string(m_record) + ": ";
    if (m_offset >= 0) out += "byte " + std::to_string(m_offset) + ": ";
    out += m_what;
    if (!m_advice.empty()) out += "; " + m_advice;
    return out;
  }

 private:
  Status(ErrorKind kind, std::string what) : m_kind(kind), m_what(std::move(what)) {}
  ErrorKind m_kind = ErrorKind::kNone;
  std::string m_what;
  std::string m_file;
  std::int64_t m_record = -1;
  std::int64_t m_offset = -1;
  std::string m_advice;
};

}  // namespace nadr
