// The peer of `nadr-cli build`: an SQLite FTS5 table with the trigram
// tokenizer over the same searched-cell texts, read from the same corpus
// tree in the same order. usage: build_fts5 CORPUS DB
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "text/codeconverter.h"
#include "data/datafile.h"
#include "page/indexedtext.h"

namespace fs = std::filesystem;

namespace {

// The directory iterator gives no fixed order, so the sort is what makes the walk, and with it the
// row numbers, repeatable. Names compare as strings, not numbers: "10.htm" comes before "2.htm".
std::vector<fs::path> Sorted(const fs::path& folder, bool directories) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (directories ? e.is_directory() : e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return out;
}

// Three codes count as success because the callers differ: sqlite3_exec ends with SQLITE_OK, a
// finished INSERT step with SQLITE_DONE. The message is the connection's latest one, so call this
// directly after the call it judges.
bool Check(int rc, sqlite3* db, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  std::fprintf(stderr, "build_fts5: %s: %s\n", what, sqlite3_errmsg(db));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: build_fts5 CORPUS DB\n");
    return 2;
  }
  // A table left from an earlier run would make CREATE VIRTUAL TABLE fail. Removing a file that
  // does not exist is no error.
  fs::remove(argv[2]);
  sqlite3* db = nullptr;
  if (sqlite3_open(argv[2], &db) != SQLITE_OK) return 1;
  if (!Check(sqlite3_exec(db,
                          "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                          "CREATE VIRTUAL TABLE pages USING fts5(text, tokenize='trigram');"
                          "BEGIN;",
                          nullptr, nullptr, nullptr),
             db, "create"))
    return 1;
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO pages(rowid, text) VALUES(?, ?)", -1, &insert, nullptr);
  std::string page, text;
  std::vector<nadr::IndexedChar> chars;
  long doc = 0;
  for (const auto& category : Sorted(argv[1], true))
    for (const auto& book : Sorted(category, true))
      for (const auto& volume : Sorted(book, true))
        for (const auto& file : Sorted(volume, false)) {
          std::string name = file.filename().string();
          // Skipped files leave the loop before doc advances, so row numbers stay without gaps.
          if (!name.ends_with(".htm") || !nadr::ReadWholeFile(file.string(), page)) continue;
          // atoi stops at the first non-digit: "0012.htm" gives 12.
          nadr::ExtractIndexedText(page, std::atoi(name.c_str()), chars);
          text.clear();
          for (const nadr::IndexedChar& c : chars) nadr::AppendUtf8(c.codePoint, text);
          sqlite3_bind_int64(insert, 1, doc++);
          // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so text must stay
          // unchanged until the step is done. The next round rewrites it only after the reset, and
          // binds it again before stepping.
          sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
          if (!Check(sqlite3_step(insert), db, "insert")) return 1;
          sqlite3_reset(insert);
        }
  // Must come before sqlite3_close, which refuses to close a connection that still has a prepared
  // statement.
  sqlite3_finalize(insert);
  if (!Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit")) return 1;
  sqlite3_close(db);
  std::printf("%ld pages\n", doc);
  return 0;
}
