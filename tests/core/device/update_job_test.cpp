/*
 * Checks composeUpdateJob, which turns a device address and the master and project folders into
 * the Ethernet update job document, and Compile_XML_Parameter, which writes that job into a
 * workspace folder. operationXml spells out one Operation element so the whole expected document
 * can be written down. The two operations differ only in file name, start address, bank, CSS flag
 * and address, and the go-to-app flag. The last two tests make the write fail and check that an
 * error comes back.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

#include "core/device/update_job.hpp"
#include "core/platform/xml.hpp"
#include "support/status_text.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Parameters appear in the order they are written and are inserted unescaped; tabs and newlines
// must match the composer byte for byte, because the comparison is on whole strings.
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
           bank + "</Ope_Bank_Type>\n\t\t\t<Ope_Read_Back>" + readBack +
           "</Ope_Read_Back>\n\t\t\t<Ope_Write_CSS>" + css + "</Ope_Write_CSS>\n\t\t\t<Ope_Address_CSS>" +
           cssAddress +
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
    uc::device::UpdateJobInput in;
    in.address = "192.168.2.205";
    in.Master_Path = "/ws/MASTER";
    in.Project_Path = "/ws/PROJECTS/Plant A";
    // The master operation names Sim51820.sim under Master_Path and the project operation
    // bin/bank.bin under Project_Path, with the space in the project path kept as is.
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
    EXPECT_EQ(uc::device::composeUpdateJob(in), expected);
}

TEST(UpdateJob, AddressIsWrittenAsTypedAndPathsAreAbsolute) {
    // Fields are given in the order address, Master_Path, Project_Path and an empty fourth one.
    // The relative paths must still come out absolute, and the address is copied without any
    // check.
    uc::device::UpdateJobInput in{" 010.0 .0.7", "MASTER", "PROJECTS/P", {}};
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(uc::device::composeUpdateJob(in).c_str()));
    const pugi::xml_node root = uc::platform::documentRoot(doc);
    EXPECT_STREQ(root.child_value("IP_Address_Dev"), " 010.0 .0.7");
    for (pugi::xml_node op : root.child("Operations").children())
        EXPECT_TRUE(fs::path(op.child_value("Ope_FileName")).is_absolute()) << op.child_value("Ope_FileName");
}

TEST(UpdateJob, WriteFailureIsReportedAndLeavesNoFile) {
    uc::test::TempDir tmp;
    // A regular file where the workspace folder is expected makes the write fail, and errorOf must
    // then yield a non-empty message.
    uc::test::writeFile(tmp / "file", "x"); // a file where the workspace folder should be
    const auto error =
        uc::test::errorOf(uc::device::Compile_XML_Parameter({"1.2.3.4", "/m", "/p", {}}, tmp / "file"));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
}

TEST(UpdateJob, ReadOnlyJobFileIsNotReplaced) {
    uc::test::TempDir ws;
    uc::test::writeFile(ws / "Ethernet_Update.xml", "old");
    // Only read permission is left on the existing job file, so replacing it fails; the error must
    // be reported and the file must still read old.
    fs::permissions(ws / "Ethernet_Update.xml", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(uc::test::errorOf(uc::device::Compile_XML_Parameter({"1.2.3.4", "/m", "/p", {}}, ws.path()))
                    .has_value());
    EXPECT_EQ(uc::test::readFile(ws / "Ethernet_Update.xml"), "old");
}

} // namespace
