// A build into a folder that holds a data set either replaces it whole or
// leaves it byte for byte as it was: refused, killed at several moments,
// interrupted with Ctrl+C, or crashed between its two renames. A reader
// that opened the previous set before the build keeps reading it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "data/atomicoutput.h"
#include "data/checker.h"
#include "data/datafile.h"
#include "data/datasetbuilder.h"
#include "data/format.h"
#include "data/index.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(e.path().string(), bytes)) << e.path();
    files[e.path().filename().string()] = bytes;
  }
  return files;
}

// What lies beside OUT other than OUT and the corpus: staging folders,
// backups, partial files.
std::vector<std::string> Leftovers(const test::CorpusFixture& f) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(f.root())) {
    const std::string name = e.path().filename().string();
    if (name != "data" && name != "corpus" && name != "corpus2") names.push_back(name);
  }
  return names;
}

// Starts `nadr-cli build CORPUS OUT` as a child process.
pid_t StartBuild(const std::string& corpus, const std::string& out) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::execl(NADR_CLI_PATH, NADR_CLI_PATH, "build", corpus.c_str(), out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

class AtomicBuildTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The previous set: 40 pages of 二. The new corpus is larger (many
    // pages of 一) so that its build lasts long enough to be stopped.
    for (int p = 1; p <= 40; ++p) f.AddPage("c", "b", "v", p, std::string(60, ' ') + "二二三");
    ASSERT_EQ(f.Build(), "");
    before = Snapshot(f.data());
    std::string page;
    for (int i = 0; i < 400; ++i) page += "一二三四五六七八九十";
    for (int v = 0; v < 24; ++v)
      for (int p = 1; p <= 150; ++p) {
        char volume[16];
        std::snprintf(volume, sizeof volume, "v%02d", v);
        WritePage(corpus2() + "/c/b/" + volume, p, test::CorpusFixture::MakePage(p, page));
      }
  }
  std::string corpus2() const { return f.root() + "/corpus2"; }
  static void WritePage(const std::string& folder, int page, const std::string& html) {
    fs::create_directories(folder);
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.htm", page);
    std::ofstream(folder + name, std::ios::binary) << html;
  }
  // The previous set is in place, unchanged, and reads as a whole.
  void ExpectPreviousSet() {
    EXPECT_EQ(Snapshot(f.data()), before);
    CheckReport report = CheckDataSet(f.data());
    for (const Status& p : report.problems) ADD_FAILURE() << p.message();
  }
  test::CorpusFixture f;
  std::map<std::string, std::string> before;
};

TEST_F(AtomicBuildTest, StoppedBuildsLeaveThePreviousSet) {
  // Moments to stop at: as soon as the staging folder exists, once each of
  // some files has bytes in it, and after fixed delays.
  auto staging = [this](pid_t pid) { return AtomicOutput::StagingFolderFor(f.data(), pid); };
  auto hasBytes = [&](const char* name) {
    return [&, name](pid_t pid) {
      std::error_code ec;
      return fs::file_size(staging(pid) + "/" + name, ec) > 0 && !ec;
    };
  };
  auto after = [](int ms) {
    auto start = Clock::now();
    return [start, ms](pid_t) { return Clock::now() - start > std::chrono::milliseconds(ms); };
  };
  struct Case {
    const char* name;
    std::function<std::function<bool(pid_t)>()> moment;
    int signal;
  };
  const Case cases[] = {
      {"kill -9 once staging exists", [&] { return [&](pid_t pid) { return fs::exists(staging(pid)); }; }, SIGKILL},
      {"kill -9 while the contents are written", [&] { return hasBytes("nadr.dir"); }, SIGKILL},
      {"kill -9 while texts are written", [&] { return hasBytes("Index-fl.cnt"); }, SIGKILL},
      {"kill -9 while postings are written", [&] { return hasBytes("Index-idx.m"); }, SIGKILL},
      {"kill -9 after 300 ms", [&] { return after(300); }, SIGKILL},
      {"Ctrl+C while texts are written", [&] { return hasBytes("Index-fl.cnt"); }, SIGINT},
      {"SIGTERM while postings are written", [&] { return hasBytes("Index-idx.m"); }, SIGTERM},
  };
  // The reader opened before any of the builds.
  CIndex reader;
  ASSERT_TRUE(reader.Open(f.data(), "Index", format::kWholeText)) << reader.LastError().message();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto moment = c.moment();
    pid_t pid = StartBuild(corpus2(), f.data());
    ASSERT_GT(pid, 0);
    int status = 0;
    bool stopped = false;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
      if (::waitpid(pid, &status, WNOHANG) == pid) break;  // finished before the moment came
      if (moment(pid)) {
        ::kill(pid, c.signal);
        ::waitpid(pid, &status, 0);
        stopped = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!stopped) {
      ADD_FAILURE() << "the build ended before it could be stopped";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status));
    ExpectPreviousSet();
    // A signal the build can catch leaves nothing behind; after kill -9 the
    // next build clears the staging folder.
    if (c.signal != SIGKILL) {
      EXPECT_EQ(Leftovers(f), std::vector<std::string>{});
    }
  }
  // Every page of the previous set still reads through the reader that
  // had it open all along.
  for (std::uint32_t doc = 0; doc < 40; ++doc) {
    std::string text;
    ASSERT_TRUE(reader.ReadText(doc, text));
    EXPECT_NE(text.find("二二三"), std::string::npos) << doc;
  }

  // A build that runs to its end replaces the set and clears what the
  // killed builds left; the open reader still reads its own set.
  BuildOptions options;
  options.corpusDir = corpus2();
  options.outDir = f.data();
  ASSERT_TRUE(BuildDataSet(options).ok());
  EXPECT_EQ(Leftovers(f), std::vector<std::string>{});
  EXPECT_TRUE(CheckDataSet(f.data()).problems.empty());
  CIndex fresh;
  ASSERT_TRUE(fresh.Open(f.data(), "Index", format::kWholeText));
  EXPECT_EQ(fresh.GetDocCount(), 3600u);
  for (std::uint32_t doc = 0; doc < 40; ++doc) {
    std::string text;
    ASSERT_TRUE(reader.ReadText(doc, text));
    EXPECT_NE(text.find("二二三"), std::string::npos) << doc;
  }
  const std::uint32_t slotTwo = 0x4E8C - 0x3400;
  ASSERT_TRUE(reader.HasPostings(static_cast<int>(slotTwo)));
  PostingCursor cursor = reader.StartCursor(slotTwo);
  std::uint32_t docs = 0;
  do {
    reader.ReadDocEntry(cursor);
    reader.SkipPositions(cursor);
    ++docs;
  } while (!CIndex::AtLastDoc(cursor));
  EXPECT_FALSE(cursor.failed);
  EXPECT_EQ(docs, 40u);
}

