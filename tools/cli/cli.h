// Shared pieces of the nadr-cli commands. Output goes to stdout, messages
// to stderr; exit status 0 success, 1 data set unreadable, 2 usage error.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

#include "data/datasetbuilder.h"
#include "data/index.h"

namespace nadr::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitData = 1;
inline constexpr int kExitUsage = 2;

struct Context {
  std::string dataDir;   // --data, default DefaultDataFolder()
  int xorOverride = -1;  // --xor, -1 detects the constant
};

// Each command file registers its subcommand; the callback's exit status
// becomes the program's.
using CommandRunner = std::function<int()>;
struct Command {
  CLI::App* app;
  CommandRunner run;
};

Command RegisterContents(CLI::App& app, Context& ctx);
Command RegisterText(CLI::App& app, Context& ctx);
Command RegisterBuild(CLI::App& app, Context& ctx);
Command RegisterCheck(CLI::App& app, Context& ctx);
Command RegisterSearch(CLI::App& app, Context& ctx);
Command RegisterPage(CLI::App& app, Context& ctx);
Command RegisterKwic(CLI::App& app, Context& ctx);
Command RegisterImport(CLI::App& app, Context& ctx);
// Needs --data registered on `app` first.
Command RegisterChar(CLI::App& app, Context& ctx);
Command RegisterChars(CLI::App& app, Context& ctx);
Command RegisterSimilar(CLI::App& app, Context& ctx);
Command RegisterCollocates(CLI::App& app, Context& ctx);
Command RegisterClusters(CLI::App& app, Context& ctx);
Command RegisterFreq(CLI::App& app, Context& ctx);
Command RegisterKeyness(CLI::App& app, Context& ctx);
Command RegisterPlot(CLI::App& app, Context& ctx);

// Opens index `type` of the data set; on failure prints
// "nadr-cli: <what>" to stderr and returns false.
bool OpenIndex(const Context& ctx, int type, CIndex& index);

// For the commands that read one data set: when --data names a
// library, says so (with how to name one member) and returns true.
bool RefuseLibrary(const Context& ctx);

// For the commands that read one member of a library (page, text): the
// context whose data folder is member `set` of the library that --data
// names, or --data itself when it names a data set. kExitOk, or the exit
// status after saying why: --set missing for a library, given for a data
// set or naming no member (usage), the library file unreadable (data).
int SelectMember(const Context& ctx, const std::string& set, bool given, Context& member);
// Adds --set NAME to `sub`.
CLI::Option* AddSetOption(CLI::App* sub, std::string& set);

// Builds a corpus tree as `build` does: one data set, or a library when it
// passes the contents records one data set holds; prints what it made.
// Returns the exit status; `library` says whether a library was built.
int BuildCorpus(const BuildOptions& options, const std::string& corpusDir, bool* library = nullptr);

// Prints "nadr-cli: message" on stderr.
void PrintError(const std::string& message);

// JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8);

}  // namespace nadr::cli
