// The one way the members of a library are worked on side by side.
#pragma once

#include <cstddef>
#include <functional>

namespace nadr {

// Runs work(i) for every i below `count` on as many threads as the machine
// has cores (at most `count`), each taking the next i when done; returns
// when all are done. work must not throw.
void RunOnCores(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace nadr