TEST_F(AtomicBuildTest, RefusedAndFailedBuildsLeaveThePreviousSet) {
  struct Case {
    const char* name;
    std::function<void(AtomicBuildTest&, BuildOptions&)> setUp;
    const char* message;
  };
  const Case cases[] = {
      {"a page with 70000 bytes of positions for one character",
       [](AtomicBuildTest& t, BuildOptions& o) {
         // 70000 occurrences one position apart: one byte of positions each.
         std::string page;
         for (int i = 0; i < 70000; ++i) page += "一";
         WritePage(t.corpus2() + "/c/b/v99", 1, test::CorpusFixture::MakePage(1, page));
         o.corpusDir = t.corpus2();
       },
       "65535"},
      {"a missing variant table",
       [](AtomicBuildTest& t, BuildOptions& o) {
         o.corpusDir = t.corpus2();
         o.variantsFile = t.f.root() + "/no-such-table.txt";
       },
       "no-such-table.txt"},
      {"a missing corpus", [](AtomicBuildTest& t, BuildOptions& o) { o.corpusDir = t.f.root() + "/nothing"; },
       "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildOptions options;
    options.outDir = f.data();
    c.setUp(*this, options);
    Status s = BuildDataSet(options);
    fs::remove_all(corpus2() + "/c/b/v99");
    fs::remove_all(corpus2() + "/c/b/v98");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
    ExpectPreviousSet();
    EXPECT_EQ(Leftovers(f), std::vector<std::string>{});
  }
}

// A write that fails part way (as on a full disk): a file size limit makes
// the build's writes fail with EFBIG once a file passes 64 KiB.
TEST_F(AtomicBuildTest, AFailedWriteLeavesThePreviousSet) {
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    struct rlimit limit {
      64 * 1024, 64 * 1024
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::dup2(err[1], 2);
    ::execl(NADR_CLI_PATH, NADR_CLI_PATH, "build", corpus2().c_str(), f.data().c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(err[1]);
  std::string message;
  char buf[4096];
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(message.find("cannot write"), std::string::npos) << message;
  ExpectPreviousSet();
  EXPECT_EQ(Leftovers(f), std::vector<std::string>{});
}

TEST_F(AtomicBuildTest, ACrashBetweenTheRenamesIsRepairedByTheNextBuild) {
  const std::string backup = f.root() + "/.data.nadr-old";
  struct Case {
    const char* name;
    bool outPresent;  // whether the crash came after the second rename
  };
  for (const Case& c : {Case{"previous set moved aside, new one not in place", false},
                        Case{"new set in place, previous one not yet removed", true}}) {
    SCOPED_TRACE(c.name);
    fs::copy(f.data(), backup);
    if (!c.outPresent) fs::remove_all(f.data());
    // The next build is refused (a missing corpus) after the repair.
    BuildOptions options;
    options.corpusDir = f.root() + "/nothing";
    options.outDir = f.data();
    EXPECT_FALSE(BuildDataSet(options).ok());
    ExpectPreviousSet();
    EXPECT_FALSE(fs::exists(backup));
  }
}

TEST_F(AtomicBuildTest, AFolderWithOtherFilesIsNotReplaced) {
  std::ofstream(f.data() + "/notes.txt") << "mine";
  BuildOptions options;
  options.corpusDir = f.corpus();
  options.outDir = f.data();
  Status s = BuildDataSet(options);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.kind(), ErrorKind::kUsage);
  EXPECT_NE(s.message().find("notes.txt"), std::string::npos) << s.message();
  std::string mine;
  ASSERT_TRUE(ReadWholeFile(f.data() + "/notes.txt", mine));
  EXPECT_EQ(mine, "mine");
  EXPECT_EQ(Leftovers(f), std::vector<std::string>{});
  // A trailing "/" names the same folder.
  fs::remove(f.data() + "/notes.txt");
  options.outDir = f.data() + "/";
  ASSERT_TRUE(BuildDataSet(options).ok());
  EXPECT_EQ(Leftovers(f), std::vector<std::string>{});
  EXPECT_EQ(Snapshot(f.data()), before);
}

}  // namespace
}  // namespace nadr
