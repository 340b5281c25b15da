/*
 * Runs diff and import-image in-process against the image_full test data, where bank.bin is the
 * image that its ParGen.xml and SNMP_Trap.xml compile to. editedProject copies those two documents
 * and swaps one text, making a project that differs by one known field, so diff's lines can be
 * checked exactly. Exit codes follow one scheme: 0 for equal sides, 1 for differences or refusals,
 * 2 for usage errors and 3 when a side cannot be read or compiled. import-image is checked by
 * diffing the project it creates against the image it came from.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "cli/commands.hpp"
#include "core/i18n/string_table.hpp"
#include "support/cli_run.hpp"
#include "support/temp_dir.hpp"

// uc51820-cli diff and import-image, run in-process.
namespace uc::test {
namespace {

namespace fs = std::filesystem;

const auto cli = runCliInProcess;

fs::path full() {
    return testDataDir() / "image_full";
}

// Lists every path below root relative to it, excluding root, so the set shows exactly what a
// command created or left.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root))
        paths.insert(e.path().lexically_relative(root).string());
    return paths;
}

// A copy of the full project whose documents are edited by replacing one text with another.
fs::path editedProject(const TempDir& dir, const std::string& document, const std::string& from,
                       const std::string& to) {
    // A second call with the same dir throws, because copy_file refuses a target that already
    // exists.
    const fs::path project = dir / "edited";
    fs::create_directory(project);
    for (const char* doc : {"ParGen.xml", "SNMP_Trap.xml"})
        fs::copy_file(full() / doc, project / doc);
    std::string text = readFile(project / document);
    // Only the first occurrence of from is replaced, so from must be specific enough to hit the
    // intended field.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    writeFile(project / document, text);
    return project;
}

// A project folder compared with the image compiled from it gives exit 0 and no output, and diff
// adds nothing to the folder.
TEST(DiffCommand, AProjectEqualsItsImageAndNothingIsWritten) {
    TempDir dir;
    for (const char* doc : {"ParGen.xml", "SNMP_Trap.xml"})
        fs::copy_file(full() / doc, dir / doc);
    const auto before = tree(dir.path());
    const CliRun r = cli({"diff", dir.path().string(), (full() / "bank.bin").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tree(dir.path()), before);
}

TEST(DiffCommand, AChangedProjectGivesExactlyTheDifferingFields) {
    struct Case {
        const char* document;
        const char* from;
        const char* to;
        const char* lines;
    };
    // In each expected line "a" is the edited project and "b" the image; texts are quoted, numbers
    // are not. The third case disables a write row, so a has one row to b's two, reported first as
    // a count and then as the missing row. The last case turns on version 1, so a lists versions 1
    // and 3 against b's 3.
    const Case cases[] = {
        {"ParGen.xml", "<SNMP_Name_of_Station>pumpsnmp<", "<SNMP_Name_of_Station>hall 3<",
         "SNMP system name: a 'hall 3', b 'pumpsnmp'\n"},
        {"SNMP_Trap.xml", "Position=\"1023\"", "Position=\"42\"", "read row 3 position: a 42, b 1023\n"},
        {"SNMP_Trap.xml", "<row Enable=\"Y\" Community_Name=\"private\" Type=\"String\"",
         "<row Enable=\"N\" Community_Name=\"private\" Type=\"String\"",
         "write table: a 1 row, b 2\nwrite row 2: a none, b 'label', community 'private', position 300 bit "
         "0, 128 bits String\n"},
        {"ParGen.xml", "<SNMP_VERSION1>0<", "<SNMP_VERSION1>1<", "SNMP versions: a 1, 3, b 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        TempDir dir;
        const fs::path project = editedProject(dir, c.document, c.from, c.to);
        const CliRun r = cli({"diff", project.string(), (full() / "bank.bin").string()});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.out, c.lines);
    }
}

TEST(DiffCommand, ASideThatCannotBeReadOrCompiledGivesThree) {
    TempDir dir;
    // 100 and 26625 bytes sit on either side of 26624, the only size accepted, and the message
    // quotes both sizes.
    writeFile(dir / "short.bin", std::string(100, '\0'));
    writeFile(dir / "long.bin", std::string(26625, '\0'));
    fs::create_directory(dir / "malformed");
    // A trap document without its write table cannot be compiled, and the error names the missing
    // element.
    writeFile(dir / "malformed" / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
    const std::string image = (full() / "bank.bin").string();
    const struct {
        std::string side;
        const char* message;
    } cases[] = {
        {(dir / "none").string(), "no such file or project folder"},
        {(dir / "short.bin").string(), "not a configuration image (100 bytes instead of 26624)"},
        {(dir / "long.bin").string(), "not a configuration image (26625 bytes instead of 26624)"},
        {(dir / "malformed").string(), "SNMP_Trap_Write"},
        {"/dev/null", "not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const CliRun r = cli({"diff", image, c.side});
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.out, "");
        // Every failing side here is the second argument, so each message is prefixed "b: ".
        EXPECT_NE(r.err.find("b: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Giving only one side is a usage error.
    EXPECT_EQ(cli({"diff", image}).code, 2);
    // An empty folder is a project without documents, said on stderr.
    fs::create_directory(dir / "empty");
    const CliRun empty = cli({"diff", (dir / "empty").string(), image});
    // The exit code is 1, not 3: the empty folder is still compared, and it differs from the
    // image.
    EXPECT_EQ(empty.code, 1);
    EXPECT_NE(empty.err.find("a: warning: " + (dir / "empty").string() + " holds neither ParGen.xml nor"),
              std::string::npos)
        << empty.err;
    EXPECT_EQ(cli({"diff", image, image, "--no-such-option"}).code, 2);
}

// The JSON is read back by Python's json module: the fields, both values and the checksum states.
TEST(DiffCommand, JsonIsReadByAJsonParser) {
    TempDir dir;
    std::string wrong = readFile(full() / "bank.bin");
    wrong[2044] = 0; // the stored checksum
    writeFile(dir / "wrong.bin", wrong);
    // Changing Position 10 to 11 alters read row 1, so the JSON must list exactly two differences:
    // that field, and the checksum, which differs because side a's stored checksum was
    // overwritten.
    const fs::path project = editedProject(dir, "SNMP_Trap.xml", "Position=\"10\"", "Position=\"11\"");
    const CliRun r = cli({"diff", "--json", (dir / "wrong.bin").string(), project.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("a: the checksum is WRONG"), std::string::npos) << r.err;
    writeFile(dir / "out.json", r.out);
    const std::string check =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]))\n"
        "assert d['equal'] is False\n"
        "f={x['field']:(x['a'],x['b']) for x in d['differences']}\n"
        "assert f['read row 1 position']==(10,11), f\n"
        "assert f['checksum'][0]!=f['checksum'][1], f\n"
        "assert len(f)==2, f\n"
        "assert d['checksum']['a']['ok'] is False and d['checksum']['b']['ok'] is True\n";
    writeFile(dir / "check.py", check);
    // std::system returns 0 only when the script runs every assert without failing, so a failed
    // assert fails the test, with the JSON printed alongside.
    EXPECT_EQ(
        std::system(
            ("/usr/bin/python3 " + (dir / "check.py").string() + " " + (dir / "out.json").string()).c_str()),
        0)
        << r.out;
    const CliRun same = cli({"diff", "--json", full().string(), (full() / "bank.bin").string()});
    EXPECT_EQ(same.code, 0);
    // rfind(prefix, 0) == 0 is a prefix test: equal sides must start the output with an empty
    // differences array, followed by the checksum object. Here the project folder full() itself is
    // side a.
    EXPECT_EQ(same.out.rfind("{\"equal\":true,\"differences\":[],\"checksum\":{", 0), 0u) << same.out;
}

TEST(ImportImageCommand, CreatesAProjectThatCompilesToTheImage) {
    TempDir ws;
    // The project lands under PROJECTS/<name> and its path is printed on stdout. Notes go to
    // stderr, and none of them may mention "not carried".
    const CliRun r = cli({"import-image", (full() / "bank.bin").string(), ws.path().string(), "from device"});
    EXPECT_EQ(r.code, 0) << r.err;
    const fs::path project = ws / "PROJECTS" / "from device";
    EXPECT_EQ(r.out, project.string() + "\n");
    EXPECT_NE(r.err.find("note: Number Byte IN (PROFINET_NB_IN): 316 bytes"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not carried"), std::string::npos) << r.err;
    EXPECT_EQ(tree(project), (std::set<std::string>{"ParGen.xml", "SNMP_Trap.xml", "bin"}));
    // Round trip: the imported project compiles back to the image it came from.
    EXPECT_EQ(cli({"diff", project.string(), (full() / "bank.bin").string()}).code, 0);
}

// Each refusal exits with 1 and leaves PROJECTS holding only the folder "taken" that was there
// before.
TEST(ImportImageCommand, RefusalsLeaveNothing) {
    TempDir ws;
    fs::create_directories(ws / "PROJECTS" / "taken");
    writeFile(ws / "short.bin", "x");
    const std::string image = (full() / "bank.bin").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{image, ws.path().string(), "taken"}, i18n::builtInText(44)},
        {{image, ws.path().string(), ""}, i18n::builtInText(45)},
        {{image, ws.path().string(), "a/b"}, i18n::builtInText(43)},
        {{(ws / "short.bin").string(), ws.path().string(), "p"}, "not a configuration image (1 bytes"},
        {{image, (ws / "nowhere").string(), "p"}, "Workspace folder not found"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "import-image");
        const CliRun r = cli(args);
        // args[3] is the project name, which labels the checks that follow.
        SCOPED_TRACE(args[3]);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(tree(ws / "PROJECTS"), std::set<std::string>{"taken"});
}

} // namespace
} // namespace uc::test
