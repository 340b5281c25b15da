/*
 * Drives the lint and map commands in process on small SNMP trap projects and compares their exact
 * text and JSON output. lint prints one finding a line as severity, rule, document, location and
 * text, and exits 1 when an error is among them and 0 on warnings alone. map lists each table's
 * rows, then overlapping bit ranges, then the free ranges of its PROFINET area, and its exit code
 * follows map's own errors, not lint's. Usage mistakes exit 2; missing or unreadable projects exit
 * 1 with the reason on stderr. The JSON forms are checked by a Python script when python3 is
 * present.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli_run.hpp"
#include "temp_dir.hpp"

namespace {

using uc::test::CliRun;
using uc::test::runCliInProcess;
using uc::test::TempDir;
using uc::test::writeFile;

// PROFINET_NB_IN and PROFINET_NB_OUT are both 16, so the write and read areas span 16 bytes each;
// the station name, with a capital and a space, breaks PN-NAME-CHARS, while the SNMPv3 settings
// raise no finding of their own.
const char* Par_Gen =
    "<Par_Gen><PROFINET_NAME_STA>My_Station 1</PROFINET_NAME_STA><PROFINET_NB_IN>16</PROFINET_NB_IN>"
    "<PROFINET_NB_OUT>16</PROFINET_NB_OUT><SNMP_VERSION3>1</SNMP_VERSION3>"
    "<SNMP_VER3_USER>admin</SNMP_VER3_USER><SNMP_VER3_SECURITY_LEVEL>Auth NoPriv"
    "</SNMP_VER3_SECURITY_LEVEL><SNMP_VER3_AUTHORITY>abcdefgh</SNMP_VER3_AUTHORITY>"
    "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE></Par_Gen>";

// Each row is enabled with Type Int; position is the byte, bit the first bit and numBits the
// width, so row(2, .., 0, 16) covers 2.0-3.7 and row(3, .., 4, 4) covers 3.4-3.7.
std::string row(int position, const std::string& description, int bit = 0, int numBits = 8) {
    return "<row Enable='Y' Community_Name='Harbor' Type='Int' IP_Address='192.168.0.20' Position='" +
           std::to_string(position) + "' Bit='" + std::to_string(bit) + "' NumBits='" +
           std::to_string(numBits) + "' Description='" + description + "'/>";
}

// The issue's examples: a station name the controller refuses, two write rows sharing bits and a read
// row at byte 500 of a 16-byte area.
void writeExampleProject(const TempDir& dir) {
    // Read rows at bytes 500 and 0, write rows 2.0-3.7 and 3.4-3.7: the expected map and lint
    // lines depend on this order.
    writeFile(dir / "ParGen.xml", Par_Gen);
    writeFile(dir / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + row(500, "level") +
                                         row(0, "temperature") + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                         row(2, "setpoint", 0, 16) + row(3, "mode", 4, 4) +
                                         "</SNMP_Trap_Write></SNMP_Trap>");
}

TEST(CliLint, OneFindingALineAndExitOneOnErrors) {
    TempDir dir;
    writeExampleProject(dir);
    // stderr stays empty because both documents parse; each finding names the document, then the
    // table and its row counted from 1, then the field.
    const CliRun r = runCliInProcess({"lint", dir.path().string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(
        r.out,
        "error PN-NAME-CHARS ParGen.xml PROFINET_NAME_STA: The station name may hold only the letters a to "
        "z, "
        "the digits 0 to 9, \"-\" and \".\". A valid form: my-station-1\n"
        "error ROW-OUTSIDE-AREA SNMP_Trap.xml read row 1 Position: The row's bits lie beyond the PROFINET "
        "area "
        "of its table (read table: the IO controller's output data, PROFINET_NB_OUT bytes; write table: its "
        "input data, PROFINET_NB_IN bytes): 500.0-500.7 (PROFINET_NB_OUT = 16)\n"
        "error ROW-OVERLAP-WRITE SNMP_Trap.xml write row 1 Position: Another write row writes the same bits "
        "(the other row: the shared bits): 2: 3.4-3.7\n"
        "error ROW-OVERLAP-WRITE SNMP_Trap.xml write row 2 Position: Another write row writes the same bits "
        "(the other row: the shared bits): 1: 3.4-3.7\n");
}

TEST(CliLint, WarningsAloneExitZero) {
    TempDir dir;
    writeFile(dir / "ParGen.xml",
              "<Par_Gen><SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>admin</SNMP_VER3_USER>"
              "</Par_Gen>");
    // A user with no security level is taken as NoAuth NoPriv, which is only a warning, so the
    // exit code is 0.
    const CliRun r = runCliInProcess({"lint", dir.path().string()});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out,
              "warning SNMP-V3-NOAUTH ParGen.xml SNMP_VER3_SECURITY_LEVEL: SNMPv3 runs at \"NoAuth NoPriv\": "
              "requests are neither authenticated nor encrypted.\n");
}

TEST(CliLint, UnreadableDocumentsAndMissingFolderExitOne) {
    TempDir dir;
    // The broken trap document written in the first pass stays for the second; the missing-folder
    // probe uses another path, so it is unaffected.
    for (const char* command : {"lint", "map"}) {
        CliRun r = runCliInProcess({command, (dir / "nothing-here").string()});
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_NE(r.err.find("no such project folder"), std::string::npos) << r.err;

        writeFile(dir / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
        r = runCliInProcess({command, dir.path().string(), "--json"});
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("SNMP_Trap_Write"), std::string::npos) << r.err;
    }
}

TEST(CliLint, UsageErrorsExitTwo) {
    // No folder, two folders and an unknown option each exit 2.
    EXPECT_EQ(runCliInProcess({"lint"}).code, 2);
    EXPECT_EQ(runCliInProcess({"map", "a", "b"}).code, 2);
    EXPECT_EQ(runCliInProcess({"lint", ".", "--xml"}).code, 2);
}

TEST(CliMap, RowsThenOverlapsThenFreeRangesPerTable) {
    TempDir dir;
    writeExampleProject(dir);
    const CliRun r = runCliInProcess({"map", dir.path().string()});
    EXPECT_EQ(r.code, 1); // two write rows share bits; a read row lies beyond its area
    // Row 2 takes 0.0-0.7 of the read area, leaving 1.0-15.7 free; row 1 at byte 500 lies outside
    // and frees nothing; the write rows leave 0.0-1.7 and 4.0-15.7.
    EXPECT_EQ(r.out, "read 1 500.0-500.7 level\n"
                     "read 2 0.0-0.7 temperature\n"
                     "free read 1.0-15.7\n"
                     "write 1 2.0-3.7 setpoint\n"
                     "write 2 3.4-3.7 mode\n"
                     "overlap write 1 2 3.4-3.7\n"
                     "free write 0.0-1.7\n"
                     "free write 4.0-15.7\n");
}

TEST(CliMap, OnlyTheMapsErrorsSetTheExitCode) {
    TempDir dir;
    writeFile(dir / "ParGen.xml", Par_Gen); // the station name is an error of lint, not of the map
    writeFile(dir / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + row(0, "a") + row(0, "b") +
                                         "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    const CliRun r = runCliInProcess({"map", dir.path().string()});
    // Two read rows at 0.0-0.7 give an overlap line but only a warning for map; lint still exits 1
    // for the station name.
    EXPECT_EQ(r.code, 0) << r.out; // read rows sharing bits are a warning
    EXPECT_NE(r.out.find("overlap read 1 2 0.0-0.7\n"), std::string::npos) << r.out;
    EXPECT_EQ(runCliInProcess({"lint", dir.path().string()}).code, 1);
}

TEST(CliLint, ALineBreakInADocumentCannotForgeALine) {
    TempDir dir;
    writeFile(dir / "ParGen.xml", Par_Gen);
    // &#10; and &#13;&#10; decode to line breaks inside attributes; each must reach the output as
    // a space, so no finding can start a line of its own.
    writeFile(
        dir / "SNMP_Trap.xml",
        "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y' Community_Name='c' Type='Int' On_Change='Y' Position='0' "
        "Bit='0' NumBits='8' IP_Address='1.2.3&#10;error FAKE x: y' Description='a&#13;&#10;read 9'/>"
        "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    const CliRun lint = runCliInProcess({"lint", dir.path().string()});
    EXPECT_EQ(lint.out.find("\nerror FAKE"), std::string::npos) << lint.out;
    EXPECT_NE(lint.out.find(": 1.2.3 error FAKE x: y\n"), std::string::npos) << lint.out;
    const CliRun map = runCliInProcess({"map", dir.path().string()});
    // The description's CR and LF became two spaces, one per character: "a  read 9".
    EXPECT_EQ(map.out, "read 1 0.0-0.7 a  read 9\nfree read 1.0-15.7\nfree write 0.0-15.7\n");
}

// Both JSON outputs read back with Python's json module, field by field.
TEST(CliPreflightJson, ReadsBackWithAJsonParser) {
    // The check needs python3 with its json module; without it the test is skipped, not failed.
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    writeExampleProject(dir);
    const CliRun lint = runCliInProcess({"lint", dir.path().string(), "--json"});
    const CliRun map = runCliInProcess({"map", dir.path().string(), "--json"});
    EXPECT_EQ(lint.code, 1);
    EXPECT_EQ(map.code, 1);
    writeFile(dir / "lint.json", lint.out);
    writeFile(dir / "map.json", map.out);
    // The script asserts the rule order, the exact key set of a finding with null table and row
    // for a document-level one, and each table's areaBytes, rows, overlaps and free ranges as
    // "byte.bit" strings.
    writeFile(dir / "check.py", R"py(import json, sys
lint = json.load(open(sys.argv[1], encoding="utf-8"))
assert [f["rule"] for f in lint] == ["PN-NAME-CHARS", "ROW-OUTSIDE-AREA", "ROW-OVERLAP-WRITE", "ROW-OVERLAP-WRITE"], lint
assert set(lint[0]) == {"severity", "rule", "document", "table", "row", "field", "text"}, lint[0]
assert lint[0]["severity"] == "error" and lint[0]["document"] == "ParGen.xml"
assert lint[0]["table"] is None and lint[0]["row"] is None and lint[0]["field"] == "PROFINET_NAME_STA"
assert lint[0]["text"].endswith("A valid form: my-station-1"), lint[0]["text"]
assert (lint[1]["table"], lint[1]["row"], lint[1]["field"]) == ("read", 1, "Position")
assert (lint[3]["document"], lint[3]["table"], lint[3]["row"]) == ("SNMP_Trap.xml", "write", 2)
m = json.load(open(sys.argv[2], encoding="utf-8"))
assert set(m) == {"read", "write"}
assert set(m["read"]) == {"areaBytes", "rows", "overlaps", "free"}
assert m["read"]["areaBytes"] == 16 and m["write"]["areaBytes"] == 16
assert m["read"]["rows"][0] == {"row": 1, "description": "level", "from": "500.0", "to": "500.7"}, m["read"]
assert m["write"]["overlaps"] == [{"rows": [1, 2], "from": "3.4", "to": "3.7"}], m["write"]
assert m["write"]["free"] == [{"from": "0.0", "to": "1.7"}, {"from": "4.0", "to": "15.7"}], m["write"]
)py");
    const std::string command = "python3 " + (dir / "check.py").string() + " " +
                                (dir / "lint.json").string() + " " + (dir / "map.json").string();
    // A nonzero result means an assert failed or the script could not run; the raw outputs are
    // printed to help find which.
    EXPECT_EQ(std::system(command.c_str()), 0) << lint.out << map.out;

    // Settings with no findings give "[]" and exit 0, so an empty result is still a valid JSON
    // array.
    TempDir empty; // no findings: an empty array
    writeFile(empty / "ParGen.xml",
              "<Par_Gen><SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>u</SNMP_VER3_USER>"
              "<SNMP_VER3_SECURITY_LEVEL>Auth NoPriv</SNMP_VER3_SECURITY_LEVEL>"
              "<SNMP_VER3_AUTHORITY>abcdefgh</SNMP_VER3_AUTHORITY>"
              "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE></Par_Gen>");
    const CliRun none = runCliInProcess({"lint", empty.path().string(), "--json"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "[]\n");
}

} // namespace
