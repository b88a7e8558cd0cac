// The record file and the text file from arbitrary bytes: the first two
// bytes give the length of the record file, the rest is the text file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/filelist.h"
#include "fuzzfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t recordSize = std::size_t{data[0]} | std::size_t{data[1]} << 8;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (recordSize > rest.size()) recordSize = rest.size();
  // Short inputs keep the name size small so that records exist at all.
  nadr::fuzz::WriteFile("Index-fl.h", rest.substr(0, recordSize));
  nadr::fuzz::WriteFile("Index-fl.cnt", rest.substr(recordSize));

  nadr::CFileList files;
  if (!files.Open(nadr::fuzz::Folder())) return 0;
  std::string text, name;
  std::uint32_t end = 0, length = 0;
  for (std::uint32_t doc = 0; doc < files.GetRecordCount() + 2; ++doc) {
    files.ReadText(doc, text);
    files.GetTextLength(doc, length);
    if (files.ReadRecord(doc, name, end, length)) nadr::CFileList::PageNumber(name);
  }
  std::int64_t found = 0;
  files.FindPage(0, 1, found);
  files.FindPage(files.GetRecordCount() + 5, 1, found);
  return 0;
}
