#include "cli.h"

namespace nadr::cli {

Command RegisterPage(CLI::App&, Context&) { return {nullptr, [] { return kExitUsage; }}; }

}  // namespace nadr::cli
