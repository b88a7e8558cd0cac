/*
 * Turns a folder tree of .txt files into categories, books and volumes, and cuts each volume into
 * pages. TextTreeImporter checks the options, then Node walks the tree and loads every file it
 * takes, so a bad one stops the import before WriteCorpus is called. WriteCorpus gets a callback
 * that loads a volume again and runs a VolumeParser on it. The parser pairs the note markers over
 * the whole text first, then feeds a PageCell line by line and appends each finished page. Both
 * classes add to the same ImportSummary.
 */
#include "import/textimporter.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "data/format.h"
#include "import/notemarkers.h"
#include "import/pagecell.h"
#include "import/sourcetext.h"

namespace fs = std::filesystem;

namespace nadr::import {

namespace {

// An empty line is blank too. A form feed is not, so a line that holds one reaches Inline and can
// end the page.
bool IsBlank(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == ' ' || line[i] == '\t')
      ++i;
    else if (line.substr(i).starts_with("\xE3\x80\x80"))
      i += 3;  // U+3000
    else
      return false;
  }
  return true;
}

// Holds references to its arguments, so they must outlive it. One object parses one volume, as the
// cell and its character total are not reset between runs.
class VolumeParser {
 public:
  VolumeParser(const TextImportOptions& options, const SourceText& text, const std::string& book,
               const std::string& volume, std::vector<std::string>& pages, ImportSummary& summary)
      : m_options(options),
        m_text(text),
        m_book(book),
        m_volume(volume),
        m_pages(pages),
        m_summary(summary),
        m_notes(options.noteOpen, options.noteClose) {}

  void Run() {
    const std::vector<SourceLine>& lines = m_text.Lines();
    // A single form feed anywhere in the file turns off page ends by length for the whole file;
    // only the kMaxPageCharacters cut in Inline still applies.
    m_formFeeds = std::any_of(lines.begin(), lines.end(),
                              [](const SourceLine& l) { return l.text.find('\f') != std::string_view::npos; });
    // Has to precede the loop, since Inline asks for the role of markers whose partner may stand
    // many lines further on.
    m_notes.Match(m_text, lines, m_summary.warnings);
    for (m_line = 0; m_line < lines.size(); ++m_line) {
      const std::string_view text = lines[m_line].text;
      if (IsBlank(text)) {
        m_cell.ParagraphEnd();
        continue;
      }
      Inline(text);
      m_cell.LineEnd();
      // Tested only after a whole line: with pageChars at 400 and lines of 150 characters, the
      // page ends after the third line, at 450.
      if (!m_formFeeds && m_cell.PageCharacters() >= m_options.pageChars) FinishPage();
    }
    FinishPage();
    // The cell counts across its pages, so this adds the volume's total once.
    m_summary.characters += m_cell.Characters();
  }

 private:
  void Inline(std::string_view text) {
    // `run` is the first byte not yet given to the cell and runChars the characters counted since.
    // After a flush the caller must move `run` itself, or the same bytes would be written again.
    std::size_t run = 0, runChars = 0;
    const auto flush = [&](std::size_t end) {
      if (end > run) m_cell.Text(text.substr(run, end - run));
      runChars = 0;
    };
    const std::string& open = m_notes.Open();
    const std::string& close = m_notes.Close();
    for (std::size_t i = 0; i < text.size();) {
      const NoteMarkers::Role role = m_notes.At(m_line, i);
      if (role != NoteMarkers::Role::kText) {
        flush(i);
        // No marker text is passed on, so the page shows the note without its brackets.
        role == NoteMarkers::Role::kOpen ? m_cell.OpenNote() : m_cell.CloseNote();
        i += role == NoteMarkers::Role::kOpen ? open.size() : close.size();
        run = i;
      } else if (text[i] == '\f') {
        flush(i);
        FinishPage();
        run = ++i;
      } else {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++runChars;
        // The sum grows only at the first byte of a character, so the cut never splits one. With
        // 20000 characters reached, the next makes 20001: the page is finished without it, and it
        // becomes the first of the new page.
        if (m_cell.PageCharacters() + runChars > kMaxPageCharacters) {
          flush(i);
          FinishPage();
          run = i;
          runChars = 1;
        }
        ++i;
      }
    }
    flush(text.size());
  }

