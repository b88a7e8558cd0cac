/*
 * Turns a tree of import nodes into nested folders of page files. WriteCorpus checks the limits,
 * builds the whole tree in a temporary sibling of the output, adds the marker file and then swaps
 * the folder into place, so a failure while writing costs just the temporary folder. TreeWriter
 * walks the tree depth first and calls back for the pages of a volume when it reaches it, holding
 * one volume's pages at a time. Warnings and totals gather in the caller's summary on the way,
 * also when the import fails later.
 */
#include "import/corpuswriter.h"

#include <stdio.h>  // renameat2
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "text/codeconverter.h"
#include "data/corpustree.h"
#include "data/datafile.h"
#include "data/format.h"
#include "import/sourcetext.h"

namespace fs = std::filesystem;

namespace nadr::import {

namespace {

Status WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return Status::Io(path + ": cannot write: " + std::strerror(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at this point, so a full disk can first show as a
  // failing fclose. The call stands left of && so that the file is closed after a short write too.
  ok = std::fclose(f) == 0 && ok;
  return ok ? Status() : Status::Io(path + ": cannot write: " + std::strerror(errno));
}

struct TreeCounts {
  std::size_t records = 0;
  std::size_t depth = 0;
  std::size_t volumes = 0;
};

// Adds to `counts`, so the caller starts with a fresh one and level 1. One category with one book
// of two volumes gives 4 records, depth 3 and 2 volumes.
void CountTree(const std::vector<ImportNode>& nodes, std::size_t level, TreeCounts& counts) {
  for (const ImportNode& node : nodes) {
    ++counts.records;
    counts.depth = std::max(counts.depth, level);
    if (node.IsVolume()) ++counts.volumes;
    CountTree(node.children, level + 1, counts);
  }
}

// The text (a node whose children are all volumes) that needs the most
// records in a data set of its own: itself, its volumes and the
// categories above it.
struct TextTooLarge {
  std::string name;
  std::size_t records = 0;
};

// `level` is 1 for the top nodes, so it counts the node itself and the categories above it: a book
// at level 3 with 40 volumes needs 3 + 40 = 43 records. A node without children passes all_of and
// counts as a text too. Among equals the first one found is kept.
TextTooLarge LargestText(const std::vector<ImportNode>& nodes, std::size_t level) {
  TextTooLarge largest;
  for (const ImportNode& node : nodes) {
    if (node.IsVolume()) continue;
    const bool text = std::all_of(node.children.begin(), node.children.end(),
                                  [](const ImportNode& child) { return child.IsVolume(); });
    TextTooLarge found =
        text ? TextTooLarge{node.name, level + node.children.size()} : LargestText(node.children, level + 1);
    if (found.records > largest.records) largest = std::move(found);
  }
  return largest;
}

// A display name that a folder name and a contents record can hold:
// no "/" or control characters, at most 99 UTF-16 units, and short enough
// in UTF-8 for a file name with its prefix. Adds a warning when clipped.
std::string FolderDisplayName(const std::string& name, ImportSummary& summary) {
  std::string clean;
  for (std::size_t i = 0; i < name.size();) {
    // Taking at least one byte keeps the loop moving even where the sequence length comes back as
    // 0.
    const std::size_t n = std::max<std::size_t>(1, Utf8SequenceLength(name, i));
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '/')
      clean += "／";
    else if (c >= 0x20 && c != 0x7F)
      clean.append(name, i, n);
    i += n;
  }
  if (clean.empty()) clean = "無題";
  std::string clipped;
  std::size_t units = 0;
  for (std::size_t i = 0; i < clean.size();) {
    const std::size_t n = std::max<std::size_t>(1, Utf8SequenceLength(clean, i));
    // A four-byte sequence is a code point above U+FFFF, which UTF-16 writes as a surrogate pair.
    const std::size_t u = n == 4 ? 2 : 1;
    // Whole characters are taken until either limit would be passed. For three-byte CJK characters
    // the bytes run out first: 80 of them make 240, so the 81st ends the loop at 80 units. The
    // rest of a 255-byte file name is left for the prefix.
    if (units + u > format::kContentsNameUnits - 1 || clipped.size() + n > 240) break;
    clipped.append(clean, i, n);
    units += u;
    i += n;
  }
  if (clipped.size() < clean.size())
    summary.warnings.push_back("name \"" + clean + "\" is longer than a contents record holds; shown as \"" + clipped +
                               "\"");
  return clipped;
}

class TreeWriter {
 public:
  TreeWriter(const VolumePages& pages, ImportSummary& summary, const ImportProgress& progress, std::size_t volumes)
      : m_pages(pages), m_summary(summary), m_progress(progress), m_volumes(volumes) {}

