#include <CLI/CLI.hpp>

#include "cli/commands.hpp"

namespace uc::cli {

void setupStrings(CLI::App&, Streams, int&) {}

} // namespace uc::cli
