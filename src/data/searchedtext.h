// Reading the searched text of many documents, for the tools that look at
// every page a search found (the concordance, the written forms).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/index.h"
#include "page/htmlnode.h"
#include "page/indexedtext.h"

namespace nadr {

// The runs of document `doc`'s searched section and their indexed
// characters. False when the document's page cannot be read.
bool ReadSearchedText(const CIndex& index, std::uint32_t doc, std::vector<FilterItem>& runs,
                      std::vector<IndexedChar>& chars);

// Calls work(begin, end, part) over [0, count) cut into `parts` pieces, the
// pieces on threads of their own (the readers read mapped memory only);
// small counts run on the calling thread as one piece.
void ForEachPart(std::size_t count, std::size_t parts,
                 const std::function<void(std::size_t begin, std::size_t end, std::size_t part)>& work);

}  // namespace nadr
