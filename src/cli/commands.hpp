#pragma once

#include <ostream>

namespace CLI {
class App;
}

// uc51820-cli: a thin command line over the core.
// Exit codes of every command: 0 done; 1 refused or failed (message on stderr, in English);
// 2 usage error (diff also 3: a side cannot be read or compiled). Results go to stdout.
namespace uc::cli {

inline constexpr int Exit_Done = 0;
inline constexpr int Exit_Failed = 1;
inline constexpr int Exit_Usage = 2;

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

// Each command adds its subcommand to `app`; the subcommand's callback sets `exitCode`.
void setupStrings(CLI::App& app, Streams io, int& exitCode);
void setupProjects(CLI::App& app, Streams io, int& exitCode); // new, list
void setupCheck(CLI::App& app, Streams io, int& exitCode);
void setupImage(CLI::App& app, Streams io, int& exitCode);      // compile, dump
void setupGenerators(CLI::App& app, Streams io, int& exitCode); // gsdml, mib
void setupJob(CLI::App& app, Streams io, int& exitCode);
void setupPreflight(CLI::App& app, Streams io, int& exitCode); // lint, map
void setupWorkspace(CLI::App& app, Streams io, int& exitCode);
void setupDevice(CLI::App& app, Streams io, int& exitCode);  // device read
void setupCompare(CLI::App& app, Streams io, int& exitCode); // diff, import-image
void setupSnmp(CLI::App& app, Streams io, int& exitCode);    // snmp get, walk, set, test
void setupTable(CLI::App& app, Streams io, int& exitCode);   // table export, table import
void setupDcp(CLI::App& app, Streams io, int& exitCode);     // dcp list, set, blink

// Parses and runs one command line; returns the exit code.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace uc::cli
