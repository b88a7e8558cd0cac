// Leaving written forms out of a search: with variant characters on, 國家
// also finds 国家; a reader who wants only 國家 unticks 国家, and the result
// loses exactly the hits written 国家. A hit's form is the keyword with the
// characters that stand on the page at its positions, as CountWrittenForms
// (writtenforms.h) names it.
//
// Which documents stay: with "and" a document keeps its place while every
// keyword keeps a hit there; with "or" while any hit is left. The hit count
// of a document goes down by the hits left out (a keyword typed twice
// counts twice, as the search counts it).
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/index.h"
#include "data/indexset.h"
#include "data/search.h"
#include "data/writtenforms.h"
#include "page/indexedtext.h"
#include "query/documenthits.h"
#include "query/query.h"

namespace nadr {

// A form of a keyword: its place in Query::keywords and the form's text.
using FormKey = std::pair<std::size_t, std::u16string>;
using FormSet = std::set<FormKey>;

// The keyword as written at hit `hit` of `hits`, read from the page's
// indexed characters `chars`; the keyword as typed when a position lies
// past them (an unreadable page gives no characters).
std::u16string FormOfHit(const Keyword& keyword, const KeywordHits& hits, std::size_t hit,
                         std::span<const IndexedChar> chars);

// The hits of one document without those written in an excluded form;
// keywords left with no hit are dropped. `chars` are the document's
// indexed characters in the scope that `hits` were found in.
DocumentHits FilterDocumentHits(const Query& query, const DocumentHits& hits, std::span<const IndexedChar> chars,
                                const FormSet& excluded);

// The written forms of every hit of a search, tallied per document, so
// that leaving forms out and putting them back needs no page read.
class FormFilter {
 public:
  FormFilter() = default;

  // Reads the pages of `docs` (ascending, the documents of a search with
  // `query`) on two threads.
  static FormFilter Count(const CIndex& index, const Query& query, bool variants, std::span<const std::uint32_t> docs);
  // The same over a library's members (`docs` numbered in the set), each
  // member's pages read from its own index.
  static FormFilter Count(const IndexSet& indexes, const Query& query, bool variants,
                          std::span<const std::uint32_t> docs);

  bool empty() const { return m_docs.empty(); }
  // The forms found in `docs` (any order; documents the table does not
  // hold are passed over), ordered as CountWrittenForms orders them.
  std::vector<FormTally> Forms(std::span<const std::uint32_t> docs) const;
  // `found` (the search the table was counted for) without the hits of
  // the forms in `excluded`, in the same order. A document the table does
  // not hold stays as it is.
  SearchResult Apply(const SearchResult& found, const FormSet& excluded) const;

 private:
  struct Entry {
    std::uint32_t form = 0;  // in m_forms
    std::uint32_t hits = 0;
  };
  // The entries of the document at `i` in m_docs.
  std::span<const Entry> EntriesAt(std::size_t i) const {
    return std::span<const Entry>(m_entries).subspan(m_first[i], m_first[i + 1] - m_first[i]);
  }
  // Adds the table of later documents, numbered from `offset`, after this.
  void Append(const FormFilter& later, std::uint32_t offset);

  MatchMode m_mode = MatchMode::kAll;
  std::vector<std::u16string> m_typed;  // keyword texts, by place in the query
  std::vector<std::size_t> m_copies;    // how often each keyword's text is typed (0 for repeats)
  std::vector<FormKey> m_forms;         // form ids to keyword and text
  std::vector<std::uint32_t> m_docs;    // ascending
  std::vector<std::size_t> m_first;     // entries of m_docs[i]: [m_first[i], m_first[i + 1])
  std::vector<Entry> m_entries;
};

// `found` (a search with `query`) without the hits of the forms in
// `excluded`; reads the pages of the documents found on two threads.
SearchResult FilterWrittenForms(const CIndex& index, const Query& query, bool variants, const SearchResult& found,
                                const FormSet& excluded);

}  // namespace nadr
