// The variant table from arbitrary bytes, then lookups and expansion.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/variants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nadr::VariantTable table;
  table.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  int slot = 0;
  for (const auto& group : table.Groups())
    for (std::uint32_t c : group) table.FindVariantSlot(c, slot);
  // A short text whose characters are the first members of the first groups;
  // the expansion stays small because only three characters are expanded.
  std::u16string text;
  for (std::size_t g = 0; g < table.Groups().size() && g < 3; ++g)
    if (!table.Groups()[g].empty() && table.Groups()[g].size() < 64)
      text += static_cast<char16_t>(table.Groups()[g][0] & 0xFFFF);
  table.ExpandVariants(text);
  return 0;
}
