/*
 * Turns an Ethernet_Update XML job into an UpdatePlan, checking every value as it is read. The
 * helpers throw a local Fault carrying an element-specific text, and readUpdatePlan wraps it in
 * one error string. Each Operation's file is loaded into memory and range-checked against its
 * bank. Configuration images are identified by size and checksum, so that a file meant for one
 * bank cannot be written to the other.
 */
#include "boot/update_plan.hpp"

#include <pugixml.hpp>

#include "boot/boot_protocol.hpp"
#include "core/image/image_layout.hpp"
#include "core/platform/file_read.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"
#include "core/platform/xml.hpp"

namespace uc::boot {

namespace {

// Thrown only inside readUpdatePlan's try block and caught there, so no Fault escapes this file.
struct Fault {
    std::string text;
};

// The where prefix names the operation, so a missing port reads "Operation 3: Ope_Port is
// missing". An element that is present but empty passes here.
std::string need(const pugi::xml_node& parent, const char* name, const std::string& where) {
    const auto t = platform::childText(parent, name);
    if (!t)
        throw Fault{where + name + " is missing"};
    return *t;
}

// Text that cannot be parsed becomes -1, which fails every range here because each min is at least
// 0. For example, Ope_Port "70000" gives "Operation 1: Ope_Port "70000" is not a number from 1 to
// 65535".
int64_t number(const pugi::xml_node& parent, const char* name, const std::string& where, int64_t min,
               int64_t max) {
    const std::string t = need(parent, name, where);
    const int32_t v = platform::strToIntDef(platform::trimBlanks(t), -1);
    if (v < min || v > max)
        throw Fault{where + name + " \"" + t + "\" is not a number from " + std::to_string(min) + " to " +
                    std::to_string(max)};
    return v;
}

// The element must exist, but any text is accepted. Whether it counts as set is left to isFlagSet.
bool flag(const pugi::xml_node& parent, const char* name, const std::string& where) {
    return platform::isFlagSet(platform::trimBlanks(need(parent, name, where)));
}

platform::Ipv4Octets address(const std::string& text, const std::string& what) {
    const auto a = platform::parseIpv4Host(text);
    if (!a)
        throw Fault{what + " \"" + text + "\" is not an IPv4 address of four decimal octets"};
    return *a;
}

// Spaces and commas are removed, one leading 0x or 0X is dropped, and the rest is read two digits
// at a time as "$"-prefixed hex. For example, "0x12, 34" becomes {0x12, 0x34}, while "123" has an
// odd digit count and is rejected. Empty text yields no bytes.
std::vector<uint8_t> hexBytes(const std::string& text, const std::string& what) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != ',')
            digits += c;
    if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0)
        digits = digits.substr(2);
    if (digits.size() % 2)
        throw Fault{what + " \"" + text + "\" is not a row of hexadecimal bytes"};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int32_t v = platform::strToIntDef("$" + digits.substr(i, 2), -1);
        if (v < 0)
            throw Fault{what + " \"" + text + "\" is not a row of hexadecimal bytes"};
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

constexpr int64_t Max_U32 = 0x7FFFFFFF;

} // namespace

