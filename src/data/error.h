// A small error vocabulary for the core: what went wrong and where.
// The core never prints; the command-line tool and the reader decide how
// to show an error.
#pragma once

#include <string>
#include <utility>

namespace nadr {

enum class ErrorKind { kNone, kIo, kCorrupt, kLimit, kUsage };

class Status {
 public:
  Status() = default;
  static Status Io(std::string message) { return {ErrorKind::kIo, std::move(message)}; }
  static Status Corrupt(std::string message) { return {ErrorKind::kCorrupt, std::move(message)}; }
  static Status Limit(std::string message) { return {ErrorKind::kLimit, std::move(message)}; }
  static Status Usage(std::string message) { return {ErrorKind::kUsage, std::move(message)}; }

  bool ok() const { return m_kind == ErrorKind::kNone; }
  ErrorKind kind() const { return m_kind; }
  const std::string& message() const { return m_message; }

 private:
  Status(ErrorKind kind, std::string message) : m_kind(kind), m_message(std::move(message)) {}
  ErrorKind m_kind = ErrorKind::kNone;
  std::string m_message;
};

}  // namespace nadr
