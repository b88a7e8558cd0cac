// What the commands that search share: the query and its options, the
// contents, the range, the index and the result rows.
#pragma once

#include <memory>
#include <string>

#include "cli.h"
#include "data/contents.h"
#include "data/librarysearch.h"
#include "data/resultrows.h"
#include "data/search.h"
#include "query/query.h"

namespace nadr::cli {

struct QueryOptions {
  std::string query;
  bool any = false;
  std::string unit = "page";
  std::string scope = "whole";
  bool noVariants = false;
  int range = 0;
  CLI::Option* rangeOption = nullptr;  // not given: the whole work
};

// Adds QUERY, --any, --unit, --scope, --no-variants and --range to `sub`.
void AddQueryOptions(CLI::App* sub, QueryOptions& options);

// Adds --json and --tsv (one of them at most).
void AddFormatOptions(CLI::App* sub, bool& json, bool& tsv);

struct SearchRun {
  Query query;
  bool variants = true;
  ContentsTable contents;
  std::unique_ptr<CIndex> index = std::make_unique<CIndex>();
  ResultRowRefs rows;  // the documents found in the range, by page
};

// Parses, checks and runs the search. Returns kExitOk, or the exit status
// after printing why not (an empty or refused query, a bad range: usage;
// an unreadable data set: data).
int RunQuery(const Context& ctx, const QueryOptions& options, SearchRun& run);

struct LibraryRun {
  Query query;
  bool variants = true;
  CLibraryIndex library;
  LibraryRowRefs rows;  // the rows found in the range, by page, members in order
};

// Opens --data as a library or a data set (a library of one member) with
// index `type`, printing the notes; kExitOk or kExitData after saying why.
int OpenLibrary(const Context& ctx, int type, CLibraryIndex& library);

// RunQuery over a library or a data set, every member searched; --range
// numbers the entries of the library's contents (nadr-cli contents), which
// for a data set are its own slots.
int RunLibraryQuery(const Context& ctx, const QueryOptions& options, LibraryRun& run);

// The members' names as printed (JSON string literals for `json`); none
// for a data set.
std::vector<std::string> SetNames(const CLibraryIndex& library, bool json);

// The documents of the rows, ascending.
std::vector<std::uint32_t> SortedDocs(const ResultRowRefs& rows);

}  // namespace nadr::cli