std::variant<UpdatePlan, std::string> readUpdatePlan(const std::filesystem::path& jobFile) {
    pugi::xml_document doc;
    // The size limit passed to the loader is 1024 * 1024.
    const platform::XmlLoad load = platform::loadXmlFile(jobFile, doc, 1024 * 1024);
    if (!load.exists)
        return "The update job " + jobFile.string() + " does not exist";
    if (!load.ok)
        return "The update job cannot be read: " + load.error;
    const pugi::xml_node root = platform::documentRoot(doc);
    if (!root || std::string(root.name()) != "Ethernet_Update")
        return "The update job " + jobFile.string() + " has no Ethernet_Update element";
    try {
        UpdatePlan plan;
        // Version must be exactly 1000. Any other value, or text that cannot be parsed, ends the
        // check here.
        if (number(root, "Version", "", 0, Max_U32) != 1000)
            throw Fault{"Version is not 1000"};
        // Title is optional and defaults to an empty string.
        plan.title = platform::childText(root, "Title").value_or("");
        plan.address = address(platform::trimBlanks(need(root, "IP_Address_Dev", "")), "IP_Address_Dev");
        plan.applicationPort = static_cast<uint16_t>(number(root, "Application_Port", "", 1, 65535));
        plan.bootPort = static_cast<uint16_t>(number(root, "Boot_Port", "", 1, 65535));
        plan.bootPortSec = static_cast<uint16_t>(number(root, "Boot_Port_Sec", "", 1, 65535));
        plan.protectionAddress =
            static_cast<uint32_t>(number(root, "Address_Protection", "", 0, Flash_Size - 1));
        // A missing Protections element yields no children, so the list stays empty and no
        // protection is written later.
        for (pugi::xml_node p : root.child("Protections").children("Protection")) {
            const int32_t v = platform::strToIntDef(platform::trimBlanks(p.text().get()), -1);
            if (v < 0 || v > 255)
                throw Fault{std::string("Protection \"") + p.text().get() + "\" is not a byte"};
            plan.protections.push_back(static_cast<uint8_t>(v));
        }
        const pugi::xml_node operations = root.child("Operations");
        if (!operations)
            throw Fault{"Operations is missing"};
        // Numbering starts at 1, to match how the sequencer names operations in its log.
        int index = 0;
        for (pugi::xml_node o : operations.children("Operation")) {
            const std::string where = "Operation " + std::to_string(++index) + ": ";
            PlanOperation op;
            op.protectionEnabled = flag(o, "Ope_Protection_Enabled", where);
            op.goToBootBefore = flag(o, "Ope_GoToBoot_Before", where);
            op.goToAppBefore = flag(o, "Ope_GoToApp_Before", where);
            const std::string ip = platform::trimBlanks(need(o, "Ope_IP_Address", where));
            // An empty Ope_IP_Address falls back to the job's IP_Address_Dev.
            op.address = ip.empty() ? plan.address : address(ip, where + "Ope_IP_Address");
            op.port = static_cast<uint16_t>(number(o, "Ope_Port", where, 1, 65535));
            op.portSec = static_cast<uint16_t>(number(o, "Ope_Port_Sec", where, 1, 65535));
            op.eraseMemory = flag(o, "Ope_Erase_Memory", where);
            op.file = need(o, "Ope_FileName", where);
            op.start = static_cast<uint32_t>(number(o, "Ope_Start_Address", where, 0, Flash_Size - 1));
            op.memoryType = static_cast<uint8_t>(number(o, "Ope_Memory_Type", where, 0, 255));
            op.bankType = static_cast<uint8_t>(number(o, "Ope_Bank_Type", where, 0, 255));
            op.readBack = flag(o, "Ope_Read_Back", where);
            op.writeCss = flag(o, "Ope_Write_CSS", where);
            op.cssAddress = static_cast<uint32_t>(number(o, "Ope_Address_CSS", where, 0, Flash_Size - 16));
            op.cssCommand = static_cast<uint8_t>(number(o, "Ope_Command_CSS", where, 0, 255));
            op.writeWid = flag(o, "Ope_Write_Internal_Data", where);
            op.widAddress = static_cast<uint32_t>(number(o, "Ope_WID_Address", where, 0, Flash_Size - 1));
            op.widCommand = static_cast<uint8_t>(number(o, "Ope_WID_Command", where, 0, 255));
            op.widData =
                hexBytes(platform::trimBlanks(need(o, "Ope_WID_Data", where)), where + "Ope_WID_Data");
            op.goToAppAfter = flag(o, "Ope_GoToApp_After", where);

            // Only memory type 0 is accepted. The value is still copied into every WRITE block
            // later.
            if (op.memoryType != 0)
                throw Fault{where + "Ope_Memory_Type " + std::to_string(op.memoryType) +
                            " is not supported (0: flash)"};
            const auto bank = bankRange(op.bankType);
            if (!bank)
                throw Fault{where + "Ope_Bank_Type " + std::to_string(op.bankType) + " is not 0, 1 or 2"};
            if (op.file.empty())
                throw Fault{where + "Ope_FileName is empty"};
            // The read is capped at Flash_Size bytes. Missing, too large, other read errors and
            // empty files each get their own message.
            const platform::FileRead image = platform::readRegularFile(op.file, Flash_Size);
            if (image.failure == platform::FileRead::Failure::Missing)
                throw Fault{where + "the file " + op.file.string() + " is missing"};
            if (image.failure == platform::FileRead::Failure::TooLarge)
                throw Fault{where + "the file " + op.file.string() + ": " + image.reason};
            if (!image.ok())
                throw Fault{where + "the file " + op.file.string() + " " + image.reason};
            if (image.bytes.empty())
                throw Fault{where + "the file " + op.file.string() + " is empty"};
            op.data.assign(image.bytes.begin(), image.bytes.end());
            // The start must lie within the bank's begin and end, and the file must fit between
            // start and end. Because start > end is rejected first, end - start cannot wrap. A
            // start equal to end passes the first two tests but fails for any non-empty file.
            if (op.start < bank->begin || op.start > bank->end || op.data.size() > bank->end - op.start)
                throw Fault{where + "the file " + op.file.string() + " (" + std::to_string(op.data.size()) +
                            " bytes) does not fit in memory bank " + std::to_string(op.bankType) +
                            " from its start address"};
            // The banks are told apart before anything is erased: the configuration bank takes only
            // a whole configuration image with its checksum right, the firmware bank never one.
            const std::string_view bytes(reinterpret_cast<const char*>(op.data.data()), op.data.size());
            // A configuration image is a file of exactly Image_Size bytes whose computed parameter
            // checksum equals the stored one.
            const bool configImage = op.data.size() == image::Image_Size &&
                                     image::parameterChecksum(bytes) == image::storedChecksum(bytes);
            // Bank 2 needs exactly Image_Size bytes. Bank 0 takes either kind of file unchecked.
            if (op.bankType == 2 && op.data.size() != image::Image_Size)
                throw Fault{where + "the file " + op.file.string() + " (" + std::to_string(op.data.size()) +
                            " bytes) is not a configuration image of " + std::to_string(image::Image_Size) +
                            " bytes: nothing was written"};
            if (op.bankType == 2 && !configImage)
                throw Fault{where + "the configuration image " + op.file.string() +
                            " has a wrong checksum: nothing was written"};
            if (op.bankType == 1 && configImage)
                throw Fault{where + "the file " + op.file.string() +
                            " is a configuration image, not a firmware: nothing was written"};
            // Enabling WID writing with no data bytes is rejected here, before anything is sent.
            if (op.writeWid && op.widData.empty())
                throw Fault{where + "Ope_WID_Data is empty"};
            plan.operations.push_back(std::move(op));
        }
        // An Operations element with no Operation children is accepted, giving an empty plan.
        return plan;
    } catch (const Fault& f) {
        return "The update job " + jobFile.string() + " is not valid: " + f.text;
    }
}

} // namespace uc::boot
