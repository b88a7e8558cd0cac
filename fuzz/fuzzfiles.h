// A private folder in /dev/shm (or /tmp) where a harness writes the files of
// one input, since the readers open data sets by folder.
#pragma once

#include <string>
#include <string_view>

namespace nadr::fuzz {

const std::string& Folder();
void WriteFile(const std::string& name, std::string_view bytes);
void RemoveFile(const std::string& name);

}  // namespace nadr::fuzz
