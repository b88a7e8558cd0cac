/*
 * Plans the corpus first, then either leaves the whole job to BuildDataSet or builds the planned
 * members one by one inside a staging folder that only Commit puts in place. Each member is built
 * from a temporary tree of symbolic links, so BuildDataSet can work on a part of the corpus as if
 * it were a whole one. The library file is written last, from the members gathered in the report,
 * and an error at any step returns before Commit.
 */
#include "data/librarybuilder.h"

#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/atomicoutput.h"
#include "data/datafile.h"
#include "data/libraryplan.h"

namespace fs = std::filesystem;

namespace nadr {

namespace {

// A corpus tree holding only what `member` covers, made of links to the
// original folders: its parents as folders, its items as symbolic links.
Status MakeMemberCorpus(const fs::path& corpus, const PlannedMember& member, const fs::path& at) {
  std::error_code ec;
  // A relative link target is resolved from the link's own folder, so links made from a relative
  // corpus path would point nowhere.
  fs::path source = fs::absolute(corpus, ec);
  fs::path target = at;
  for (const std::string& parent : member.parents) {
    source /= parent;
    target /= parent;
  }
  fs::create_directories(target, ec);
  if (ec) return Status::Io("cannot create: " + ec.message()).InFile(target.string());
  for (const std::string& item : member.items) {
    fs::create_directory_symlink(source / item, target / item, ec);
    if (ec)
      return Status::Io("cannot link to " + (source / item).string() + ": " + ec.message())
          .InFile((target / item).string());
  }
  return {};
}

// Counts from 1 and pads with zeros to the width of `count`, at least two digits: index 0 of 7
// gives "01", index 4 of 120 gives "005". Names of equal width sort in library order.
std::string MemberFolder(std::size_t index, std::size_t count) {
  std::string number = std::to_string(index + 1);
  const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
  return std::string(width - std::min(width, number.size()), '0') + number;
}

}  // namespace

Status BuildLibrary(const BuildOptions& options, LibraryBuildReport& report, const BuildProgress& progress,
                    const MemberStarted& started, std::size_t limit) {
  report = {};
  LibraryPlan plan;
  if (Status s = PlanLibrary(options.corpusDir, plan, limit); !s.ok()) return s;
  report.records = plan.records;
  // What fits one data set is built as it always was, unless a library
  // stands where it goes: BuildDataSet would refuse to replace it.
  if (plan.fits && !CLibrary::IsLibrary(options.outDir)) return BuildDataSet(options, progress);

  AtomicOutput output(options.outDir, AtomicOutput::Kind::kLibrary);
  if (Status s = output.Begin(); !s.ok()) return s;
  BuildOptions member = options;
  if (plan.fits) {
    // The data set fills the staging folder itself, with no member folder, and report.members
    // stays empty.
    member.outDir = output.StagingFolder();
    if (Status s = BuildDataSet(member, progress); !s.ok()) return s;
    return output.Commit();
  }
  const fs::path corpora = fs::path(output.StagingFolder()) / ".corpus";
  for (std::size_t i = 0; i < plan.members.size(); ++i) {
    const PlannedMember& planned = plan.members[i];
    LibraryMember listed{planned.name, MemberFolder(i, plan.members.size()), 0};
    if (started) started(i, plan.members.size(), listed);
    const fs::path corpus = corpora / listed.folder;
    if (Status s = MakeMemberCorpus(options.corpusDir, planned, corpus); !s.ok()) return s;
    member.corpusDir = corpus.string();
    member.outDir = JoinPath(output.StagingFolder(), listed.folder);
    if (Status s = BuildDataSet(member, progress); !s.ok()) return InMember(s, listed);
    report.members.push_back(std::move(listed));
  }
  std::error_code ec;
  // Must come before Commit, or the link trees would go into the finished library. remove_all
  // deletes the links themselves and does not follow them into the corpus.
  fs::remove_all(corpora, ec);
  const std::string text = CLibrary::Encode(report.members);
  const std::string libraryFile = JoinPath(output.StagingFolder(), format::kLibraryFileName);
  FILE* f = std::fopen(libraryFile.c_str(), "wb");
  if (!f) return Status::Io(std::string("cannot create: ") + std::strerror(errno)).InFile(libraryFile);
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write; buffered bytes may
  // also fail only at this point.
  if (std::fclose(f) != 0 || !written) return Status::Io("cannot write").InFile(libraryFile);
  return output.Commit();
}

}  // namespace nadr
