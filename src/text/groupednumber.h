// Counts as the reader shows them: thousands set apart by a space, so that
// long counts read at a glance ("5 840", "246 425").
#pragma once

#include <cstdint>
#include <string>

namespace nadr {

std::string GroupedNumber(std::uint64_t n);

}  // namespace nadr
