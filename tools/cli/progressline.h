#pragma once
// Progress on stderr for work that takes more than a second: a line
// rewritten in place on a terminal, a line every few seconds otherwise
// (a log keeps a readable trace), and nothing for work that ends sooner.

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace nadr::cli {

class ProgressLine {
 public:
  // "build: 120 of 5840 pages (2%)": what is done, and what it counts.
  ProgressLine(const char* what, const char* unit) : m_what(what), m_unit(unit) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() {
    if (m_printed && m_tty) std::fputc('\n', stderr);
  }

  // Ends a line shown in place, so that a message can follow on a line of
  // its own, and counts anew (the next piece of work).
  void Restart() {
    if (m_printed && m_tty) std::fputc('\n', stderr);
    m_printed = false;
    m_finished = false;
  }

  void operator()(std::size_t done, std::size_t total) {
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    if (!m_printed && elapsed < std::chrono::seconds(1)) return;
    if (done == total ? m_finished : !m_tty && elapsed - m_lastPrint < std::chrono::seconds(5)) return;
    m_finished = done == total;
    m_lastPrint = elapsed;
    std::fprintf(stderr, "%s%s: %zu of %zu %s (%d%%)%s", m_tty ? "\r" : "", m_what, done, total, m_unit,
                 total ? static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total)) : 100,
                 m_tty ? "" : "\n");
    m_printed = true;
  }

 private:
  const char* m_what;
  const char* m_unit;
  bool m_tty = ::isatty(STDERR_FILENO) != 0;
  bool m_printed = false;
  bool m_finished = false;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration m_lastPrint{};
};

}  // namespace nadr::cli
