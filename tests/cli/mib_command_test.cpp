/*
 * Runs the mib command in process on three kinds of project: a data folder whose module must equal
 * a stored expected file, generated trap documents that overflow the read table's row limit, and
 * projects that must be refused. On success the command prints the -o path on stdout. A failure
 * exits 1 with an empty stdout, a message on stderr naming the cause, and no file at the target.
 */
#include <gtest/gtest.h>

#include "core/generators/mib_test_support.hpp"
#include "support/cli_run.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace uc;
using test::readRow;
using test::splitLines;
using test::trapDocument;

namespace {

using test::CliRun;
const auto runCli = test::runCliInProcess;

TEST(MibCommand, WritesTheModuleAndPrintsItsPath) {
    test::TempDir dir;
    const fs::path target = dir / "gateway.mib";
    test::writeFile(target, "old");
    // The target already holds other bytes, so matching the expected module shows the file was
    // fully replaced.
    const CliRun r = runCli({"mib", (test::testDataDir() / "mib_rows").string(), "-o", target.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, target.string() + "\n");
    EXPECT_EQ(test::readFile(target), test::readFile(test::testDataDir() / "mib_rows" / "expected.mib"));
}

TEST(MibCommand, WarnsWhenATableIsCutAt256EnabledRows) {
    test::TempDir dir;
    std::string rows;
    for (int i = 1; i <= 300; ++i)
        rows += readRow(i == 2 ? "N" : "Y", "Int", "");
    test::writeFile(dir / "SNMP_Trap.xml", trapDocument(rows, readRow("Y", "Int", "")));
    const CliRun r = runCli({"mib", dir.path().string(), "-o", (dir / "gateway.mib").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err,
              "warning: SNMP_Trap.xml: SNMP_Trap_Read holds 299 enabled rows; only the first 256 are in "
              "the MIB module\n");
    // The line count shows the module was still written after the warning, with a size set by the
    // 256-row cut rather than by all 299 enabled rows.
    EXPECT_EQ(splitLines(test::readFile(dir / "gateway.mib")).size(), 56u + 256 + 256 + 1);

    // 256 enabled rows are all kept: no warning.
    rows.clear();
    // 257 rows with row 2 disabled leave exactly 256 enabled ones, the limit itself, and this time
    // there are no write rows.
    for (int i = 1; i <= 257; ++i)
        rows += readRow(i == 2 ? "N" : "Y", "Int", "");
    test::writeFile(dir / "SNMP_Trap.xml", trapDocument(rows, ""));
    const CliRun whole = runCli({"mib", dir.path().string(), "-o", (dir / "gateway.mib").string()});
    ASSERT_EQ(whole.code, 0) << whole.err;
    EXPECT_EQ(whole.err, "");
}

TEST(MibCommand, FailsWithoutWriting) {
    test::TempDir dir;
    fs::create_directories(dir / "refused");
    test::writeFile(dir / "refused" / "SNMP_Trap.xml", trapDocument("", readRow("Y", "Int", "Bad")));
    fs::create_directories(dir / "keyword");
    // The first argument of trapDocument fills the read table and the second the write table,
    // which is why the messages below say read table or write table.
    test::writeFile(dir / "keyword" / "SNMP_Trap.xml", trapDocument(readRow("Y", "Int", "current"), ""));
    fs::create_directories(dir / "malformed");
    // A root element with neither table is malformed, so the message only has to name the
    // document.
    test::writeFile(dir / "malformed" / "SNMP_Trap.xml", "<SNMP_Trap/>");
    // The empty project passes reading, so its failure comes from the output path inside the
    // missing folder no, and the message must name out.mib.
    fs::create_directories(dir / "empty");
    const std::string target = (dir / "out.mib").string();
    struct Case {
        std::vector<std::string> args;
        const char* inMessage;
    } const cases[] = {
        {{"mib", (dir / "missing").string(), "-o", target}, "missing"},
        {{"mib", (dir / "refused").string(), "-o", target}, "write table, row 1"},
        {{"mib", (dir / "keyword").string(), "-o", target},
         "read table, row 1: the description is a reserved word of the MIB language"},
        {{"mib", (dir / "malformed").string(), "-o", target}, "SNMP_Trap.xml"},
        {{"mib", (dir / "empty").string(), "-o", (dir / "no" / "out.mib").string()}, "out.mib"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, 1) << c.inMessage;
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.inMessage), std::string::npos) << r.err;
    }
    // The first four cases share target, so none of the refused runs may leave even a partial file
    // there.
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
