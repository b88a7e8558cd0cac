#include "cli.h"

namespace nadr::cli {

Command RegisterSearch(CLI::App&, Context&) { return {nullptr, [] { return kExitUsage; }}; }

}  // namespace nadr::cli