  Status Write(const std::vector<ImportNode>& nodes, const fs::path& folder) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const ImportNode& node = nodes[i];
      const std::string name = FolderDisplayName(node.name, m_summary);
      const fs::path path = folder / corpustree::FolderName(i + 1, name);
      std::error_code ec;
      fs::create_directory(path, ec);
      if (ec) return Status::Io(path.string() + ": cannot create: " + ec.message());
      // The callback gets this path with the volume's own name last, in the clipped form the
      // folders use. The pop comes before the status check, so the path is balanced on failure
      // too.
      m_path.push_back(name);
      Status s = node.IsVolume() ? WriteVolume(node, path) : Write(node.children, path);
      m_path.pop_back();
      if (!s.ok()) return s;
    }
    return {};
  }

 private:
  Status WriteVolume(const ImportNode& volume, const fs::path& folder) {
    m_html.clear();
    if (Status s = m_pages(volume, m_path, m_html); !s.ok()) return s;
    constexpr auto kMaxPages = static_cast<std::size_t>(corpustree::kMaxPageNumber);
    // Tested before the first page file is written, as the page count is known only once the
    // callback has run.
    if (m_html.size() > kMaxPages)
      return Status::Limit(volume.source + ": " + std::to_string(m_html.size()) + " pages, " +
                           std::to_string(m_html.size() - kMaxPages) + " more than the " + std::to_string(kMaxPages) +
                           " that one volume holds; split the file");
    for (std::size_t p = 0; p < m_html.size(); ++p) {
      const std::string name = corpustree::PageFileName(p + 1, m_html.size());
      if (Status s = WriteFile((folder / name).string(), m_html[p]); !s.ok()) return s;
    }
    ++m_summary.volumes;
    m_summary.pages += m_html.size();
    if (m_progress) m_progress(++m_done, m_volumes);
    return {};
  }

  const VolumePages& m_pages;
  ImportSummary& m_summary;
  const ImportProgress& m_progress;
  std::size_t m_volumes;
  std::size_t m_done = 0;
  std::vector<std::string> m_path;
  std::vector<std::string> m_html;
};

// An error while looking counts as "not replaceable", so a folder that cannot be read is refused
// rather than overwritten.
bool IsReplaceable(const fs::path& out) {
  std::error_code ec;
  if (fs::exists(out / kImportMarkerFile, ec)) return true;
  return fs::is_empty(out, ec) && !ec;
}

// Puts the finished tree in place of `out`: an atomic swap where the file
// system offers one, else the old folder moved aside first.
Status PutInPlace(const fs::path& temp, const fs::path& out) {
  std::error_code ec;
  if (!fs::exists(out, ec)) {
    if (::rename(temp.c_str(), out.c_str()) != 0)
      return Status::Io(out.string() + ": cannot rename the finished corpus into place: " + std::strerror(errno));
    return {};
  }
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, out.c_str(), RENAME_EXCHANGE) == 0) {
    // The new corpus is already in place here, so a failure to delete the old one is ignored and
    // does not fail the import.
    fs::remove_all(temp, ec);  // now the old corpus
    return {};
  }
  // Reached when the exchange fails for whatever reason. Between the two renames below `out` does
  // not exist; if the second one fails, the old corpus is moved back under its name.
  const fs::path old = temp.string() + ".old";
  if (::rename(out.c_str(), old.c_str()) != 0)
    return Status::Io(out.string() + ": cannot move the old corpus aside: " + std::strerror(errno));
  if (::rename(temp.c_str(), out.c_str()) != 0) {
    // Saved because the rename back may overwrite errno before the message is made.
    const int error = errno;
    ::rename(old.c_str(), out.c_str());
    return Status::Io(out.string() + ": cannot rename the finished corpus into place: " + std::strerror(error));
  }
  fs::remove_all(old, ec);
  return {};
}

}  // namespace

