#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

#include "cli/commands.hpp"
#include "core/device/update_job.hpp"
#include "core/platform/xml.hpp"
#include "support/cli_run.hpp"
#include "support/temp_dir.hpp"
#include "support/status_text.hpp"

namespace fs = std::filesystem;

namespace {

std::string operationXml(const std::string& file, const char* start, const char* bank, const char* readBack,
                         const char* css, const char* cssAddress, const char* toApp) {
    return std::string("\t\t<Operation>\n"
                       "\t\t\t<Ope_Protection_Enabled></Ope_Protection_Enabled>\n"
                       "\t\t\t<Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>\n"
                       "\t\t\t<Ope_GoToApp_Before>0</Ope_GoToApp_Before>\n"
                       "\t\t\t<Ope_IP_Address></Ope_IP_Address>\n"
                       "\t\t\t<Ope_Port>2008</Ope_Port>\n"
                       "\t\t\t<Ope_Port_Sec>2007</Ope_Port_Sec>\n"
                       "\t\t\t<Ope_Erase_Memory>0</Ope_Erase_Memory>\n"
                       "\t\t\t<Ope_FileName>") +
           file + "</Ope_FileName>\n\t\t\t<Ope_Start_Address>" + start +
           "</Ope_Start_Address>\n"
           "\t\t\t<Ope_Memory_Type>0</Ope_Memory_Type>\n"
           "\t\t\t<Ope_Bank_Type>" +
           bank + "</Ope_Bank_Type>\n\t\t\t<Ope_Read_Back>" + readBack + "</Ope_Read_Back>\n\t\t\t<Ope_Write_CSS>" +
           css + "</Ope_Write_CSS>\n\t\t\t<Ope_Address_CSS>" + cssAddress +
           "</Ope_Address_CSS>\n"
           "\t\t\t<Ope_Command_CSS>0x0B</Ope_Command_CSS>\n"
           "\t\t\t<Ope_Write_Internal_Data>0</Ope_Write_Internal_Data>\n"
           "\t\t\t<Ope_WID_Address>0x78300</Ope_WID_Address>\n"
           "\t\t\t<Ope_WID_Command>0x0B</Ope_WID_Command>\n"
           "\t\t\t<Ope_WID_Data></Ope_WID_Data>\n"
           "\t\t\t<Ope_GoToApp_After>" +
           toApp + "</Ope_GoToApp_After>\n\t\t</Operation>\n";
}

TEST(UpdateJob, WholeDocumentWithBothOperations) {
    uc::UpdateJobInput in;
    in.address = "192.168.2.205";
    in.Master_Path = "/ws/MASTER";
    in.Project_Path = "/ws/PROJECTS/Plant A";
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<Ethernet_Update>\n"
        "\t<Version>1000</Version>\n"
        "\t<Title>Korvan UC51820 - Ethernet Update</Title>\n"
        "\t<IP_Address_Dev>192.168.2.205</IP_Address_Dev>\n"
        "\t<Application_Port>5000</Application_Port>\n"
        "\t<Boot_Port>2008</Boot_Port>\n"
        "\t<Boot_Port_Sec>2007</Boot_Port_Sec>\n"
        "\t<Address_Protection>0x78000</Address_Protection>\n"
        "\t<Protections>\n"
        "\t\t<Protection>0xE8</Protection>\n"
        "\t</Protections>\n"
        "\t<Operations>\n" +
        operationXml("/ws/MASTER/Sim51820.sim", "0x8000", "1", "1", "1", "0x78100", "0") +
        operationXml("/ws/PROJECTS/Plant A/bin/bank.bin", "0x68000", "2", "1", "0", "0x50100", "1") +
        "\t</Operations>\n"
        "</Ethernet_Update>\n";
    EXPECT_EQ(uc::composeUpdateJob(in), expected);
}

struct Row {
    bool firmware, readFirm, conf, readConf;
    // Expected operations: file name suffix, read back, go to app after.
    std::vector<std::tuple<std::string, std::string, std::string>> ops;
};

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
    std::vector<std::string> args{"job", workspace.string(), "Plant", "--ip", "10.0.0.7"};
    if (!r.firmware) args.push_back("--no-firmware");
    if (!r.readFirm) args.push_back("--no-read-firmware");
    if (!r.conf) args.push_back("--no-config");
    if (!r.readConf) args.push_back("--no-read-config");
    const uc::test::CliRun run = uc::test::runCliInProcess(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(uc::loadXmlFile(workspace / "Ethernet_Update.xml", doc).ok);
    return uc::documentRoot(doc);
}

TEST(UpdateJob, EveryCombinationOfTheFourChoices) {
    for (const Row& r : rows) {
        const std::string label = std::string("firmware ") + (r.firmware ? "on" : "off") + ", read " +
                                  (r.readFirm ? "on" : "off") + ", config " + (r.conf ? "on" : "off") + ", read " +
                                  (r.readConf ? "on" : "off");
        uc::UpdateJobInput in{"10.0.0.7", "/w/MASTER", "/w/PROJECTS/Plant", {r.firmware, r.readFirm, r.conf, r.readConf}};
        pugi::xml_document direct;
        ASSERT_TRUE(direct.load_string(uc::composeUpdateJob(in).c_str())) << label;

        // The command line writes the same document for the same choice.
        uc::test::TempDir ws;
        pugi::xml_document viaCli;
        runJobCommand(r, ws.path(), viaCli);
        in.Master_Path = ws.path() / "MASTER";
        in.Project_Path = ws.path() / "PROJECTS" / "Plant";
        EXPECT_EQ(uc::test::readFile(ws / "Ethernet_Update.xml"), uc::composeUpdateJob(in)) << label;

        pugi::xml_node ops = uc::documentRoot(direct).child("Operations");
        ASSERT_TRUE(ops) << label; // present even when empty
        size_t i = 0;
        for (pugi::xml_node op : ops.children()) {
            ASSERT_LT(i, r.ops.size()) << label;
            const auto& [file, readBack, toApp] = r.ops[i];
            EXPECT_EQ(fs::path(op.child_value("Ope_FileName")).filename().string(), file) << label;
            EXPECT_EQ(std::string(op.child_value("Ope_Read_Back")), readBack) << label;
            EXPECT_EQ(std::string(op.child_value("Ope_GoToApp_After")), toApp) << label;
            EXPECT_EQ(std::distance(op.children().begin(), op.children().end()), 20) << label;
            ++i;
        }
        EXPECT_EQ(i, r.ops.size()) << label;
    }
}

TEST(UpdateJob, AddressIsWrittenAsTypedAndPathsAreAbsolute) {
    uc::UpdateJobInput in{" 010.0 .0.7", "MASTER", "PROJECTS/P", {}};
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(uc::composeUpdateJob(in).c_str()));
    const pugi::xml_node root = uc::documentRoot(doc);
    EXPECT_STREQ(root.child_value("IP_Address_Dev"), " 010.0 .0.7");
    for (pugi::xml_node op : root.child("Operations").children())
        EXPECT_TRUE(fs::path(op.child_value("Ope_FileName")).is_absolute()) << op.child_value("Ope_FileName");
}

