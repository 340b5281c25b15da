#include <CLI/CLI.hpp>

#include "cli/commands.hpp"

namespace uc::cli {

void setupJob(CLI::App&, Streams, int&) {}

} // namespace uc::cli
