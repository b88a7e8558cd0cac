/*
 * Threads draw each next index from one shared atomic counter, and the calling thread works beside
 * them.
 */
#include "data/libraryworkers.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace nadr {

void RunOnCores(std::size_t count, const std::function<void(std::size_t)>& work) {
  const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  // Declared after next, so its jthreads are joined before the counter they share is destroyed.
  std::vector<std::jthread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
}

}  // namespace nadr
