/*
 * Runs the command-line check in process on temporary project folders and checks its exit code and
 * output: 0 when the documents pass, 1 with the first failure printed to stdout as a single line,
 * and parse failures reported on stderr. The SNMP trap documents are assembled from a shared head,
 * one complete row and rows specific to each test. Expected texts are partly literal and partly
 * taken from the string table, so those tests follow whatever wording the table holds.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.hpp"
#include "cli_run.hpp"
#include "core/i18n/string_table.hpp"
#include "temp_dir.hpp"

namespace {

using CheckRun = uc::test::CliRun;

CheckRun check(const std::filesystem::path& project) {
    return uc::test::runCliInProcess({"check", project.string()});
}

// Good_Row is a complete read row, so in every test the row that fails is never the first.
const char* Trap_Head = "<SNMP_Trap><SNMP_Trap_Read>";
const char* Good_Row = "<row Community_Name='Harbor' Type='Int' Position='0' Bit='0' NumBits='8' "
                       "IP_Address='10.0.0.1' Description='a'/>";

// An empty folder holds neither document, yet check exits 0: absent documents are replaced by
// defaults rather than reported.
TEST(CliCheck, ProjectWithoutDocumentsPassesOnFallbacks) {
    uc::test::TempDir dir;
    const CheckRun r = check(dir.path());
    EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST(CliCheck, PrintsTheFirstTableFailureAsTheEditorShowsIt) {
    uc::test::TempDir dir;
    uc::test::writeFile(
        dir / "SNMP_Trap.xml",
        std::string(Trap_Head) + Good_Row +
            "<row Enable='N' Community_Name='Harbor'/>"
            "<row Community_Name='Harbor' Position='0' Bit='0' NumBits='8' IP_Address='10.0.0.1'/>"
            "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    // Row 2, with Enable='N', raises nothing although it has no Type either; the first failure
    // printed is row 3's.
    const CheckRun r = check(dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "Error row 3!! [SNMP Read] Type must be selected\n");
}

// A row without a community name (as Insert Row leaves one) ends the table when it is saved; the
// rows below would be lost, so check names it as the editor's OK does.
TEST(CliCheck, NamesARowWithoutCommunityNameThatHasRowsBelow) {
    uc::test::TempDir dir;
    uc::test::writeFile(dir / "SNMP_Trap.xml",
                        std::string(Trap_Head) + Good_Row +
                            "<row Enable='' Community_Name=' '/>"
                            "<row Community_Name='Tangelo' Type='Int' Position='1' Bit='0' NumBits='8' "
                            "IP_Address='10.0.0.1' Description='b'/>"
                            "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    // Row 2's name is a single space, which counts as empty; the Tangelo row below holds data, so
    // the failure is reported at row 2.
    const CheckRun r = check(dir.path());
    EXPECT_EQ(r.code, 1);
    // The line is "Error row 2" followed directly by string 1132, whose text, as the next check
    // shows, begins with "!!" and the table name.
    EXPECT_EQ(r.out, "Error row 2" + uc::i18n::StringTable()[1132] + "\n");
    EXPECT_EQ(
        r.out.rfind("Error row 2!! [SNMP Read] Community Name is empty, but rows below it hold data", 0), 0u)
        << r.out;

    // Blank rows below the end are no data.
    uc::test::writeFile(dir / "SNMP_Trap.xml", std::string(Trap_Head) + Good_Row +
                                                   "<row Community_Name=''/><row Enable='Y'/>"
                                                   "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    // Rows with an empty name, or with only Enable set, count as blank, so check passes.
    EXPECT_EQ(check(dir.path()).code, 0);
}

TEST(CliCheck, DuplicateDescriptionsAcrossTables) {
    uc::test::TempDir dir;
    uc::test::writeFile(
        dir / "SNMP_Trap.xml",
        std::string(Trap_Head) + Good_Row +
            "</SNMP_Trap_Read><SNMP_Trap_Write><row Community_Name='Tangelo' Type='String' "
            "Position='4' Bit='0' NumBits='2' Description='a'/></SNMP_Trap_Write></SNMP_Trap>");
    // Good_Row in the read table and the write row both carry Description 'a'; the output is
    // string 1080 alone, with no row prefix.
    const CheckRun r = check(dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, uc::i18n::StringTable()[1080] + "\n");
}

TEST(CliCheck, CommunicationSettingsAreCheckedFirst) {
    uc::test::TempDir dir;
    // PROFINET_IP1 at 300 fails first, so SNMP_Trap.xml, which lacks its read and write tables, is
    // never parsed and only string 152 is printed.
    uc::test::writeFile(dir / "ParGen.xml", "<ParGen><PROFINET_IP1>300</PROFINET_IP1></ParGen>");
    uc::test::writeFile(dir / "SNMP_Trap.xml", "<SNMP_Trap/>"); // malformed, but never reached
    const CheckRun r = check(dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, uc::i18n::StringTable()[152] + "\n");
}

TEST(CliCheck, MalformedDocumentsAndMissingFolderFail) {
    uc::test::TempDir dir;
    EXPECT_EQ(check(dir / "nothing-here").code, 1);

    // A trap document without its write table fails to parse: nothing on stdout, and the missing
    // element named on stderr.
    uc::test::writeFile(dir / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
    CheckRun r = check(dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("SNMP_Trap_Write"), std::string::npos) << r.err;

    // A truncated ParGen.xml fails, and the error names the file.
    uc::test::writeFile(dir / "ParGen.xml", "<ParGen><PROFINET_IP1>");
    r = check(dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("ParGen.xml"), std::string::npos) << r.err;
}

} // namespace
