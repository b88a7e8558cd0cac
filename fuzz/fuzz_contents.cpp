// The contents file from arbitrary bytes: table, tree, lookups by slot and
// by numbers, and the coverage checks against a document count.
#include <cstddef>
#include <cstdint>

#include "data/contents.h"

namespace {

void Walk(nadr::ContentsNodeTag* node, std::uint32_t doc) {
  node->Covers(doc);
  node->PageOf(doc);
  for (auto& child : node->children) Walk(child.get(), doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nadr::ContentsTable table = nadr::ParseContents({data, size});
  for (int slot = 1; slot < table.m_nNodeCount(); ++slot) {
    nadr::ContentsRecord record = table.m_NodeItem[static_cast<std::size_t>(slot)];
    if (nadr::FindNode(table.m_pRootNode.get(), record) != table.NodeAt(slot)) __builtin_trap();
    record.slot = 0;
    nadr::FindNode(table.m_pRootNode.get(), record);
    auto node = nadr::ContentsNodeTag::FromRecord(record);
    nadr::FindParentNode(table.m_pRootNode.get(), *node);
  }
  Walk(table.m_pRootNode.get(), size > 0 ? data[0] : 0);
  // A document count from the input, kept small: the reader's message
  // takes one flag per document.
  const std::uint32_t documents = size > 1 ? std::uint32_t{data[0]} << 8 | data[1] : 0;
  nadr::CheckContentsCoverage(table, documents);
  nadr::ContentsCoverageMessage(table, documents);
  return 0;
}
