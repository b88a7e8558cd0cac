/*
 * Imports juan files into a corpus in two passes. Collect checks the files of each source and
 * records path, volume name and title by text id and juan number; Tree and Book then arrange the
 * texts under sections and classes. WriteCorpus walks that tree and calls back into Run's lambda,
 * which loads a juan file a second time and parses it into pages. The texts are thus not held in
 * memory between the passes, and a file must still be readable in the second one.
 */
#include "import/kanripoimporter.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "import/kanripocatalog.h"
#include "import/kanripogaiji.h"
#include "import/kanripojuan.h"
#include "import/pagecell.h"
#include "import/sourcetext.h"

namespace fs = std::filesystem;

namespace nadr::import {

namespace {

struct JuanFile {
  std::string path;
  std::string label;  // volume name
};

struct Text {
  std::string title;
  int titleJuan = 0;              // the juan the title was taken from
  std::map<int, JuanFile> juans;  // by juan number
};

// "KR1a0002_001.txt": the text id and the juan number.
bool ParseJuanFileName(const std::string& name, std::string& id, int& juan) {
  if (!name.ends_with(".txt")) return false;
  const std::size_t underscore = name.rfind('_');
  // An id of at least four characters is required, so "KR1_001.txt" is refused and id[2] below
  // exists.
  if (underscore == std::string::npos || underscore < 4) return false;
  // In "KR1a0002_001.txt" the underscore is at 8 and the size is 16, so 16 - 4 - 8 - 1 gives the 3
  // digits.
  const std::string digits = name.substr(underscore + 1, name.size() - 4 - underscore - 1);
  if (digits.empty() || digits.size() > 4 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // `id` is overwritten before the last checks, so it means something only when the function
  // returns true; `juan` is set on success alone.
  id = name.substr(0, underscore);
  if (!id.starts_with("KR") || id[2] < '0' || id[2] > '9') return false;
  if (!std::all_of(id.begin(), id.end(),
                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
    return false;
  // At most four digits get here, so stoi cannot overflow.
  juan = std::stoi(digits);
  return true;
}

// The juan files of a folder; when it holds none, those of its sub-folders
// (a folder of clones).
std::vector<fs::path> JuanFilesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  std::vector<fs::path> subfolders;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields no entries instead of
  // throwing.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::string id;
    int juan;
    if (e.is_regular_file(ec) && ParseJuanFileName(e.path().filename().string(), id, juan))
      files.push_back(e.path());
    else if (e.is_directory(ec) && !e.path().filename().string().starts_with("."))
      subfolders.push_back(e.path());
  }
  if (files.empty()) {
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& sub : subfolders)
      for (const fs::directory_entry& e : fs::directory_iterator(sub, ec)) {
        std::string id;
        int juan;
        if (e.is_regular_file(ec) && ParseJuanFileName(e.path().filename().string(), id, juan))
          files.push_back(e.path());
      }
  }
  // Sorted by full path, which settles the file that Collect sees first when two clones hold the
  // same juan.
  std::sort(files.begin(), files.end());
  return files;
}

class KanripoImporter {
 public:
  KanripoImporter(const KanripoOptions& options, ImportSummary& summary) : m_options(options), m_summary(summary) {}

  Status Run(const ImportProgress& progress) {
    if (m_options.pageChars == 0 || m_options.pageChars > kMaxPageCharacters)
      return Status::Usage("page size of " + std::to_string(m_options.pageChars) + " characters; give 1 to " +
                           std::to_string(kMaxPageCharacters));
    if (!m_options.catalogDir.empty())
      if (Status s = ReadKanripoCatalog(m_options.catalogDir, m_catalog); !s.ok()) return s;
    if (!m_options.gaijiDir.empty())
      if (Status s = m_gaiji.Load(m_options.gaijiDir); !s.ok()) return s;
    for (const std::string& source : m_options.sources)
      if (Status s = Collect(source); !s.ok()) {
        if (!m_options.keepGoing) return s;
        // With keepGoing a refused source is noted and the next one is tried; the import then
        // fails only if no text was collected at all.
        m_summary.refused.push_back(s.message());
      }
    if (m_texts.empty()) return Status::Corrupt("no juan file with text in the selection; nothing to import");
    // Tree must run before WriteCorpus: Book fills m_bookTitles on the way, and the callback's
    // at() would throw for a file that is not in it.
    std::vector<ImportNode> tree = Tree();
    m_summary.texts = m_texts.size();
    return WriteCorpus(
        tree, m_options.outDir,
        [this](const ImportNode& volume, const std::vector<std::string>& path, std::vector<std::string>& pages) {
          SourceText text;
          if (Status s = text.Load(volume.source); !s.ok()) return s;
          // path: categories, book, volume; the book shows as "title id".
          JuanOptions juan;
          juan.title = m_bookTitles.at(volume.source);
          juan.volume = path.back();
          juan.pageChars = m_options.pageChars;
          // A null pointer tells the parser that there is no table, as when no folder was given.
          juan.gaiji = m_gaiji.Size() > 0 ? &m_gaiji : nullptr;
          ParseKanripoJuan(text, juan, pages, m_summary);
          return Status();
        },
        m_summary, progress);
  }

