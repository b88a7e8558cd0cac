// Small helpers for the page-rendering tests: a file list written by hand
// (so that record names, page numbers and damage can be chosen freely), a
// stored page in the corpus layout, and the marks a result page carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/filelist.h"

namespace nadr::test {

struct RecordSpec {
  std::string name;  // e.g. "v1\\0012.htm"
  std::string text;  // the page as stored, before scrambling
};

// Writes folder/Index-fl.h and folder/Index-fl.cnt for `records`.
void WriteFileList(const std::string& folder, const std::vector<RecordSpec>& records, unsigned char scramble = 0x5A,
                   std::uint32_t nameSize = 40);

// A stored page: lower-case title, two upper-case cells.
std::string StoredPage(const std::string& title, const std::string& cell1, const std::string& cell2);

// The page the builder writes for these three sections.
std::string GeneratedPage(const std::string& title, const std::string& cell1, const std::string& cell2);

// <a name="NNNN"></a>, and a stretch wrapped in the hit mark.
std::string A(int n);
std::string M(const std::string& text);

// `html` with every anchor removed, and the number removed.
std::string StripAnchors(const std::string& html, int* count = nullptr);

std::string AsString(const std::vector<char>& bytes);

// A record's page as stored, with the parity of its page number; ok is
// false for a closed list or a `doc` that is no record.
struct StoredDocTag {
  bool ok = false;
  std::string page;
  int parity = 0;
};
StoredDocTag ReadStoredDoc(const CFileList& list, int doc);

// The page of record `doc` marked by keyword text (MakeKeywordHitPage);
// 0 with `out` untouched when the record cannot be read.
int KeywordHitPage(const CFileList& list, int doc, std::vector<char>& out, std::u16string_view keywords, int scope);

}  // namespace nadr::test
