#include "data/writtenforms.h"

#include <algorithm>
#include <map>

#include "data/search.h"
#include "data/searchedtext.h"

namespace nadr {

namespace {

using FormKey = std::pair<std::size_t, std::u16string>;  // keyword, form

struct FormTally {
  std::uint64_t hits = 0;
  std::uint32_t pages = 0;
};

void CountDocument(const CIndex& index, const Query& query, std::uint32_t doc, const DocumentHits& hits,
                   SearchedTextReader& reader, std::map<FormKey, FormTally>& tally) {
  std::uint32_t needed = 0;  // only the characters up to the last hit are looked at
  for (const KeywordHits& kh : hits.keywords)
    for (std::uint32_t pos : kh.positions) needed = std::max(needed, pos + 1);
  const bool readable = reader.Read(index, doc, needed);
  const std::vector<IndexedChar>& chars = reader.chars;
  std::map<FormKey, std::uint64_t> here;
  std::vector<std::uint32_t> codePoints;
  for (const KeywordHits& kh : hits.keywords) {
    const Keyword& keyword = query.keywords[kh.keyword];
    for (std::size_t h = 0; h < kh.Count(); ++h) {
      codePoints.clear();
      bool onPage = readable;
      for (std::size_t j = 0; j < kh.Readers() && onPage; ++j) {
        const std::uint32_t pos = kh.At(h, j);
        onPage = pos < chars.size();
        if (onPage) codePoints.push_back(chars[pos].codePoint);
      }
      ++here[{kh.keyword, onPage ? WrittenForm(keyword, codePoints) : keyword.text}];
    }
  }
  for (const auto& [key, count] : here) {
    FormTally& t = tally[key];
    t.hits += count;
    ++t.pages;
  }
}

}  // namespace

std::vector<WrittenFormTag> CountWrittenForms(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs) {
  const std::vector<DocumentHits> hits = FindHitsInDocuments(index, query, variants, docs);
  constexpr std::size_t kParts = 2;
  std::vector<std::map<FormKey, FormTally>> parts(kParts);
  ForEachPart(docs.size(), kParts, [&](std::size_t begin, std::size_t end, std::size_t part) {
    SearchedTextReader reader;
    for (std::size_t i = begin; i < end; ++i) CountDocument(index, query, docs[i], hits[i], reader, parts[part]);
  });
  for (std::size_t p = 1; p < kParts; ++p)
    for (const auto& [key, t] : parts[p]) {
      FormTally& sum = parts[0][key];
      sum.hits += t.hits;
      sum.pages += t.pages;
    }
  std::vector<WrittenFormTag> forms;
  for (const auto& [key, t] : parts[0])
    forms.push_back({key.first, key.second, t.hits, t.pages, key.second == query.keywords[key.first].text});
  std::stable_sort(forms.begin(), forms.end(), [](const WrittenFormTag& a, const WrittenFormTag& b) {
    return a.keyword != b.keyword ? a.keyword < b.keyword : a.hits > b.hits;
  });
  return forms;
}

}  // namespace nadr
