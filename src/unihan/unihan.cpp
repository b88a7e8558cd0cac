/*
 * Reads four text files of a folder, plain or compressed, into a CharTable, and keeps one such
 * table for the whole process. Each text passes from ReadUnihanFile to a CharTableBuilder, and the
 * table is assigned once all four have been read.
 */
#include "unihan/unihan.h"

#include <filesystem>
#include <mutex>

#include "unihan/bz2file.h"

namespace nadr {
namespace {

constexpr const char* kAdviseInstall = "install Debian's unicode-data package";

// NAME.txt when it is there, else NAME.txt.bz2 (as Debian ships it).
Status ReadUnihanFile(const std::string& folder, const std::string& name, std::string& text) {
  std::string plain = folder + "/" + name;
  std::error_code ec;
  // With an error code exists() does not throw; a path that cannot be checked counts as absent and
  // the compressed name is tried.
  if (std::filesystem::exists(plain, ec)) return ReadMaybeBz2File(plain, text);
  std::string compressed = plain + ".bz2";
  if (!std::filesystem::exists(compressed, ec))
    return Status::Io("neither " + name + " nor " + name + ".bz2 is there").InFile(folder).Advise(kAdviseInstall);
  return ReadMaybeBz2File(compressed, text);
}

}  // namespace

Status LoadCharTable(const std::string& folder, CharTable& table) {
  CharTableBuilder builder;
  std::string text;
  // kRSUnicode and kTotalStrokes live in the IRG sources file.
  for (const char* name : {"Unihan_Readings.txt", "Unihan_Variants.txt", "Unihan_IRGSources.txt"}) {
    // Returning here leaves the caller's table untouched.
    if (Status s = ReadUnihanFile(folder, name, text); !s.ok()) return s;
    builder.AddUnihanText(text);
  }
  if (Status s = ReadUnihanFile(folder, "CJKRadicals.txt", text); !s.ok()) return s;
  builder.AddRadicalsText(text);
  table = builder.Finish();
  if (table.empty())
    return Status::Corrupt("no character found in the Unihan files").InFile(folder).Advise(kAdviseInstall);
  return {};
}

const CharTable& SharedCharTable(Status* status) {
  static std::once_flag once;
  static CharTable table;
  static Status loadStatus;
  // A failed load also uses up the flag, so it is not retried and later callers get the same
  // status.
  std::call_once(once, [] { loadStatus = LoadCharTable(kUnihanFolder, table); });
  if (status) *status = loadStatus;
  return table;
}

}  // namespace nadr
