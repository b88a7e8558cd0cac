/*
 * Runs the form filter's count over `docs`, then asks the result for its forms in the same `docs`.
 */
#include "data/writtenforms.h"

#include "data/formfilter.h"

namespace nadr {

std::vector<FormTally> CountWrittenForms(const IndexSet& indexes, const Query& query, bool variants,
                                         std::span<const std::uint32_t> docs) {
  return FormFilter::Count(indexes, query, variants, docs).Forms(docs);
}

}  // namespace nadr