  // Pages without text (two form feeds in a row, a form feed at the end)
  // are not kept.
  void FinishPage() {
    if (!m_cell.HasText()) {
      // The result is thrown away; the call is made to reset the cell, while a note still open
      // carries on.
      m_cell.TakePage();
      return;
    }
    // Taken from the pages already in the list, so a page dropped for lack of text leaves no gap
    // in the numbers.
    const int number = static_cast<int>(m_pages.size()) + 1;
    std::string margin;
    AppendEscaped(m_book, margin);
    margin += "<br>";
    AppendEscaped(m_volume, margin);
    margin += "<br>" + std::to_string(number);
    // The title goes in unescaped because PageHtml escapes it, whereas the margin had to be
    // escaped above.
    m_pages.push_back(
        PageHtml(m_book + " " + m_volume + " " + std::to_string(number), number, m_cell.TakePage(), margin));
  }

  const TextImportOptions& m_options;
  const SourceText& m_text;
  const std::string& m_book;
  const std::string& m_volume;
  std::vector<std::string>& m_pages;
  ImportSummary& m_summary;
  NoteMarkers m_notes;
  PageCell m_cell;
  // Zero-based index into Lines(), the key that m_notes.At expects, not the line number shown in
  // messages.
  std::size_t m_line = 0;
  bool m_formFeeds = false;
};

class TextTreeImporter {
 public:
  TextTreeImporter(const TextImportOptions& options, ImportSummary& summary) : m_options(options), m_summary(summary) {}

  Status Run(const ImportProgress& progress) {
    std::error_code ec;
    // The error code overload does not throw, so a path that cannot be examined is refused like
    // one that is no folder.
    if (!fs::is_directory(m_options.sourceDir, ec)) return Status::Io(m_options.sourceDir + ": not a folder");
    if (m_options.pageChars == 0 || m_options.pageChars > kMaxPageCharacters)
      return Status::Usage("page size of " + std::to_string(m_options.pageChars) + " characters; give 1 to " +
                           std::to_string(kMaxPageCharacters));
    // Inline steps over a marker by its length, so an empty one would not move it forward.
    if (m_options.noteOpen.empty() || m_options.noteClose.empty())
      return Status::Usage("the note markers must not be empty");
    fs::path root = fs::path(m_options.sourceDir).lexically_normal();
    // A path ending in a separator has an empty last part: "books/" becomes "books", which gives
    // the root its name.
    if (!root.has_filename()) root = root.parent_path();
    std::string rootName = ShownName(fs::absolute(root, ec).filename().string());
    std::optional<ImportNode> top;
    if (Status s = Node(root, rootName, 1, top); !s.ok()) return s;
    if (!top) return Status::Corrupt(m_options.sourceDir + ": no .txt file with text; nothing to import");
    std::vector<ImportNode> tree;
    // A child is a category when its first child is not a volume. One book among the children is
    // enough to make this false.
    const bool allCategories = std::all_of(top->children.begin(), top->children.end(), [](const ImportNode& n) {
      return !n.children.empty() && !n.children.front().IsVolume();
    });
    if (top->children.empty() || top->children.front().IsVolume()) {
      tree.push_back({rootName, {std::move(*top)}, {}});  // a book alone gets a category
    } else if (allCategories) {
      // The root only gathers categories here, so they move up to the top level and its own name
      // is not used.
      tree = std::move(top->children);
    } else {
      tree.push_back(std::move(*top));
    }
    return WriteCorpus(
        tree, m_options.outDir,
        [this](const ImportNode& volume, const std::vector<std::string>& path, std::vector<std::string>& pages) {
          SourceText text;
          if (Status s = text.Load(volume.source); !s.ok()) return s;
          // The last two names on the path are the book and the volume, as Node places every
          // volume directly in a book.
          ParseTextVolume(m_options, text, path[path.size() - 2], path.back(), pages, m_summary);
          return Status();
        },
        m_summary, progress);
  }

