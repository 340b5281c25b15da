/*
 * Runs the table subcommand in process. import reads a CSV file into the read or write table of a
 * project's SNMP_Trap.xml, and export prints a table as CSV or writes it to -o. Project holds a
 * temporary project seeded with one read row and one write row, and wraps the import and export
 * command lines. Results are checked by reading the document back with loadTrapTables. The tests
 * cover replacing versus appending, unknown and missing columns, refusals that leave the document
 * unchanged, and usage errors (exit 2) as against failures (exit 1).
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "cli_run.hpp"
#include "core/snmp/trap_csv.hpp"
#include "core/snmp/trap_table.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::CliRun;
using uc::test::runCliInProcess;

// The header a write-table CSV starts with, ending in CR LF like the records built after it.
const std::string Write_Header =
    "Enable,Community_Name,Type,Position,Bit,NumBits,Description,Conversion,Mnemonic\r\n";
const std::string Read_Document =
    "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y' Community_Name='Harbor' Type='Int' On_Change='N' "
    "On_Command='N' On_Timer='N' Time='' Position='0' Bit='0' NumBits='8' Description='r' "
    "IP_Address='10.0.0.1' "
    "Conversion='None' Mnemonic='m'/></SNMP_Trap_Read><SNMP_Trap_Write><row Enable='Y' Community_Name='old' "
    "Type='Int' Position='1' Bit='0' NumBits='8' Description='w' Conversion='None' Mnemonic=''/>"
    "</SNMP_Trap_Write></SNMP_Trap>";

struct Project {
    uc::test::TempDir dir;
    Project() { uc::test::writeFile(dir / "SNMP_Trap.xml", Read_Document); }
    fs::path trap() const { return dir / "SNMP_Trap.xml"; }
    std::string csv(const std::string& name, const std::string& bytes) const {
        uc::test::writeFile(dir / name, bytes);
        return (dir / name).string();
    }
    // Imports into the write table and replaces it, unless more adds an option such as --append.
    CliRun import(const std::string& file, std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"table", "import", dir.path().string(), "--write", file};
        args.insert(args.end(), more.begin(), more.end());
        return runCliInProcess(args);
    }
    CliRun exportWrite() const {
        return runCliInProcess({"table", "export", dir.path().string(), "--write"});
    }
};

TEST(CliTable, ImportWritesTheTableAndKeepsTheOtherOne) {
    Project p;
    const std::string file =
        p.csv("w.csv",
              Write_Header + "Y,public,Int,5,0,16,temp1,None,\"=\"\"1/2\"\"\"\r\nN,b,String,8,0,4,,,x\r\n");
    const CliRun r = p.import(file);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "2 rows imported into the write table\n");
    const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(p.trap());
    EXPECT_EQ(load.write.cell(1, uc::snmp::WriteColumn::Mnemonic), "1/2");
    EXPECT_EQ(load.write.cell(2, uc::snmp::WriteColumn::Enable), "N");
    // Row 3 lies past the two imported rows and reads back empty, so the seed's write row was
    // replaced and not kept.
    EXPECT_EQ(load.write.cell(3, uc::snmp::WriteColumn::Community_Name), "");
    EXPECT_EQ(load.read.cell(1, uc::snmp::ReadColumn::IP_Address), "10.0.0.1");

    // Exported again, the file reads back as the same table.
    const CliRun exported = p.exportWrite();
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out, uc::snmp::writeTrapCsv(load.write));
    // Export begins with the UTF-8 byte order mark, and importing that output is accepted.
    EXPECT_EQ(exported.out.substr(0, 3), "\xEF\xBB\xBF");
    ASSERT_EQ(p.import(p.csv("again.csv", exported.out)).code, 0);
    EXPECT_EQ(uc::snmp::loadTrapTables(p.trap()).write.rows, load.write.rows);
}

TEST(CliTable, AppendGoesAfterTheLastUsedRowAndUnknownColumnsAreReported) {
    Project p;
    // Semicolon-separated, with headers in other letter cases, one unknown column, and no
    // Conversion or Mnemonic column.
    const std::string file = p.csv("w.csv", "Colour;community_name;TYPE;Position;Bit;NumBits;Description\r\n"
                                            "red;new;int;2;0;8;n\r\n");
    // --append keeps the seed's row 1 and places the new record at row 2, after the last used row.
    const CliRun r = p.import(file, {"--append"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err,
              "warning: " + file + ": Line 1, column 1 (Colour): not a column of the table; ignored\n");
    const uc::snmp::TrapTable write = uc::snmp::loadTrapTables(p.trap()).write;
    EXPECT_EQ(write.cell(1, uc::snmp::WriteColumn::Community_Name), "old");
    EXPECT_EQ(write.cell(2, uc::snmp::WriteColumn::Community_Name), "new");
    EXPECT_EQ(write.cell(2, uc::snmp::WriteColumn::Type), "Int");
    EXPECT_EQ(write.cell(2, uc::snmp::WriteColumn::Conversion), "None"); // missing: the editor's default
}

// Each refusal exits 1, names the problem by line (and column) and leaves the document as it was.
TEST(CliTable, RefusalsLeaveTheDocumentAlone) {
    struct Case {
        const char* name;
        std::string csv;
        std::vector<std::string> more;
        std::string err; // what the message holds after "<file>: "
    };
    // 256 valid records, one more than the 255 rows left free once the seed's row 1 is kept.
    std::string tooMany = Write_Header;
    for (int r = 0; r < 256; ++r)
        tooMany += "Y,c" + std::to_string(r) + ",Int," + std::to_string(r) + ",0,8,d" + std::to_string(r) +
                   ",None,\r\n";
    const std::vector<Case> cases = {
        {"bad value",
         Write_Header + "Y,a,Int,5,0,8,d,None,\r\nY,b,Long,6,0,8,e,None,\r\n",
         {},
         "Line 3, column 3 (Type): not one of the column's items: Int, String: \"Long\"\n"},
        {"broken quoting",
         Write_Header + "Y,a,Int,5,0,8,\"d,None,\r\n",
         {},
         "Line 2, column 7: a quoted field is not closed\n"},
        {"fails the editor's check, named by its line",
         Write_Header + "Y,a,,5,0,8,d,None,\r\n",
         {},
         "Line 2: Error row 1!! [SNMP Write] Type must be selected\n"},
        {"duplicate description across the tables",
         Write_Header + "Y,a,Int,5,0,8,r,None,\r\n",
         {},
         "Error!! The Descriptions must be all differents\n"},
        {"no room to append", tooMany, {"--append"}, "Line 257: the table has room for 256 rows\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        const std::string before = uc::test::readFile(p.trap());
        const std::string file = p.csv("w.csv", c.csv);
        const CliRun r = p.import(file, c.more);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, file + ": " + c.err);
        EXPECT_EQ(uc::test::readFile(p.trap()), before);
    }
}

TEST(CliTable, UsageAndFiles) {
    Project p;
    const std::string dir = p.dir.path().string();
    // Usage errors exit 2: export needs exactly one of --read and --write, and import needs a
    // file. A missing CSV file or a missing project exits 1 instead.
    EXPECT_EQ(runCliInProcess({"table", "export", dir}).code, 2);
    EXPECT_EQ(runCliInProcess({"table", "export", dir, "--read", "--write"}).code, 2);
    EXPECT_EQ(runCliInProcess({"table", "import", dir, "--read"}).code, 2); // no file
    EXPECT_EQ(runCliInProcess({"table", "import", dir, "--read", (p.dir / "none.csv").string()}).code, 1);
    EXPECT_EQ(runCliInProcess({"table", "export", (p.dir / "none").string(), "--read"}).code, 1);

    // -o writes the file and names it; a read-only file is not replaced.
    const fs::path out = p.dir / "read.csv";
    const CliRun r = runCliInProcess({"table", "export", dir, "--read", "-o", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, out.string() + "\n");
    EXPECT_EQ(uc::test::readFile(out), uc::snmp::writeTrapCsv(uc::snmp::loadTrapTables(p.trap()).read));
    uc::test::writeFile(out, "mine");
    ::chmod(out.c_str(), 0444);
    EXPECT_EQ(runCliInProcess({"table", "export", dir, "--read", "-o", out.string()}).code, 1);
    EXPECT_EQ(uc::test::readFile(out), "mine");

    // An unreadable document is neither exported nor replaced.
    uc::test::writeFile(p.trap(), "<SNMP_Trap>");
    EXPECT_EQ(runCliInProcess({"table", "export", dir, "--read"}).code, 1);
    EXPECT_EQ(p.import(p.csv("w.csv", Write_Header)).code, 1);
    EXPECT_EQ(uc::test::readFile(p.trap()), "<SNMP_Trap>");
}

} // namespace
