/*
 * Walks the members in library order, runs CheckDataSet on each and gathers the findings in one
 * report. It also compares the members' variant tables byte for byte, which a check of one data
 * set alone could not do.
 */
#include "data/librarycheck.h"

#include <filesystem>

#include "data/datafile.h"
#include "data/format.h"

namespace nadr {

CheckReport CheckLibrary(const std::string& folder, int scrambleOverride) {
  CheckReport report;
  CLibrary library;
  if (Status s = library.Open(folder); !s.ok()) {
    report.problems.push_back(std::move(s));
    return report;
  }
  report.notes.push_back(library.LibraryFileName() + ": " + std::to_string(library.Members().size()) + " members");
  // The counts across members (statistics, similar passages) read variant
  // groups from the first member's table: every member must have its text.
  std::string firstTable;
  // Stays false when the first member's folder is missing or its table cannot be read. No tables
  // are compared then, since there is nothing to hold the others against.
  bool firstRead = false;
  for (std::size_t i = 0; i < library.Members().size(); ++i) {
    const LibraryMember& member = library.Members()[i];
    const std::string path = library.MemberPath(i);
    std::error_code ec;
    // With `ec` passed, a path that cannot be examined gives false instead of throwing, so it is
    // reported here as missing too.
    if (!std::filesystem::is_directory(path, ec)) {
      report.problems.push_back(
          InMember(Status::Io("the member's folder is missing (listed on line " + std::to_string(member.line) + " of " +
                              library.LibraryFileName() + ")")
                       .InFile(path),
                   member));
      continue;
    }
    std::string table;
    // A failed read only leaves this member out of the comparison; it adds no problem at this
    // point.
    const bool read = ReadWholeFile(JoinPath(path, format::kVariantFileName), table);
    if (i == 0) {
      firstTable = std::move(table);
      firstRead = read;
    } else if (read && firstRead && table != firstTable) {
      report.problems.push_back(InMember(
          Status::Corrupt("its variant table differs from the first member's; a library's members are built with "
                          "one")
              .InFile(JoinPath(path, format::kVariantFileName)),
          member));
    }
    CheckReport own = CheckDataSet(path, scrambleOverride);
    for (const Status& p : own.problems) report.problems.push_back(InMember(p, member));
    for (const std::string& n : own.notes) report.notes.push_back(DescribeMember(member) + ": " + n);
  }
  return report;
}

}  // namespace nadr
