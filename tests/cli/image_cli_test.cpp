/*
 * Runs the compile and dump commands in-process, and the image decoder directly, comparing the
 * results against the image_full golden image. compile writes bin/bank.bin in the project folder,
 * or where -o says. It warns on stderr and leaves an old image untouched when a document is
 * malformed. dump prints a text or JSON description of an image. A wrong checksum is still decoded
 * but exits with 1, and a file of any size other than Image_Size is refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/commands.hpp"
#include "cli_run.hpp"
#include "core/image/image_dump.hpp"
#include "core/image/image_test_support.hpp"

// uc51820-cli compile and dump, run in-process.
namespace uc::test::image {
namespace {

namespace fs = std::filesystem;

const auto cli = uc::test::runCliInProcess;

fs::path golden(const char* name) {
    return testDataDir() / name;
}

TEST(CompileCommand, WritesBinBankBinAndWarnsOnStderr) {
    TempDir dir;
    // A station name longer than its field still compiles with exit 0, but stderr carries a
    // warning naming the element.
    writeFile(dir / "ParGen.xml",
              parGen("<PROFINET_NAME_STA>a-name-longer-than-sixteen</PROFINET_NAME_STA>"));
    const CliRun r = cli({"compile", dir.path().string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // The image has the full Image_Size even when the project holds only one document.
    EXPECT_EQ(fs::file_size(dir / "bin" / "bank.bin"), uc::image::Image_Size);
    EXPECT_NE(r.err.find("warning: A text is longer than its field"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("PROFINET_NAME_STA"), std::string::npos);
}

TEST(CompileCommand, WritesWhereToldAndGivesTheGoldenImage) {
    TempDir out;
    const CliRun r = cli({"compile", golden("image_full").string(), "-o", (out / "x.bin").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // With image_full as input the compiled image is byte for byte the golden one, and stderr
    // stays empty.
    EXPECT_EQ(readFile(out / "x.bin"), readFile(golden("image_full") / "bank.bin"));
}

TEST(CompileCommand, MalformedDocumentWritesNothingAndKeepsTheOldImage) {
    TempDir dir;
    writeFile(dir / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
    fs::create_directory(dir / "bin");
    writeFile(dir / "bin" / "bank.bin", "old");
    const CliRun r = cli({"compile", dir.path().string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("SNMP_Trap_Write"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(dir / "bin" / "bank.bin"), "old");
    // A single entry in bin shows that no partial or temporary file was left beside the old image.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "bin"), fs::directory_iterator()), 1);
}

TEST(CompileCommand, MissingProjectFolderFails) {
    TempDir dir;
    const CliRun r = cli({"compile", (dir / "none").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("none"), std::string::npos);
    // compile reports the missing folder and does not create it.
    EXPECT_FALSE(fs::exists(dir / "none"));
}

TEST(DumpCommand, DescribesBothSidesNamesFlagsAndRecords) {
    const CliRun r = cli({"dump", (golden("image_full") / "bank.bin").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // Each fragment must appear in the text output: the checksum state, addresses, quoted names,
    // SNMP flags, and both tables with their records. The absence of "Problems" means the decoder
    // found nothing wrong.
    for (const char* part :
         {"(correct)", "172.16.4.20", "255.255.252.0", "\"pump-station-7\"", "10.1.2.30", "\"Ops Desk 4411\"",
          "0x1B4 (v3 auth priv SHA DES)", "Read table at 0x68800: 3 records", "[2] \"alarm\"",
          "Int, trap on change, trap on timer", "destination 192.168.1.125",
          "Write table at 0x6B800: 2 records", "size 128 bits  String"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    EXPECT_EQ(r.out.find("Problems"), std::string::npos) << r.out;
}

TEST(DumpCommand, WrongChecksumStillDecodesAndFails) {
    TempDir dir;
    std::string bytes = readFile(golden("image_full") / "bank.bin");
    bytes[440] = 'q'; // the system name, without mending the checksum
    writeFile(dir / "bank.bin", bytes);
    // The name decodes as "qumpsnmp" despite the stale checksum. dump marks it WRONG on stdout,
    // names the checksum on stderr and exits with 1.
    const CliRun r = cli({"dump", (dir / "bank.bin").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("\"qumpsnmp\""), std::string::npos);
    EXPECT_NE(r.out.find("WRONG"), std::string::npos);
    EXPECT_NE(r.err.find("checksum"), std::string::npos);
}

TEST(DumpCommand, RefusesAFileOfAnotherSize) {
    TempDir dir;
    // An empty file and files one byte short or one byte over are all refused, and each message
    // quotes the actual size.
    for (size_t size : {size_t(0), uc::image::Image_Size - 1, uc::image::Image_Size + 1}) {
        writeFile(dir / "x.bin", std::string(size, '\0'));
        const CliRun r = cli({"dump", (dir / "x.bin").string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(std::to_string(size) + " bytes"), std::string::npos) << r.err;
    }
    EXPECT_EQ(cli({"dump", (dir / "missing.bin").string()}).code, 1);
}

TEST(ImageDecoder, ReportsWhatNoCompiledImageHolds) {
    std::string bytes = readFile(golden("image_full") / "bank.bin");
    // Read as two bytes with the low byte first, 0x2C + 0x01 × 256 = 300.
    bytes[416] = 0x2C; // read count 300
    bytes[416 + 1] = 0x01;
    bytes[1000] = 7;           // a byte in the gap
    // Records are 48 bytes apart from 14336, so this byte lands in write record 5 counted from
    // zero, matching the expected problem text.
    bytes[14336 + 48 * 5] = 1; // a write record after the ones in use
    const auto d = uc::image::decodeImage(bytes);
    EXPECT_FALSE(d.checksumOk());
    std::string all;
    for (const auto& p : d.problems)
        all += p + "\n";
    for (const char* part :
         {"checksum", "record count 300 is over 256", "gap", "write table record 5: not in use"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    // Only 256 records are shown, however large the count.
    EXPECT_NE(uc::image::describeImage(d).find("[255]"), std::string::npos);
}

TEST(DumpCommand, JsonIsWellFormedWithAwkwardNames) {
    // Without python3 the test is skipped rather than failed.
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    // The contact holds a quote, a backslash, and a tab and DEL as XML character references, and
    // the location holds a two-byte UTF-8 letter. The JSON writer must escape or pass through each
    // one correctly.
    writeFile(
        dir / "ParGen.xml",
        parGen("<SNMP_Contact>a\"b\\c&#9;d&#127;</SNMP_Contact><SNMP_Location>\xC3\xA9</SNMP_Location>"));
    writeFile(dir / "SNMP_Trap.xml",
              trap(R"(<row Enable="Y" Description="x&quot;y" On_Timer="Y" Time="7"/>)"));
    ASSERT_EQ(cli({"compile", dir.path().string()}).code, 0);
    const CliRun r = cli({"dump", (dir / "bin" / "bank.bin").string(), "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    writeFile(dir / "dump.json", r.out);
    writeFile(dir / "check.py", R"py(import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["snmp"]["contact"] == "a\"b\\c\td\u007f", d["snmp"]["contact"]
assert d["snmp"]["location"] == "\u00e9"
r = d["readTable"]["records"][0]
assert r["name"] == "x\"y" and r["onTimer"] and r["trapPeriodMs"] == 7
assert d["checksum"]["ok"] and d["writeTable"]["count"] == 0 and d["problems"] == []
)py");
    const std::string check = "python3 " + (dir / "check.py").string() + " " + (dir / "dump.json").string();
    EXPECT_EQ(std::system(check.c_str()), 0) << r.out;
}

} // namespace
} // namespace uc::test::image
