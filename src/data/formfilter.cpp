/*
 * Tallies the written forms behind a search's hits and takes excluded forms out of results.
 * FormFilter::Count builds a table from the hits: the documents in m_docs, and for each a run of
 * form ids with hit counts in m_entries, delimited by m_first. Forms sums that table over chosen
 * documents and Apply subtracts excluded forms from a SearchResult, both without touching the
 * index. They find documents by binary search, so m_docs must stay ascending. FilterDocumentHits
 * filters the hit positions of one page and shares FormOfHit with the table, so both name a hit's
 * form alike.
 */
#include "data/formfilter.h"

#include <algorithm>
#include <map>

#include "data/searchedtext.h"

namespace nadr {

// Collects the code point at each reader's position and lets WrittenForm turn them into the form.
// If one position lies past `chars`, as on a page that gave no characters, the whole hit counts
// under the typed text.
std::u16string FormOfHit(const Keyword& keyword, const KeywordHits& hits, std::size_t hit,
                         std::span<const IndexedChar> chars) {
  std::vector<std::uint32_t> codePoints;
  codePoints.reserve(hits.Readers());
  for (std::size_t j = 0; j < hits.Readers(); ++j) {
    const std::uint32_t pos = hits.At(hit, j);
    if (pos >= chars.size()) return keyword.text;
    codePoints.push_back(chars[pos].codePoint);
  }
  return WrittenForm(keyword, codePoints);
}

DocumentHits FilterDocumentHits(const Query& query, const DocumentHits& hits, std::span<const IndexedChar> chars,
                                const FormSet& excluded) {
  if (excluded.empty()) return hits;
  DocumentHits kept;
  for (const KeywordHits& kh : hits.keywords) {
    // Without a keyword in the query no form can be worked out, so such hits are kept as they are.
    if (kh.keyword >= query.keywords.size()) {
      kept.keywords.push_back(kh);
      continue;
    }
    // Everything but the positions is carried over unchanged; the loop then copies the positions
    // of the hits that stay.
    KeywordHits left;
    left.keyword = kh.keyword;
    left.places = kh.places;
    left.parts = kh.parts;
    left.readerSlots = kh.readerSlots;
    for (std::size_t h = 0; h < kh.Count(); ++h) {
      if (excluded.count({kh.keyword, FormOfHit(query.keywords[kh.keyword], kh, h, chars)})) continue;
      // Positions lie flat, Readers() of them per hit: with 3 readers, hit 2 takes elements 6 to
      // 8.
      const auto first = kh.positions.begin() + static_cast<std::ptrdiff_t>(h * kh.Readers());
      left.positions.insert(left.positions.end(), first, first + static_cast<std::ptrdiff_t>(kh.Readers()));
    }
    // A keyword that lost all its hits is dropped, so an entry's place in the list may shift; its
    // `keyword` field still tells which one it is.
    if (left.Count() > 0) kept.keywords.push_back(std::move(left));
  }
  return kept;
}

namespace {

// What one thread tallies over its share of the documents: form ids of its
// own, and per document the number of its entries.
struct PartTally {
  // The inverse of `forms`: ids[forms[i]] is i, with ids given in order of first sight.
  std::map<FormKey, std::uint32_t> ids;
  std::vector<FormKey> forms;
  std::vector<std::uint32_t> entryCounts;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;  // form id, hits

