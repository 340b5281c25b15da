/*
 * Checks the job command, which writes Ethernet_Update.xml into a workspace, against
 * composeUpdateJob called directly. The rows table lists all sixteen combinations of the four
 * choices with the operations each must yield. runJobCommand passes the same choices to the
 * command as --no-* options. Further tests cover refused names, addresses and workspaces, a
 * relative workspace made absolute, and texts an XML document cannot hold.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/device/update_job.hpp"
#include "core/platform/xml.hpp"
#include "support/cli_run.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using uc::test::TempDir;

// The field order matches the order of the choices in UpdateJobInput: firmware, read back
// firmware, config, read back config.
struct Row {
    bool firmware, readFirm, conf, readConf;
    // Expected operations: file name suffix, read back, go to app after.
    std::vector<std::tuple<std::string, std::string, std::string>> ops;
};

// A read flag only sets Ope_Read_Back on an operation that is present, so rows without firmware or
// config expect no operation. When both are sent, the firmware operation's go-to-app is 0 and only
// the following bank.bin operation has 1.
const Row rows[] = {
    {false, false, false, false, {}},
    {false, true, false, true, {}},
    {false, true, false, false, {}},
    {false, false, false, true, {}},
    {true, true, false, false, {{"Sim51820.sim", "1", "1"}}},
    {true, false, false, false, {{"Sim51820.sim", "0", "1"}}},
    {true, true, false, true, {{"Sim51820.sim", "1", "1"}}},
    {true, false, false, true, {{"Sim51820.sim", "0", "1"}}},
    {false, false, true, true, {{"bank.bin", "1", "1"}}},
    {false, false, true, false, {{"bank.bin", "0", "1"}}},
    {false, true, true, true, {{"bank.bin", "1", "1"}}},
    {false, true, true, false, {{"bank.bin", "0", "1"}}},
    {true, true, true, true, {{"Sim51820.sim", "1", "0"}, {"bank.bin", "1", "1"}}},
    {true, false, true, true, {{"Sim51820.sim", "0", "0"}, {"bank.bin", "1", "1"}}},
    {true, true, true, false, {{"Sim51820.sim", "1", "0"}, {"bank.bin", "0", "1"}}},
    {true, false, true, false, {{"Sim51820.sim", "0", "0"}, {"bank.bin", "0", "1"}}},
};

// Runs the job command of the command line into `workspace` and reads the document back.
pugi::xml_node runJobCommand(const Row& r, const fs::path& workspace, pugi::xml_document& doc) {
    // Each choice is on unless its --no-* option is passed, so a row with all four true adds none.
    std::vector<std::string> args{"job", workspace.string(), "Plant", "--ip", "10.0.0.7"};
    if (!r.firmware)
        args.push_back("--no-firmware");
    if (!r.readFirm)
        args.push_back("--no-read-firmware");
    if (!r.conf)
        args.push_back("--no-config");
    if (!r.readConf)
        args.push_back("--no-read-config");
    const uc::test::CliRun run = uc::test::runCliInProcess(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(uc::platform::loadXmlFile(workspace / "Ethernet_Update.xml", doc).ok);
    return uc::platform::documentRoot(doc);
}

TEST(UpdateJob, EveryCombinationOfTheFourChoices) {
    for (const Row& r : rows) {
        const std::string label = std::string("firmware ") + (r.firmware ? "on" : "off") + ", read " +
                                  (r.readFirm ? "on" : "off") + ", config " + (r.conf ? "on" : "off") +
                                  ", read " + (r.readConf ? "on" : "off");
        // Only the operations of this directly composed document are checked; the byte comparison
        // below uses the paths the command derives from the workspace.
        uc::device::UpdateJobInput in{
            "10.0.0.7", "/w/MASTER", "/w/PROJECTS/Plant", {r.firmware, r.readFirm, r.conf, r.readConf}};
        pugi::xml_document direct;
        ASSERT_TRUE(direct.load_string(uc::device::composeUpdateJob(in).c_str())) << label;

        // The command line writes the same document for the same choice.
        uc::test::TempDir ws;
        pugi::xml_document viaCli;
        runJobCommand(r, ws.path(), viaCli);
        // The command derives MASTER and PROJECTS/<name> from the workspace, so with these paths
        // the two documents must match byte for byte.
        in.Master_Path = ws.path() / "MASTER";
        in.Project_Path = ws.path() / "PROJECTS" / "Plant";
        EXPECT_EQ(uc::test::readFile(ws / "Ethernet_Update.xml"), uc::device::composeUpdateJob(in)) << label;

        pugi::xml_node ops = uc::platform::documentRoot(direct).child("Operations");
        ASSERT_TRUE(ops) << label; // present even when empty
        size_t i = 0;
        for (pugi::xml_node op : ops.children()) {
            ASSERT_LT(i, r.ops.size()) << label;
            const auto& [file, readBack, toApp] = r.ops[i];
            EXPECT_EQ(fs::path(op.child_value("Ope_FileName")).filename().string(), file) << label;
            EXPECT_EQ(std::string(op.child_value("Ope_Read_Back")), readBack) << label;
            EXPECT_EQ(std::string(op.child_value("Ope_GoToApp_After")), toApp) << label;
            // Every operation holds exactly twenty child elements, whatever the choices.
            EXPECT_EQ(std::distance(op.children().begin(), op.children().end()), 20) << label;
            ++i;
        }
        EXPECT_EQ(i, r.ops.size()) << label;
    }
}

struct CliCase {
    std::vector<std::string> args;
    int exit;
};

TEST(JobCommand, RefusesBadArgumentsAndNames) {
    uc::test::TempDir ws;
    const std::string w = ws.path().string();
    // Exit 2 covers a missing address or name. Exit 1 covers names that escape, contain a slash,
    // are empty, hidden or hold a control character, an address holding a control character, and a
    // workspace that is a file.
    const CliCase cases[] = {
        {{"job", w, "../escape", "--ip", "1.2.3.4"}, 1},
        {{"job", w, "a/b", "--ip", "1.2.3.4"}, 1},
        {{"job", w, "", "--ip", "1.2.3.4"}, 1},
        {{"job", w, ".hidden", "--ip", "1.2.3.4"}, 1},
        {{"job", w, "tab\tname", "--ip", "1.2.3.4"}, 1},
        {{"job", w, "c1\xc2\x9fname", "--ip", "1.2.3.4"}, 1}, // U+009F is a control character
        {{"job", w, "Plant", "--ip", "1.2.3.4\x07"}, 1},      // the job could not hold it
        {{"job", w, "Plant"}, 2},                             // the address is required
        {{"job", w}, 2},
        {{"job", (ws / "file").string(), "Plant", "--ip", "1.2.3.4"}, 1}, // the workspace is a file
    };
    // The file must exist before the loop, since the last case uses it as the workspace.
    uc::test::writeFile(ws / "file", "x");
    for (const CliCase& c : cases) {
        const uc::test::CliRun run = uc::test::runCliInProcess(c.args);
        EXPECT_EQ(run.code, c.exit) << c.args.size() << " args, " << (c.args.size() > 2 ? c.args[2] : "");
        if (c.exit == 1) {
            EXPECT_FALSE(run.err.empty());
        }
    }
    EXPECT_FALSE(fs::exists(ws / "Ethernet_Update.xml"));
}

TEST(JobCommand, RelativeWorkspaceIsMadeAbsolute) {
    uc::test::TempDir ws;
    const fs::path before = fs::current_path();
    // The command is given "." as the workspace, so the working folder is switched to the temp
    // folder and restored before any assertion can return early.
    fs::current_path(ws.path());
    const uc::test::CliRun run = uc::test::runCliInProcess({"job", ".", "Plant", "--ip", "127.0.0.2"});
    fs::current_path(before);
    ASSERT_EQ(run.code, 0) << run.err;
    pugi::xml_document doc;
    ASSERT_TRUE(uc::platform::loadXmlFile(ws / "Ethernet_Update.xml", doc).ok);
    const std::string bank =
        uc::platform::documentRoot(doc).child("Operations").last_child().child_value("Ope_FileName");
    // The bank path in the last operation is absolute, built from the canonical workspace, so "."
    // never reaches the job.
    EXPECT_EQ(fs::path(bank), fs::canonical(ws.path()) / "PROJECTS" / "Plant" / "bin" / "bank.bin");
}

TEST(DocumentTexts, JobCommandRefusesAnAddressTheJobCannotHold) {
    TempDir dir;
    const uc::test::CliRun r =
        uc::test::runCliInProcess({"job", dir.path().string(), "P", "--ip", "10.0.0.1\x1B"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err,
        "The update job could not be written: Ethernet_Update.xml: the IP_Address_Dev holds the control "
        "character U+001B, which an XML document cannot hold\n");
    EXPECT_FALSE(fs::exists(dir / "Ethernet_Update.xml"));

    // A workspace whose path is no UTF-8 cannot be named in the job either.
    const fs::path odd = dir / "caf\xE9";
    fs::create_directories(odd);
    const uc::test::CliRun path = uc::test::runCliInProcess({"job", odd.string(), "P", "--ip", "10.0.0.1"});
    EXPECT_EQ(path.code, 1);
    EXPECT_NE(path.err.find("Ope_FileName is not valid UTF-8"), std::string::npos) << path.err;
    EXPECT_FALSE(fs::exists(odd / "Ethernet_Update.xml"));
}

} // namespace
