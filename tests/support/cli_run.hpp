#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"

namespace uc::test {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Runs one uc51820-cli command line in-process; `args` are the words after the program name.
inline CliRun runCliInProcess(std::vector<std::string> args) {
    args.insert(args.begin(), "uc51820-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = uc::cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

} // namespace uc::test