Status CheckTreeLimits(const std::vector<ImportNode>& tree) {
  TreeCounts counts;
  CountTree(tree, 1, counts);
  const auto maxRecords = static_cast<std::size_t>(format::kMaxContentsRecords);
  // A selection past one data set is built as a library, a text or a run
  // of texts to a member; only a text that fills more than a member alone
  // cannot be placed.
  if (counts.records > maxRecords)
    if (const TextTooLarge text = LargestText(tree, 1); text.records > maxRecords)
      return Status::Limit("the selection needs " + std::to_string(counts.records) +
                           " contents records (categories, books and volumes), " +
                           std::to_string(counts.records - maxRecords) + " more than the " +
                           std::to_string(maxRecords) + " a data set holds, and its text \"" + text.name +
                           "\" alone needs " + std::to_string(text.records) +
                           " with the categories above it, more than one data set of a library holds; "
                           "import it in parts");
  // Depth is tested for trees of every size: splitting a tree into several data sets does not make
  // it less nested.
  const auto maxLevels = static_cast<std::size_t>(format::kMaxContentsLevel);
  if (counts.depth > maxLevels)
    return Status::Limit("the selection nests " + std::to_string(counts.depth) + " levels deep, " +
                         std::to_string(counts.depth - maxLevels) + " more than the " + std::to_string(maxLevels) +
                         " that contents records hold");
  return {};
}

Status WriteCorpus(const std::vector<ImportNode>& tree, const std::string& outDir, const VolumePages& pages,
                   ImportSummary& summary, const ImportProgress& progress) {
  if (Status s = CheckTreeLimits(tree); !s.ok()) return s;
  TreeCounts counts;
  // Counted again here for the volume total that the progress callback reports.
  CountTree(tree, 1, counts);

  std::error_code ec;
  // Made absolute because a bare "corpus" has an empty parent path, and the temporary folder below
  // needs a real one.
  fs::path out = fs::absolute(fs::path(outDir).lexically_normal(), ec);
  if (!out.has_filename()) out = out.parent_path();  // "corpus/"
  if (fs::exists(out, ec)) {
    if (!fs::is_directory(out, ec)) return Status::Usage(outDir + ": exists and is not a folder");
    if (!IsReplaceable(out))
      return Status::Usage(outDir + ": exists and was not written by an import; choose another folder or empty it");
  }
  fs::create_directories(out.parent_path(), ec);
  if (ec) return Status::Io(out.parent_path().string() + ": cannot create: " + ec.message());

  // The temporary folder must share the output's parent, since rename cannot cross file systems.
  // For /data/corpus the pattern is /data/.corpus.import-XXXXXX, and mkdtemp replaces the X's
  // inside `pattern` itself.
  std::string pattern =
      (out.parent_path() / std::string(".").append(out.filename().string()).append(".import-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    return Status::Io(out.parent_path().string() + ": cannot make a temporary folder: " + std::strerror(errno));
  const fs::path temp = pattern;
  // mkdtemp makes the folder private; the corpus gets the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The umask can be read only by setting it, hence the pair of calls above. With a umask of 022
  // the folder gets 0755.
  fs::permissions(temp, static_cast<fs::perms>(0777 & ~mask), ec);

  TreeWriter writer(pages, summary, progress, counts.volumes);
  Status s = writer.Write(tree, temp);
  // Written after the last volume, so a tree that broke off midway does not carry the marker.
  if (s.ok()) s = WriteFile((temp / kImportMarkerFile).string(), "written by nadr-cli import\n");
  if (s.ok()) s = PutInPlace(temp, out);
  // When PutInPlace fails, `temp` still names the new tree and not the old corpus, so this removes
  // just what this run wrote.
  if (!s.ok()) {
    fs::remove_all(temp, ec);
    return s;
  }
  return {};
}

}  // namespace nadr::import
