/*
 * Builds the Ethernet update job document with pugixml and writes it. composeUpdateJob fills the
 * root with fixed values and the address, then appends a firmware operation, a configuration
 * operation, both or neither, as the choice says. checkUpdateJobText checks the address and both
 * file names whatever the choice. Compile_XML_Parameter runs that check first and writes
 * atomically only when it passes.
 */
#include "core/device/update_job.hpp"

#include <pugixml.hpp>

#include "core/platform/atomic_file.hpp"
#include "core/platform/xml.hpp"

namespace uc::device {

namespace {

// Appends a child element holding `text`; an empty text gives an element with no content.
void add(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

// The values that differ between the firmware and the configuration operation; addOperation writes
// all other elements with fixed texts.
struct OperationValues {
    std::string fileName;
    const char* startAddress;
    const char* bankType;
    bool readBack;
    const char* writeCss;
    const char* addressCss;
    bool goToAppAfter;
};

void addOperation(pugi::xml_node operations, const OperationValues& v) {
    pugi::xml_node op = operations.append_child("Operation");
    add(op, "Ope_Protection_Enabled", "");
    add(op, "Ope_GoToBoot_Before", "0");
    add(op, "Ope_GoToApp_Before", "0");
    add(op, "Ope_IP_Address", "");
    add(op, "Ope_Port", "2008");
    add(op, "Ope_Port_Sec", "2007");
    add(op, "Ope_Erase_Memory", "0");
    add(op, "Ope_FileName", v.fileName);
    add(op, "Ope_Start_Address", v.startAddress);
    add(op, "Ope_Memory_Type", "0");
    add(op, "Ope_Bank_Type", v.bankType);
    add(op, "Ope_Read_Back", v.readBack ? "1" : "0");
    add(op, "Ope_Write_CSS", v.writeCss);
    add(op, "Ope_Address_CSS", v.addressCss);
    add(op, "Ope_Command_CSS", "0x0B");
    add(op, "Ope_Write_Internal_Data", "0");
    add(op, "Ope_WID_Address", "0x78300");
    add(op, "Ope_WID_Command", "0x0B");
    add(op, "Ope_WID_Data", "");
    add(op, "Ope_GoToApp_After", v.goToAppAfter ? "1" : "0");
}

// Makes the path absolute against the current directory, or keeps it as given if that fails.
// lexically_normal then drops "." and resolves ".." as text: "a/./b/../c" gives "a/c".
std::string absoluteText(const std::filesystem::path& p) {
    std::error_code ec;
    const std::filesystem::path a = std::filesystem::absolute(p, ec);
    return (ec ? p : a).lexically_normal().string();
}

} // namespace

std::string composeUpdateJob(const UpdateJobInput& in) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    add(root, "Version", "1000");
    add(root, "Title", Update_Job_Title);
    add(root, "IP_Address_Dev", in.address);
    add(root, "Application_Port", "5000");
    add(root, "Boot_Port", "2008");
    add(root, "Boot_Port_Sec", "2007");
    add(root, "Address_Protection", "0x78000");
    add(root.append_child("Protections"), "Protection", "0xE8");
    pugi::xml_node operations = root.append_child("Operations");
    // GoToApp_After is set on the firmware operation only when no configuration operation follows.
    // With both chosen, firmware gets 0 and configuration 1, so the last operation written always
    // asks to return to the application.
    if (in.choice.CB_Firmware)
        addOperation(operations, {absoluteText(in.Master_Path / Firmware_Image_File), "0x8000", "1",
                                  in.choice.CB_Read_Firm, "1", "0x78100", !in.choice.CB_Conf});
    if (in.choice.CB_Conf)
        addOperation(operations, {absoluteText(app::imageFile(in.Project_Path)), "0x68000", "2",
                                  in.choice.CB_Read_Conf, "0", "0x50100", true});
    return platform::xmlToString(doc, true, true);
}

// Both image names are checked even when their operation is not chosen, so an unusable path
// refuses every job. The first failing text gives a message such as Update_Job_File + ": the
// Ope_FileName " + the check's error.
platform::Status checkUpdateJobText(const UpdateJobInput& in) {
    const std::pair<const char*, std::string> texts[] = {
        {"IP_Address_Dev", in.address},
        {"Ope_FileName", absoluteText(in.Master_Path / Firmware_Image_File)},
        {"Ope_FileName", absoluteText(app::imageFile(in.Project_Path))},
    };
    for (const auto& [element, text] : texts)
        if (const platform::Status checked = platform::checkXmlText(text); !checked.ok())
            return std::string(Update_Job_File) + ": the " + element + " " + checked.error();
    return {};
}

platform::Status Compile_XML_Parameter(const UpdateJobInput& input, const std::filesystem::path& workspace) {
    // The check comes before composing, so a refused text leaves the existing file untouched.
    if (platform::Status text = checkUpdateJobText(input); !text.ok())
        return text;
    return platform::writeFileAtomic(app::updateJobFile(workspace), composeUpdateJob(input));
}

} // namespace uc::device