 private:
  Status Collect(const std::string& source) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return Status::Io(source + ": not a folder");
    std::vector<fs::path> files = JuanFilesOf(source);
    if (files.empty())
      return Status::Io(source + ": no juan files (named like KR1a0002_001.txt) here or one folder down");
    for (const fs::path& file : files) {
      std::string id;
      int juan = 0;
      // The result needs no check, since JuanFilesOf lets through only names that parse.
      ParseJuanFileName(file.filename().string(), id, juan);
      // Creates the entry before it is known whether the file has text; the erase_if at the end
      // removes entries that stayed empty. m_texts lasts over all sources, so a juan repeated in a
      // later source is found as well.
      Text& text = m_texts[id];
      if (text.juans.contains(juan)) {
        m_summary.warnings.push_back(file.string() + ": juan " + std::to_string(juan) + " of " + id +
                                     " was already taken from " + text.juans[juan].path + "; left out");
        continue;
      }
      SourceText juanText;
      if (Status s = juanText.Load(file.string()); !s.ok()) {
        if (!m_options.keepGoing) return s;
        m_summary.refused.push_back(s.message());
        continue;
      }
      if (!HasKanripoText(juanText)) {
        m_summary.warnings.push_back(file.string() + ":1: no text besides header lines; the juan is left out");
        continue;
      }
      const KanripoHeader header = ReadKanripoHeader(juanText);
      if (header.juan.empty())
        m_summary.warnings.push_back(file.string() + ":1: no \"#+PROPERTY: JUAN\" line; the volume is named \"" +
                                     KanripoVolumeName("", juan) + "\" after the file name");
      // The title comes from the first juan that gives one.
      if (!header.title.empty() && (text.title.empty() || juan < text.titleJuan)) {
        // Files of several sources need not come in juan order: a title first taken from juan 5 is
        // replaced when a later source brings juan 2 with a title of its own.
        text.title = header.title;
        text.titleJuan = juan;
      }
      // Stored only after the file has loaded and shown some text, so a refused or empty file
      // leaves its number free for another source.
      text.juans[juan] = {file.string(), KanripoVolumeName(header.juan, juan)};
    }
    // A text without juans would otherwise count as a book, get a folder with no volumes and hide
    // an empty selection from Run's test.
    std::erase_if(m_texts, [](const auto& t) { return t.second.juans.empty(); });
    return {};
  }

  // Looks in the catalog first, then in the fixed section names. A class code gets this far only
  // when a catalog folder was given, so the warning can name that folder.
  std::string CategoryName(const std::string& code) {
    if (auto it = m_catalog.names.find(code); it != m_catalog.names.end()) return it->second;
    if (code.size() == 3) return KanripoSectionName(code);
    m_summary.warnings.push_back(m_options.catalogDir + ": no class " + code + " in the catalog; named by its code");
    return code;
  }

  std::vector<ImportNode> Tree() {
    // section -> class (with a catalog) -> texts, each in code order.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> sections;
    // With a catalog "KR1a0002" goes under "KR1" and then "KR1a". Without one the class code is
    // empty and the books hang directly under "KR1".
    const bool twoLevels = !m_options.catalogDir.empty();
    for (const auto& [id, text] : m_texts)
      sections[id.substr(0, 3)][twoLevels && id.size() > 3 ? id.substr(0, 4) : ""].push_back(id);
    std::vector<ImportNode> tree;
    for (const auto& [sectionCode, classes] : sections) {
      ImportNode& section = tree.emplace_back();
      section.name = CategoryName(sectionCode);
      for (const auto& [classCode, ids] : classes) {
        std::vector<ImportNode>* books = &section.children;
        if (!classCode.empty()) {
          ImportNode& klass = section.children.emplace_back();
          klass.name = CategoryName(classCode);
          // Points into the last element of section.children. It holds for the loop below because
          // the next class is appended only after that loop ends, and `books` is then set anew.
          books = &klass.children;
        }
        for (const std::string& id : ids) books->push_back(Book(id, m_texts.at(id)));
      }
    }
    return tree;
  }

  // The title comes from the juan headers, else from the catalog, else the id stands in. The
  // folder shows "子夏易傳 KR1a0002", while the pages get the title without the id.
  ImportNode Book(const std::string& id, const Text& text) {
    std::string title = text.title;
    if (title.empty())
      if (auto it = m_catalog.titles.find(id); it != m_catalog.titles.end()) title = it->second;
    ImportNode book;
    book.name = title.empty() ? id : title + " " + id;
    for (const auto& [juan, file] : text.juans) {
      ImportNode& volume = book.children.emplace_back();
      volume.name = file.label;
      volume.source = file.path;
      // Keyed by file path because the callback knows a volume by its source and display names
      // alone.
      m_bookTitles[file.path] = title.empty() ? id : title;
    }
    return book;
  }

  const KanripoOptions& m_options;
  ImportSummary& m_summary;
  KanripoCatalog m_catalog;
  KanripoGaiji m_gaiji;
  std::map<std::string, Text> m_texts;
  std::map<std::string, std::string> m_bookTitles;  // by juan file
};

}  // namespace

Status ImportKanripo(const KanripoOptions& options, ImportSummary& summary, const ImportProgress& progress) {
  return KanripoImporter(options, summary).Run(progress);
}

}  // namespace nadr::import
