#include "data/libraryplan.h"

#include <algorithm>
#include <filesystem>

#include "data/corpustree.h"

namespace fs = std::filesystem;

namespace nadr {

namespace {

// A folder of the tree as the builder reads it: one contents record each;
// a folder holding page files is a volume, and what lies below it is not
// read.
struct TreeFolder {
  std::string name;  // on disk: "01_經部"
  std::size_t records = 1;
  bool volume = false;
  std::vector<TreeFolder> children;

  // A text: a folder of volumes. Texts are what runs are made of; any
  // other folder is a group (a section or a class) cut by its children.
  bool IsText() const {
    return !volume && std::all_of(children.begin(), children.end(), [](const TreeFolder& c) { return c.volume; });
  }
};

std::vector<fs::path> SortedFolders(const fs::path& folder, bool& hasPages) {
  std::vector<fs::path> folders;
  hasPages = false;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    std::error_code ec;
    if (e.is_directory(ec))
      folders.push_back(e.path());
    else if (e.is_regular_file(ec) && corpustree::PageNumberOfFile(e.path().filename().string()))
      hasPages = true;
  }
  // Byte order of the names, as the corpus format fixes it.
  std::sort(folders.begin(), folders.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return folders;
}

void ReadFolder(const fs::path& path, int level, TreeFolder& folder) {
  folder.name = path.filename().string();
  bool hasPages = false;
  std::vector<fs::path> children = SortedFolders(path, hasPages);
  // An empty folder at volume depth is an empty volume, as the builder reads it.
  if (hasPages || (children.empty() && level >= 3)) {
    folder.volume = true;
    return;
  }
  for (const fs::path& child : children) {
    folder.children.emplace_back();
    ReadFolder(child, level + 1, folder.children.back());
    folder.records += folder.children.back().records;
  }
}

class Planner {
 public:
  Planner(std::size_t limit, std::vector<PlannedMember>& out) : m_limit(limit), m_out(out) {}

  // `folder` under `parents` (names on disk) and `shown` (their shown names).
  Status Place(const TreeFolder& folder, std::vector<std::string>& parents, std::vector<std::string>& shown) {
    shown.push_back(corpustree::DisplayName(folder.name));
    Status s = PlaceShown(folder, parents, shown);
    shown.pop_back();
    return s;
  }

 private:
  Status PlaceShown(const TreeFolder& folder, std::vector<std::string>& parents, std::vector<std::string>& shown) {
    if (parents.size() + folder.records <= m_limit) {
      Add(Join(shown), parents, {folder.name}, parents.size() + folder.records);
      return {};
    }
    parents.push_back(folder.name);
    Status s = Cut(folder, parents, shown);
    parents.pop_back();
    return s;
  }

  // The children of a folder that does not fit: groups one by one, texts
  // in runs of consecutive texts (numbered when the folder makes more than
  // one member).
  Status Cut(const TreeFolder& folder, std::vector<std::string>& parents, std::vector<std::string>& shown) {
    std::vector<const TreeFolder*> run;
    std::size_t runRecords = 0;
    std::vector<std::size_t> runMembers;
    auto endRun = [&] {
      if (run.empty()) return;
      std::vector<std::string> items;
      for (const TreeFolder* t : run) items.push_back(t->name);
      runMembers.push_back(m_out.size());
      Add(Join(shown), parents, std::move(items), parents.size() + runRecords);
      run.clear();
      runRecords = 0;
    };
    for (const TreeFolder& child : folder.children) {
      if (!child.IsText() && !child.volume) {
        endRun();
        if (Status s = Place(child, parents, shown); !s.ok()) return s;
        continue;
      }
      if (parents.size() + child.records > m_limit)
        return Status::Limit(JoinPath(parents, child.name) + ": the text needs " +
                             std::to_string(parents.size() + child.records) +
                             " contents records with its volumes and the " + std::to_string(parents.size()) +
                             " folders above it, more than the " + std::to_string(m_limit) +
                             " that one data set holds; a text is never cut");
      if (parents.size() + runRecords + child.records > m_limit) endRun();
      run.push_back(&child);
      runRecords += child.records;
    }
    endRun();
    // A folder cut into several runs numbers them; members of its groups
    // are named by the groups.
    if (runMembers.size() > 1)
      for (std::size_t i = 0; i < runMembers.size(); ++i) m_out[runMembers[i]].name += " " + std::to_string(i + 1);
    return {};
  }

  void Add(std::string name, const std::vector<std::string>& parents, std::vector<std::string> items,
           std::size_t records) {
    m_out.push_back({std::move(name), parents, std::move(items), records});
  }

  static std::string Join(const std::vector<std::string>& shown) {
    std::string out;
    for (const std::string& s : shown) out += (out.empty() ? "" : " ") + s;
    return out;
  }
  static std::string JoinPath(const std::vector<std::string>& parents, const std::string& name) {
    std::string out;
    for (const std::string& p : parents) out += p + "/";
    return out + name;
  }

  std::size_t m_limit;
  std::vector<PlannedMember>& m_out;
};

// Names shown in the library file must differ and hold no control
// character (a folder name may hold a tab).
void MakeNamesUsable(std::vector<PlannedMember>& members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::string& name = members[i].name;
    for (char& c : name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (name.empty()) name = "?";
    const std::string base = name;
    for (int n = 2;; ++n) {
      bool taken = false;
      for (std::size_t j = 0; j < i && !taken; ++j) taken = members[j].name == name;
      if (!taken) break;
      name = base + " (" + std::to_string(n) + ")";
    }
  }
}

}  // namespace

Status PlanLibrary(const std::string& corpusDir, LibraryPlan& plan, std::size_t limit) {
  plan = {};
  std::error_code ec;
  if (!fs::is_directory(corpusDir, ec)) return Status::Io(corpusDir + ": not a folder");
  std::vector<TreeFolder> top;
  try {
    bool hasPages = false;
    for (const fs::path& path : SortedFolders(corpusDir, hasPages)) {
      top.emplace_back();
      ReadFolder(path, 1, top.back());
      plan.records += top.back().records;
    }
  } catch (const fs::filesystem_error& e) {
    return Status::Io(e.what());
  }
  plan.fits = plan.records <= limit;
  if (plan.fits) return {};
  Planner planner(limit, plan.members);
  std::vector<std::string> parents, shown;
  for (const TreeFolder& folder : top)
    if (Status s = planner.Place(folder, parents, shown); !s.ok()) return s;
  MakeNamesUsable(plan.members);
  return {};
}

}  // namespace nadr
