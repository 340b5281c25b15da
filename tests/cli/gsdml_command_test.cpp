/*
 * Runs the gsdml command in-process on a small ParGen.xml and checks the file it writes. The file
 * name is composed from a fixed prefix, the --user-part and the --date, and any existing file of
 * that name is replaced. The content must match a reference file exactly. The refusal test checks
 * that bad projects, output folders, user parts and dates write nothing and print only on stderr.
 */
#include <gtest/gtest.h>

#include "support/cli_run.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace uc;

namespace {

using test::CliRun;
const auto runCli = test::runCliInProcess;

TEST(GsdmlCommand, WritesUnderTheComposedNameReplacingAnOldFile) {
    test::TempDir dir;
    fs::create_directories(dir / "proj");
    fs::create_directories(dir / "out");
    test::writeFile(dir / "proj" / "ParGen.xml",
                    "<Par_Gen><PROFINET_NB_IN>32</PROFINET_NB_IN><PROFINET_NB_OUT>64</PROFINET_NB_OUT>"
                    "<PROFINET_NAME_STA>plc-gateway</PROFINET_NAME_STA></Par_Gen>");
    // The name carries the user part and the date passed below; the file is seeded with "old" to
    // show that the command overwrites it.
    const fs::path target = dir / "out" / "GSDML-V2.31-Korvan-UX51820_line2-20240131.xml";
    test::writeFile(target, "old");
    const CliRun r = runCli({"gsdml", (dir / "proj").string(), "-o", (dir / "out").string(), "--user-part",
                             "line2", "--date", "20240131"});
    ASSERT_EQ(r.code, 0) << r.err;
    // stdout carries only the path that was written, followed by a newline.
    EXPECT_EQ(r.out, target.string() + "\n");
    EXPECT_EQ(test::readFile(target),
              test::readFile(test::testDataDir() / "gsdml_sizes_and_name" / "expected.xml"));
}

TEST(GsdmlCommand, RefusesBadInputAndWritesNothing) {
    test::TempDir dir;
    fs::create_directories(dir / "proj");
    fs::create_directories(dir / "out");
    test::writeFile(dir / "bad" / "ParGen.xml", "<Par_Gen>");
    const std::string out = (dir / "out").string();
    struct Case {
        std::vector<std::string> args;
        int code;
    } const cases[] = {
        {{"gsdml", (dir / "missing").string(), "-o", out}, 1},
        {{"gsdml", (dir / "bad").string(), "-o", out}, 1},
        {{"gsdml", (dir / "proj").string(), "-o", out, "--user-part", "../escape"}, 1},
        {{"gsdml", (dir / "proj").string(), "-o", (dir / "no" / "folder").string()}, 1},
        {{"gsdml", (dir / "proj").string(), "-o", out, "--date", "20240230"}, 2},
        {{"gsdml", (dir / "proj").string(), "-o", out, "--date", "2024-01-31"}, 2},
        {{"gsdml", (dir / "proj").string(), "-o", out, "--date", ""}, 2},
        {{"gsdml", (dir / "proj").string(), "-o", out, "--user-part", "x\xc2\x85"}, 1},
        {{"gsdml", (dir / "proj").string()}, 2},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        // The last argument labels each case, since it is what tells most cases apart.
        EXPECT_EQ(r.code, c.code) << c.args.back();
        EXPECT_TRUE(r.out.empty()) << c.args.back();
        EXPECT_FALSE(r.err.empty()) << c.args.back();
    }
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    // The "../escape" user part must not produce a file beside out, outside the output folder.
    EXPECT_FALSE(fs::exists(dir / "escape"));
}

} // namespace
