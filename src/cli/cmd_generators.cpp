#include <CLI/CLI.hpp>

#include "cli/commands.hpp"

namespace uc::cli {

void setupGenerators(CLI::App&, Streams, int&) {}

} // namespace uc::cli
