// Shared pieces of the nadr-cli commands. Output goes to stdout, messages
// to stderr; exit status 0 success, 1 data set unreadable, 2 usage error.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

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

// Prints "nadr-cli: message" on stderr.
void PrintError(const std::string& message);

// JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8);

}  // namespace nadr::cli
