/*
 * Hands the process arguments and the standard streams to runCli and returns its exit code.
 */
#include <iostream>

#include "cli/commands.hpp"

int main(int argc, char** argv) {
    return uc::cli::runCli(argc, argv, std::cout, std::cerr);
}
