/*
 * Builds a throwaway corpus in a temporary directory, turns it into a data set and runs commands
 * for the tests. Pages are written as HTML files first; Build then hands the whole corpus
 * directory to BuildDataSet, so a page added later is not in that build. The destructor removes
 * the directory with everything in it. RunCommand stands apart and touches no fixture state.
 */
#include "support/corpusfixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/datasetbuilder.h"

namespace fs = std::filesystem;

namespace nadr::test {

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Ends at end of file or on a read error. A pipe reports end of file only once every write end is
// closed, so the caller must close its own copy first.
std::string ReadAll(int fd) {
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

}  // namespace

CorpusFixture::CorpusFixture() {
  // mkdtemp replaces the X's in place, so it needs a writable buffer, which then holds the real
  // path.
  std::string templ = (fs::temp_directory_path() / "nadr-test-XXXXXX").string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  m_root = templ;
  fs::create_directories(corpus());
}

CorpusFixture::~CorpusFixture() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(m_root, ec);
}

void CorpusFixture::AddPageFile(const std::string& category, const std::string& book, const std::string& volume,
                                int page, const std::string& html) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.htm", page);
  WriteFile(fs::path(corpus()) / category / book / volume / name, html);
}

std::string CorpusFixture::MakePage(int page, const std::string& searched, const std::string& title) {
  std::string label = "<b>p" + std::to_string(page) + "</b>";
  // Page 2 has the searched text in the first cell and the label in the second; page 1 has them
  // the other way round.
  bool firstSearched = page % 2 == 0;
  return "<html><head><title>" + title + "</title></head><body><table><tr>" + "<TD width=80>" +
         (firstSearched ? searched : label) + "</TD>" + "<TD width=450>" + (firstSearched ? label : searched) +
         "</TD>" + "</tr></table></body></html>";
}

void CorpusFixture::AddPage(const std::string& category, const std::string& book, const std::string& volume, int page,
                            const std::string& searched, const std::string& title) {
  AddPageFile(category, book, volume, page, MakePage(page, searched, title));
}

std::string CorpusFixture::Build(int scramble, bool renumberedLists) {
  BuildOptions options;
  options.renumberedLists = renumberedLists;
  options.corpusDir = corpus();
  options.outDir = data();
  options.scramble = scramble;
  if (m_hasVariants) {
    options.variantsFile = m_root + "/variants.txt";
    WriteFile(options.variantsFile, m_variants);
  }
  Status s = BuildDataSet(options);
  // An empty string means success.
  return s.ok() ? std::string() : s.message();
}

CommandResult RunCommand(const std::vector<std::string>& argv) {
  CommandResult result;
  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return result;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // Read stderr after stdout; the tools' stderr output is small.
  result.out = ReadAll(outPipe[0]);
  result.err = ReadAll(errPipe[0]);
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit with 2 gives 2, death by signal 9 gives 137; 127 also stands for a failed execv.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace nadr::test