 private:
  // The node of a folder: a book when it holds text files and no folder
  // with text, a category when it holds such folders (its own files then
  // make a book named after it, first among its children), nothing when
  // neither.
  Status Node(const fs::path& folder, const std::string& name, int depth, std::optional<ImportNode>& node) {
    // Deeper than contents records reach (or a link that loops back): refused
    // here, before the walk goes on until the path is too long.
    if (depth > format::kMaxContentsLevel)
      return Status::Limit(folder.string() + ": folders nest deeper than the " +
                           std::to_string(format::kMaxContentsLevel) + " levels that contents records hold");
    std::vector<fs::path> files, folders;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
      const std::string fileName = e.path().filename().string();
      if (fileName.starts_with(".")) continue;
      // Asked first, so a folder whose name ends in ".txt" is still walked as a folder. The suffix
      // test is case-sensitive: "a.TXT" is passed over.
      if (e.is_directory(ec))
        folders.push_back(e.path());
      else if (fileName.ends_with(".txt") && e.is_regular_file(ec))
        files.push_back(e.path());
    }
    if (ec) return Status::Io(folder.string() + ": cannot read: " + ec.message());
    // Byte order of the names, as in a corpus tree.
    const auto byName = [](const fs::path& a, const fs::path& b) {
      return a.filename().string() < b.filename().string();
    };
    // Directory iteration has no set order. Full file names are compared, so the digit prefix that
    // ShownName later removes still decides: "01_b" comes before "02_a".
    std::sort(files.begin(), files.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);

    ImportNode book{name, {}, {}};
    for (const fs::path& file : files) {
      SourceText text;
      if (Status s = text.Load(file.string()); !s.ok()) return s;
      // Also true for a file with no lines at all. Such files would give a volume without pages.
      if (std::all_of(text.Lines().begin(), text.Lines().end(), [](const SourceLine& l) {
            return std::all_of(l.text.begin(), l.text.end(), [](char c) { return c == '\f'; }) || IsBlank(l.text);
          })) {
        m_summary.warnings.push_back(file.string() + ":1: no text; the file is left out");
        continue;
      }
      std::string stem = file.filename().string();
      // Cuts the four bytes of ".txt", which the scan above made sure are there.
      stem.resize(stem.size() - 4);
      book.children.push_back({ShownName(stem), {}, file.string()});
    }
    std::vector<ImportNode> below;
    for (const fs::path& sub : folders) {
      std::optional<ImportNode> child;
      if (Status s = Node(sub, ShownName(sub.filename().string()), depth + 1, child); !s.ok()) return s;
      // A folder with no text anywhere below leaves `child` empty and drops out of the tree.
      if (child) below.push_back(std::move(*child));
    }
    // When the files gave no volume either, `node` stays empty, which tells the caller to skip
    // this folder.
    if (below.empty()) {
      if (!book.children.empty()) {
        ++m_summary.texts;
        node = std::move(book);
      }
      return {};
    }
    node = ImportNode{name, {}, {}};
    if (!book.children.empty()) {
      // The summary counts books here, so a category with files of its own adds one for them
      // besides those of its subfolders.
      ++m_summary.texts;
      node->children.push_back(std::move(book));
    }
    for (ImportNode& child : below) {
      // A book directly below keeps its place; so does a category.
      node->children.push_back(std::move(child));
    }
    return {};
  }

  const TextImportOptions& m_options;
  ImportSummary& m_summary;
};

}  // namespace

std::string ShownName(const std::string& fileName) {
  std::size_t i = 0;
  while (i < fileName.size() && fileName[i] >= '0' && fileName[i] <= '9') ++i;
  // The prefix goes only if digits are followed directly by "_": "2024", "12a_b" and "_x" all stay
  // whole.
  return i > 0 && i < fileName.size() && fileName[i] == '_' ? fileName.substr(i + 1) : fileName;
}

// Appends to `pages` without clearing it. Each call makes a new parser, so an unclosed note or a
// count cannot pass from one volume to the next.
void ParseTextVolume(const TextImportOptions& options, const SourceText& text, const std::string& book,
                     const std::string& volume, std::vector<std::string>& pages, ImportSummary& summary) {
  VolumeParser(options, text, book, volume, pages, summary).Run();
}

Status ImportTextTree(const TextImportOptions& options, ImportSummary& summary, const ImportProgress& progress) {
  return TextTreeImporter(options, summary).Run(progress);
}

}  // namespace nadr::import
