// The record file and the text file from arbitrary bytes, parsed from
// memory: the first two bytes give the length of the record file, the rest
// is the text file. Both the readers' strict open and the checker's open
// that keeps damaged records are read through.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/filelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t recordSize = std::size_t{data[0]} | std::size_t{data[1]} << 8;
  std::span<const unsigned char> rest(data + 2, size - 2);
  if (recordSize > rest.size()) recordSize = rest.size();
  for (auto damage : {nadr::CFileList::Damage::kRefuse, nadr::CFileList::Damage::kKeep}) {
    nadr::CFileList files;
    if (!files.OpenBytes(rest.first(recordSize), rest.subspan(recordSize), damage).ok()) continue;
    files.CheckRecordCount();
    std::string text, name;
    std::uint32_t end = 0, length = 0;
    for (std::uint32_t doc = 0; doc < files.GetRecordCount() + 2; ++doc) {
      files.CheckRecord(doc);
      files.ReadText(doc, text);
      files.GetTextLength(doc, length);
      if (files.ReadRecord(doc, name, end, length)) nadr::CFileList::PageNumber(name);
    }
    std::int64_t found = 0;
    files.FindPage(0, 1, found);
    files.FindPage(files.GetRecordCount() + 5, 1, found);
  }
  return 0;
}