  std::uint32_t Id(std::size_t keyword, std::u16string form) {
    auto [it, added] = ids.try_emplace({keyword, std::move(form)}, static_cast<std::uint32_t>(forms.size()));
    if (added) forms.push_back(it->first);
    return it->second;
  }
};

// Indexes query.keywords unchecked, so the hits must come from this same query.
void TallyDocument(const CIndex& index, const Query& query, std::uint32_t doc, const DocumentHits& hits,
                   SearchedTextReader& reader, PartTally& tally) {
  // An unreadable page leaves no characters: its hits count under the
  // typed form, as CountWrittenForms counts them.
  reader.Read(index, doc, CharsReached(hits));
  // Sums hits per form id, so a document gets at most one entry per form. Forms relies on that
  // when it counts pages.
  std::map<std::uint32_t, std::uint32_t> here;
  for (const KeywordHits& kh : hits.keywords)
    for (std::size_t h = 0; h < kh.Count(); ++h)
      ++here[tally.Id(kh.keyword, FormOfHit(query.keywords[kh.keyword], kh, h, reader.chars))];
  // Pushed even when it is 0: Count needs one number per document to cut `entries` up again.
  tally.entryCounts.push_back(static_cast<std::uint32_t>(here.size()));
  tally.entries.insert(tally.entries.end(), here.begin(), here.end());
}

}  // namespace

// The documents must be ascending and without repeats, since they become m_docs as given.
FormFilter FormFilter::Count(const CIndex& index, const Query& query, bool variants,
                             std::span<const std::uint32_t> docs) {
  FormFilter table;
  table.m_mode = query.mode;
  // Counts repeated keywords at their first place: A, B, A gives m_copies 2, 1, 0. Apply takes a
  // lost hit off once per copy. The text is pushed before the search, so find always succeeds.
  for (std::size_t k = 0; k < query.keywords.size(); ++k) {
    table.m_typed.push_back(query.keywords[k].text);
    const auto first = std::find(table.m_typed.begin(), table.m_typed.end(), query.keywords[k].text);
    table.m_copies.push_back(0);
    ++table.m_copies[static_cast<std::size_t>(first - table.m_typed.begin())];
  }
  // The table returned here knows the query but has an empty m_first, which Append fills in when
  // it adds documents.
  if (!query.ok() || docs.empty()) return table;

  const std::vector<DocumentHits> hits = FindHitsInDocuments(index, query, variants, docs);
  constexpr std::size_t kParts = 2;
  std::vector<PartTally> parts(kParts);
  // Each part has its own reader and writes only to its own tally, and `parts` is not resized
  // while they run, so no locking is needed here.
  ForEachPart(docs.size(), kParts, [&](std::size_t begin, std::size_t end, std::size_t part) {
    SearchedTextReader reader;
    for (std::size_t i = begin; i < end; ++i) TallyDocument(index, query, docs[i], hits[i], reader, parts[part]);
  });

  // The parts hold consecutive runs of documents: laid end to end with
  // their ids made common, they give the table in document order.
  std::map<FormKey, std::uint32_t> ids;
  table.m_docs.assign(docs.begin(), docs.end());
  table.m_first.reserve(docs.size() + 1);
  // Document i's entries run from m_first[i] up to m_first[i + 1]. Entry counts of 2, 0 and 3 give
  // 0, 2, 2, 5.
  table.m_first.push_back(0);
  for (PartTally& part : parts) {
    // Translates the part's ids to the table's. If the first part saw X, Y and the second Y, Z,
    // the second part's ids 0 and 1 become 1 and 2.
    std::vector<std::uint32_t> common(part.forms.size());
    for (std::size_t local = 0; local < part.forms.size(); ++local) {
      auto [it, added] = ids.try_emplace(part.forms[local], static_cast<std::uint32_t>(table.m_forms.size()));
      if (added) table.m_forms.push_back(part.forms[local]);
      common[local] = it->second;
    }
    // Runs on through the whole part and is not reset per document, because the entries of its
    // documents lie end to end.
    std::size_t next = 0;
    for (std::uint32_t count : part.entryCounts) {
      for (std::uint32_t e = 0; e < count; ++e, ++next)
        table.m_entries.push_back({common[part.entries[next].first], part.entries[next].second});
      table.m_first.push_back(table.m_entries.size());
    }
  }
  return table;
}

FormFilter FormFilter::Count(const IndexSet& indexes, const Query& query, bool variants,
                             std::span<const std::uint32_t> docs) {
  if (indexes.Members().size() == 1) return Count(indexes.First(), query, variants, docs);
  // Counting over no documents yields a table with the keywords and mode but no entries, to which
  // the members' tables are appended.
  FormFilter table = Count(indexes.First(), query, variants, {});
  indexes.ForEachMemberDocs(docs, [&](std::size_t m, std::span<const std::uint32_t> local) {
    table.Append(Count(*indexes.Members()[m].index, query, variants, local), indexes.Members()[m].offset);
  });
  return table;
}

// Only documents, forms and entries are merged, so both tables must come from the same query. The
// shifted document numbers must lie above those already held, or the binary searches fail.
void FormFilter::Append(const FormFilter& later, std::uint32_t offset) {
  std::map<FormKey, std::uint32_t> ids;
  for (std::uint32_t id = 0; id < m_forms.size(); ++id) ids.emplace(m_forms[id], id);
  std::vector<std::uint32_t> common(later.m_forms.size());
  for (std::size_t id = 0; id < later.m_forms.size(); ++id) {
    auto [it, added] = ids.try_emplace(later.m_forms[id], static_cast<std::uint32_t>(m_forms.size()));
    if (added) m_forms.push_back(later.m_forms[id]);
    common[id] = it->second;
  }
  if (m_first.empty()) m_first.push_back(0);
  for (std::size_t i = 0; i < later.m_docs.size(); ++i) {
    m_docs.push_back(later.m_docs[i] + offset);
    for (const Entry& e : later.EntriesAt(i)) m_entries.push_back({common[e.form], e.hits});
    m_first.push_back(m_entries.size());
  }
}

// Documents may come in any order, and those not in the table are skipped. One listed twice is
// counted twice.
std::vector<FormTally> FormFilter::Forms(std::span<const std::uint32_t> docs) const {
  struct Tally {
    std::uint64_t hits = 0;
    std::uint32_t pages = 0;
  };
  std::vector<Tally> tally(m_forms.size());
  for (std::uint32_t doc : docs) {
    const auto it = std::lower_bound(m_docs.begin(), m_docs.end(), doc);
    if (it == m_docs.end() || *it != doc) continue;
    for (const Entry& e : EntriesAt(static_cast<std::size_t>(it - m_docs.begin()))) {
      tally[e.form].hits += e.hits;
      ++tally[e.form].pages;
    }
  }
  std::vector<std::uint32_t> order;
  for (std::uint32_t id = 0; id < m_forms.size(); ++id)
    if (tally[id].pages > 0) order.push_back(id);
  // Most hits first within a keyword; ties by form, as CountWrittenForms.
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (m_forms[a].first != m_forms[b].first) return m_forms[a].first < m_forms[b].first;
    if (tally[a].hits != tally[b].hits) return tally[a].hits > tally[b].hits;
    return m_forms[a].second < m_forms[b].second;
  });
  std::vector<FormTally> forms;
  forms.reserve(order.size());
  for (std::uint32_t id : order) {
    const FormKey& key = m_forms[id];
    // The last field tells whether the form is the keyword exactly as typed.
    forms.push_back({key.first, key.second, tally[id].hits, tally[id].pages,
                     key.first < m_typed.size() && key.second == m_typed[key.first]});
  }
  return forms;
}

