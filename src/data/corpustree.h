#pragma once
// How a corpus tree names its folders and page files, for the builder that
// reads one and the importers that write one:
//   01_經部/01_周易/01_卷一/0001.htm
// A folder shows without its ASCII-digit "NN_" prefix (which orders it);
// a page file is its page number in decimal, zero-padded, ".htm".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nadr::corpustree {

// The largest page number, and so the most pages of one volume, that a
// contents record holds.
inline constexpr int kMaxPageNumber = 0xFFFF;

// "01_經部" shows as "經部"; a name without the prefix shows as it is.
std::string DisplayName(std::string_view folderName);
// The folder that shows as `displayName` and sorts as `ordinal` among its
// siblings: "0001_經部".
std::string FolderName(std::size_t ordinal, std::string_view displayName);

// The page number of a page file ("0012.htm" is 12); nothing for a file
// that is no page. A number too large for an int is given as
// kMaxPageNumber + 1, so that the caller refuses it by its limit.
std::optional<int> PageNumberOfFile(std::string_view fileName);
// The file of page `number` in a volume of `pageCount` pages: names of one
// width, so that byte order is page order ("0001.htm", or "00001.htm" past
// page 9999).
std::string PageFileName(std::size_t number, std::size_t pageCount);

}  // namespace nadr::corpustree