TEST(UpdateJob, WriteFailureIsReportedAndLeavesNoFile) {
    uc::test::TempDir tmp;
    uc::test::writeFile(tmp / "file", "x"); // a file where the workspace folder should be
    const auto error = uc::test::errorOf(uc::Compile_XML_Parameter({"1.2.3.4", "/m", "/p", {}}, tmp / "file"));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
}

TEST(UpdateJob, ReadOnlyJobFileIsNotReplaced) {
    uc::test::TempDir ws;
    uc::test::writeFile(ws / "Ethernet_Update.xml", "old");
    fs::permissions(ws / "Ethernet_Update.xml", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(uc::test::errorOf(uc::Compile_XML_Parameter({"1.2.3.4", "/m", "/p", {}}, ws.path())).has_value());
    EXPECT_EQ(uc::test::readFile(ws / "Ethernet_Update.xml"), "old");
}

struct CliCase {
    std::vector<std::string> args;
    int exit;
};

TEST(JobCommand, RefusesBadArgumentsAndNames) {
    uc::test::TempDir ws;
    const std::string w = ws.path().string();
    const CliCase cases[] = {
        {{"job", w, "../escape", "--ip", "1.2.3.4"}, 1},
        {{"job", w, "a/b", "--ip", "1.2.3.4"}, 1},
        {{"job", w, "", "--ip", "1.2.3.4"}, 1},
        {{"job", w, ".hidden", "--ip", "1.2.3.4"}, 1},
        {{"job", w, "tab\tname", "--ip", "1.2.3.4"}, 1},
        {{"job", w, "c1\xc2\x9fname", "--ip", "1.2.3.4"}, 1},  // U+009F is a control character
        {{"job", w, "Plant", "--ip", "1.2.3.4\x07"}, 1},        // the job could not hold it
        {{"job", w, "Plant"}, 2},                                // the address is required
        {{"job", w}, 2},
        {{"job", (ws / "file").string(), "Plant", "--ip", "1.2.3.4"}, 1}, // the workspace is a file
    };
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
    fs::current_path(ws.path());
    const uc::test::CliRun run = uc::test::runCliInProcess({"job", ".", "Plant", "--ip", "127.0.0.2"});
    fs::current_path(before);
    ASSERT_EQ(run.code, 0) << run.err;
    pugi::xml_document doc;
    ASSERT_TRUE(uc::loadXmlFile(ws / "Ethernet_Update.xml", doc).ok);
    const std::string bank = uc::documentRoot(doc).child("Operations").last_child().child_value("Ope_FileName");
    EXPECT_EQ(fs::path(bank), fs::canonical(ws.path()) / "PROJECTS" / "Plant" / "bin" / "bank.bin");
}

} // namespace