SearchResult FormFilter::Apply(const SearchResult& found, const FormSet& excluded) const {
  // True here marks a form that is excluded, unlike `left` in FilterDocumentHits, which holds what
  // stays.
  std::vector<bool> left(m_forms.size());
  bool any = false;
  for (std::size_t id = 0; id < m_forms.size(); ++id) {
    left[id] = excluded.count(m_forms[id]) > 0;
    any = any || left[id];
  }
  if (!any) return found;

  SearchResult kept;
  std::vector<std::uint64_t> total(m_typed.size()), lost(m_typed.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::uint32_t doc = found.docs[i];
    const auto it = std::lower_bound(m_docs.begin(), m_docs.end(), doc);
    // The table has nothing to say about this document, so it stays with its count unchanged.
    if (it == m_docs.end() || *it != doc) {
      kept.docs.push_back(doc);
      kept.hits.push_back(found.hits[i]);
      continue;
    }
    std::fill(total.begin(), total.end(), 0);
    std::fill(lost.begin(), lost.end(), 0);
    for (const Entry& e : EntriesAt(static_cast<std::size_t>(it - m_docs.begin()))) {
      const std::size_t k = m_forms[e.form].first;
      if (k >= m_typed.size()) continue;
      total[k] += e.hits;
      if (left[e.form]) lost[k] += e.hits;
    }
    std::uint64_t removed = 0;
    bool everyKeyword = true, anyKeyword = false;
    for (std::size_t k = 0; k < m_typed.size(); ++k) {
      // With A, B, A typed, 2 excluded hits of A remove 4, so a document found with 7 hits keeps
      // 3.
      removed += lost[k] * m_copies[k];
      // A keyword without tallied hits here, such as a repeat whose hits stand under its first
      // copy, must not decide whether the document stays.
      if (total[k] == 0) continue;
      everyKeyword = everyKeyword && lost[k] < total[k];
      anyKeyword = anyKeyword || lost[k] < total[k];
    }
    if (removed == 0) {
      kept.docs.push_back(doc);
      kept.hits.push_back(found.hits[i]);
      continue;
    }
    // Under kAll each keyword with tallied hits must keep at least one; otherwise one surviving
    // keyword is enough.
    const bool stays = m_mode == MatchMode::kAll ? everyKeyword : anyKeyword;
    // Dropping the document when nothing would be left also keeps the unsigned subtraction below
    // from wrapping.
    if (!stays || removed >= found.hits[i]) continue;
    kept.docs.push_back(doc);
    kept.hits.push_back(found.hits[i] - static_cast<std::uint32_t>(removed));
  }
  return kept;
}

SearchResult FilterWrittenForms(const CIndex& index, const Query& query, bool variants, const SearchResult& found,
                                const FormSet& excluded) {
  if (excluded.empty()) return found;
  // Works on a copy, because Count needs ascending, distinct documents while the result must keep
  // the order of `found`.
  std::vector<std::uint32_t> docs = found.docs;
  std::sort(docs.begin(), docs.end());
  docs.erase(std::unique(docs.begin(), docs.end()), docs.end());
  return FormFilter::Count(index, query, variants, docs).Apply(found, excluded);
}

}  // namespace nadr
