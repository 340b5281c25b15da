/*
 * For each intruder in the shared list, puts that non-file object where a command expects a file
 * and checks that every command exits 1 with a message giving the role and the intruder's reason.
 * check, compile and the generator that reads the role are run against the object as ParGen.xml or
 * SNMP_Trap.xml, and they must create no bin folder and leave the output folder empty. dump and
 * strings then get the object as an image and as a language file, and each must print exactly one
 * line naming the path given.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.hpp"
#include "not_a_file.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::contains;
using uc::test::Intruder;
using uc::test::Intruders;
using uc::test::TempDir;

TEST(NotAFile, EveryCommandNamesIt) {
    for (const Intruder& in : Intruders) {
        SCOPED_TRACE(in.what);
        for (const std::string role : {"ParGen.xml", "SNMP_Trap.xml"}) {
            TempDir dir;
            fs::create_directories(dir / "P");
            fs::create_directories(dir / "out");
            in.make(dir / "P" / role);
            // Matched as a substring of stderr, so whatever precedes the role in the message is
            // not fixed here.
            const std::string expected = role + ": " + in.reason;
            for (const std::vector<std::string>& command :
                 {std::vector<std::string>{"check", (dir / "P").string()},
                  std::vector<std::string>{"compile", (dir / "P").string()},
                  role == "ParGen.xml"
                      ? std::vector<std::string>{"gsdml", (dir / "P").string(), "-o", (dir / "out").string()}
                      : std::vector<std::string>{"mib", (dir / "P").string(), "-o",
                                                 (dir / "out" / "m.mib").string()}}) {
                const uc::test::CliRun r = uc::test::runCliInProcess(command);
                EXPECT_EQ(r.code, 1) << command[0] << " " << role;
                EXPECT_TRUE(contains(r.err, expected)) << command[0] << " " << role << ": " << r.err;
            }
            EXPECT_FALSE(fs::exists(dir / "P" / "bin"));
            EXPECT_TRUE(fs::is_empty(dir / "out"));
        }
        TempDir dir;
        in.make(dir / "image.bin");
        in.make(dir / "Deutsch.lng");
        uc::test::CliRun r = uc::test::runCliInProcess({"dump", (dir / "image.bin").string()});
        EXPECT_EQ(r.code, 1);
        // Unlike the project commands, dump prints only this one line, naming the full path it was
        // given.
        EXPECT_EQ(r.err, (dir / "image.bin").string() + ": " + in.reason + "\n");
        r = uc::test::runCliInProcess({"strings", (dir / "Deutsch.lng").string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Cannot read the language file " + (dir / "Deutsch.lng").string() + ": " +
                             in.reason + "\n");
    }
}

} // namespace
