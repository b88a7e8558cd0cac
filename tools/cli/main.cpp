/*
 * Runs the command line tool and holds helpers its commands share. main registers the commands
 * with one Context, lets the parser fill it, and runs the command that was named; since commands
 * run after parsing, they see the final data folder. The helpers print their own errors to stderr
 * and hand back a flag or an exit status, so a caller can return without a further message.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "data/allocator.h"
#include "data/datafile.h"
#include "data/library.h"
#include "cli.h"
#include "datafolder.h"
#include "version/version.h"

namespace nadr::cli {

void PrintError(const std::string& message) { std::cerr << "nadr-cli: " << message << '\n'; }

bool RefuseLibrary(const Context& ctx) {
  if (!CLibrary::IsLibrary(ctx.dataDir)) return false;
  PrintError(ctx.dataDir + " is a library of data sets; this command takes one data set: give --data " +
             JoinPath(ctx.dataDir, "FOLDER") + " with a member's folder from " +
             JoinPath(ctx.dataDir, format::kLibraryFileName));
  return true;
}

CLI::Option* AddSetOption(CLI::App* sub, std::string& set) {
  return sub->add_option("--set", set,
                         "with a library: the member data set, by its name in the library file (nadr-cli contents "
                         "lists them)");
}

// member starts as a copy of ctx, so the other options carry over and just dataDir changes when a
// library's member is chosen. For a data set without --set the copy is already the answer. After
// an error it still holds the folder that was given.
int SelectMember(const Context& ctx, const std::string& set, bool given, Context& member) {
  member = ctx;
  if (!CLibrary::IsLibrary(ctx.dataDir)) {
    if (!given) return kExitOk;
    PrintError("--set " + set + ": " + ctx.dataDir + " is a data set, not a library of them; leave --set out");
    return kExitUsage;
  }
  CLibrary library;
  if (Status s = library.Open(ctx.dataDir); !s.ok()) {
    PrintError(std::string(kOpenFailedMessage) + " " + s.message());
    return kExitData;
  }
  // Both messages below list the members, so the names are joined first: members "a" and "b" give
  // "a, b".
  std::string names;
  for (const LibraryMember& m : library.Members()) names += (names.empty() ? "" : ", ") + m.name;
  if (!given) {
    PrintError(ctx.dataDir + " is a library: name the member with --set NAME (" + names + ")");
    return kExitUsage;
  }
  const int found = library.FindMember(set);
  if (found < 0) {
    PrintError("--set " + set + ": the library " + ctx.dataDir + " has no such member (it has " + names + ")");
    return kExitUsage;
  }
  member.dataDir = library.MemberPath(static_cast<std::size_t>(found));
  return kExitOk;
}

bool OpenIndex(const Context& ctx, int type, CIndex& index) {
  if (RefuseLibrary(ctx)) return false;
  // Set before OpenFolder, which is passed no scramble constant of its own.
  index.SetScrambleOverride(ctx.xorOverride);
  if (Status s = index.OpenFolder(ctx.dataDir, format::kBaseName, type); !s.ok()) {
    PrintError(std::string(kOpenFailedMessage) + " " + s.message());
    return false;
  }
  // The index opens without its variant table; say so, since a search with
  // variants then finds only the forms typed.
  if (!index.VariantStatus().ok()) PrintError("note: " + index.VariantStatus().message());
  // A spans file that is stale or damaged is left out: phrases then stop at
  // annotations and positioned punctuation, as in a data set without one.
  if (!index.SpanStatus().ok()) PrintError("note: " + index.SpanStatus().message());
  return true;
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  // Read as unsigned char, so that the bytes of multi-byte characters, 0x80 and up, fail the test
  // against 0x20 and pass through unchanged. As negative signed values they would be escaped one
  // by one.
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace nadr::cli

int main(int argc, char** argv) {
  nadr::RetainFreedMemory();
  using namespace nadr::cli;
  CLI::App app{"nadr-cli: build, check, browse and search a nadr data set"};
  app.require_subcommand(1);
  Context ctx;
  app.set_version_flag("--version", std::string("nadr-cli ") + nadr::kVersion);
  // Stored before parsing, so it stands unless --data overwrites it.
  ctx.dataDir = DefaultDataFolder();
  app.add_option("--data", ctx.dataDir,
                 "data set folder, or a library folder of data sets (nadr-library.txt; page and text read one "
                 "member, named with --set) (default: the executable's folder when it holds one, else "
                 "~/.local/share/nadr/data)");
  app.add_option("--xor", ctx.xorOverride, "scramble constant (default: detected)")->check(CLI::Range(0, 255));

  std::vector<Command> commands{
      RegisterContents(app, ctx), RegisterText(app, ctx),  RegisterBuild(app, ctx),   RegisterCheck(app, ctx),
      RegisterSearch(app, ctx),   RegisterPage(app, ctx),  RegisterKwic(app, ctx),    RegisterImport(app, ctx),
      RegisterChar(app, ctx),     RegisterChars(app, ctx), RegisterSimilar(app, ctx), RegisterCollocates(app, ctx),
      RegisterClusters(app, ctx), RegisterFreq(app, ctx),  RegisterKeyness(app, ctx), RegisterPlot(app, ctx)};
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help, the version or the error, and returns 0 for the first two; its nonzero
    // codes all become kExitUsage.
    int code = app.exit(e);
    return code == 0 ? kExitOk : kExitUsage;
  }
  // require_subcommand(1) lets exactly one command through, so the first parsed one is the one to
  // run.
  for (const Command& c : commands)
    if (c.app && c.app->parsed()) return c.run();
  return kExitUsage;
}
