/*
 * Turns a configuration image back into the two project documents and, on import, into a new
 * project folder. rebuildProject decodes the image and sizes the PROFINET data areas from the
 * bytes the table rows reach. It writes a ParGen.xml only when the parameter record differs from
 * what compiling no documents gives, then writes the trap rows. Every byte or setting the
 * documents cannot carry becomes a line in the RebuiltProject's defaults or lost list. importImage
 * checks the size, creates the folder and writes the documents atomically, removing the folder if
 * a write fails. It then compiles the new project again and compares it with the image to report
 * differences.
 */
#include "core/image/image_rebuild.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <system_error>

#include "core/app/constants.hpp"
#include "core/app/projects.hpp"
#include "core/app/workspace_paths.hpp"
#include "core/comm/pargen_keys.hpp"
#include "core/comm/pargen_writer.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "core/image/image_compiler.hpp"
#include "core/image/image_dump.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/text.hpp"
#include "core/platform/xml.hpp"
#include "core/snmp/snmp_trap_document.hpp"
#include "core/snmp/trap_columns.hpp"

namespace uc::image {

namespace fs = std::filesystem;

// RebuiltProject::notes adds this after the defaults and before the lost lines whenever the
// privacy key went in as hexadecimal digits.
const char* const Privacy_Hex_Note =
    "The SNMPv3 privacy key is not printable text: ParGen.xml holds it as hexadecimal digits with "
    "SNMP_VER3_PRIVACY_HEX \"1\". Saving the communication settings (Set Communication) drops that flag, "
    "and the digits would then be taken as the key's text.";

namespace {

// The editor's data-area size when ParGen.xml has none.
constexpr uint32_t Default_Area_Bytes = 32;
// The largest data-area size written; areaBytes cuts larger reached sizes down to it, and areaLine
// then names the byte the rows really reach.
constexpr uint32_t Max_Area_Bytes = 1023;

// Gives 0x and two upper-case hex digits, e.g. 7 gives "0x07"; the buffer holds those four
// characters and the terminator.
std::string byteHex(uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

// A character XML 1.0 cannot hold (checkXmlText refuses it).
bool xmlCannotHold(uint8_t b) {
    // Tab, newline and carriage return are the only bytes below 0x20 kept; no byte from 0x20 up is
    // refused here.
    return b < 0x20 && b != '\t' && b != '\n' && b != '\r';
}

// The document text of a text field: each byte up to the first zero is the character of that code.
// Bytes the document cannot hold are left out and named in `lost`, and so are bytes after the end.
template <size_t N>
std::string documentText(const TextField<N>& field, const std::string& name, std::vector<std::string>& lost) {
    std::string out;
    std::vector<std::string> left;
    size_t end = 0;
    // The text ends at the first zero or after N bytes; e.g. "AB", 0x01, "C" then zeros gives
    // "ABC" and one lost line naming 0x01 at character 3.
    for (; end < N && field[end] != 0; ++end) {
        if (xmlCannotHold(field[end]))
            left.push_back(byteHex(field[end]) + " at character " + std::to_string(end + 1));
        else
            platform::appendUtf8(out, field[end]);
    }
    if (!left.empty()) {
        std::string line = name + " holds bytes an XML document cannot hold, left out:";
        // All left-out bytes of one field go on a single line, the first after a space and the
        // rest after ", ".
        for (size_t i = 0; i < left.size(); ++i)
            line += (i ? ", " : " ") + left[i];
        lost.push_back(line + ".");
    }
    // A nonzero byte past the first zero cannot come back, because the document text stops at that
    // zero.
    if (std::any_of(field.begin() + static_cast<std::ptrdiff_t>(end), field.end(),
                    [](uint8_t b) { return b != 0; }))
        lost.push_back(name + " holds bytes after the end of its text, which a document cannot give.");
    return out;
}

// True only when no byte before the first zero is a control character and every byte after it is
// zero; an all-zero field counts as printable.
template <size_t N> bool printableText(const TextField<N>& field) {
    size_t end = 0;
    for (; end < N && field[end] != 0; ++end)
        if (platform::isControlCharacter(field[end]))
            return false;
    return std::all_of(field.begin() + static_cast<std::ptrdiff_t>(end), field.end(),
                       [](uint8_t b) { return b == 0; });
}

// Trailing zeros are dropped, and every byte before them, inner zeros included, gives two
// upper-case digits; e.g. 01 00 AB then zeros gives "0100AB", and an all-zero field gives "".
template <size_t N> std::string hexDigits(const TextField<N>& field) {
    size_t used = N;
    while (used > 0 && field[used - 1] == 0)
        --used;
    std::string out;
    char buf[4];
    for (size_t i = 0; i < used; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", field[i]);
        out += buf;
    }
    return out;
}

std::string octet(uint8_t v) {
    return std::to_string(v);
}

// A number the shared conversion gives back as these 32 bits: above the signed range it is written
// as the negative number of the same bits.
std::string number32(uint32_t v) {
    // E.g. 0xFFFFFFFF is written as "-1" and 3000000000 as "-1294967296".
    return std::to_string(static_cast<int32_t>(v));
}

// The bytes of the data array the table's rows reach: one past the last bit of any row.
uint32_t bytesReached(const RecordTable& table, size_t used) {
    // Only the first `used` rows count, and rows of zero bits are skipped; e.g. position 10, start
    // bit 3, 12 bits: last bit 80+3+11 = 94, so 94/8+1 = 12 bytes.
    uint32_t bytes = 0;
    for (size_t k = 0; k < used; ++k) {
        const AccessRecord& r = table[k];
        if (r.sizeBits == 0)
            continue;
        const uint32_t last = r.position * 8u + r.startBit + r.sizeBits - 1u;
        bytes = std::max(bytes, last / 8u + 1u);
    }
    return bytes;
}

uint32_t areaBytes(uint32_t reached) {
    // The result lies between 32 and 1023: a reach of 0 or 12 gives 32, 40 stays 40 and 2000 gives
    // 1023.
    return std::clamp(reached, Default_Area_Bytes, Max_Area_Bytes);
}

std::string areaLine(const char* field, const char* key, uint32_t bytes, uint32_t reached,
                     const char* table) {
    // The explanation is chosen by the unclamped reach, so a line can say why the size differs
    // from what the rows need.
    std::string line = std::string(field) + " (" + key + "): " + std::to_string(bytes) + " bytes";
    if (reached <= Default_Area_Bytes)
        return line + ", the editor's default.";
    if (reached > Max_Area_Bytes)
        return line + ", the most the editor takes; the " + table + " rows reach byte " +
               std::to_string(reached) + ".";
    return line + ", the least that holds the " + table + " rows (the editor's default is " +
           std::to_string(Default_Area_Bytes) + ").";
}

std::vector<std::pair<const char*, std::string>> parGenValues(const ParameterRecord& p, RebuiltProject& out,
                                                              uint32_t bytesIn, uint32_t bytesOut) {
    // Every ParGen key starts at its fallback, so keys the record does not set still appear; texts
    // the document cannot hold are added to out.lost.
    std::map<std::string, std::string> v;
    for (const comm::ParGenKey& key : comm::ParGen_Keys)
        v[key.name] = key.fallback;
    // Sets prefix1 to prefix4, one decimal octet each, e.g. PROFINET_IP1 for the first byte.
    const auto octets = [&v](const char* prefix, const Ipv4& a) {
        for (int i = 0; i < 4; ++i)
            v[std::string(prefix) + std::to_string(i + 1)] = octet(a[static_cast<size_t>(i)]);
    };
    const auto gateway = [&](const char* prefix, const char* flagKey, const Ipv4& g) {
        const bool used = g != Ipv4{255, 255, 255, 255};
        v[flagKey] = used ? "1" : "0";
        if (used)
            octets(prefix, g);
    };
    octets("PROFINET_IP", p.profinetIp);
    octets("PROFINET_SM", p.profinetMask);
    gateway("PROFINET_GAT", "PROFINET_EN_GAT", p.profinetGateway);
    // The port comes from a constant; the parameter record does not supply it.
    v["PROFINET_PORT"] = comm::Profinet_Port;
    v["PROFINET_NAME_STA"] = documentText(p.profinetStationName, "PROFINET station name", out.lost);
    // IN is sized from the write table and OUT from the read table, as the comment in
    // rebuildProject explains.
    v["PROFINET_NB_IN"] = std::to_string(bytesIn);
    v["PROFINET_NB_OUT"] = std::to_string(bytesOut);
    octets("SNMP_IP", p.snmpIp);
    octets("SNMP_SM", p.snmpMask);
    gateway("SNMP_GAT", "SNMP_EN_GAT", p.snmpGateway);
    v["SNMP_Name_of_Station"] = documentText(p.snmpSystemName, "SNMP system name", out.lost);
    v["SNMP_Contact"] = documentText(p.snmpContact, "SNMP contact", out.lost);
    v["SNMP_Location"] = documentText(p.snmpLocation, "SNMP location", out.lost);

    const uint32_t f = p.snmpFlags;
    v["SNMP_VERSION1"] = (f & Snmp_Version1) ? "1" : "0";
    v["SNMP_VERSION2"] = (f & Snmp_Version2) ? "1" : "0";
    v["SNMP_VERSION3"] = (f & Snmp_Version3) ? "1" : "0";
    // Stays false unless versions 3, authentication, privacy and AES are all set and the key is
    // not printable.
    bool hex = false;
    if (f & Snmp_Version3) { // the compiler reads the SNMPv3 keys only then
        v["SNMP_VER3_USER"] = documentText(p.snmpV3User, "SNMPv3 user", out.lost);
        // Privacy counts only with authentication: a Priv bit without Auth gives the
        // no-auth-no-priv level, and no privacy keys are written.
        const bool auth = f & Snmp_Auth, priv = auth && (f & Snmp_Priv);
        v["SNMP_VER3_SECURITY_LEVEL"] =
            comm::Security_Level_Texts[priv ? comm::Security_Auth_Priv
                                            : (auth ? comm::Security_Auth_NoPriv
                                                    : comm::Security_NoAuth_NoPriv)];
        if (auth) {
            v["SNMP_VER3_AUTHORITY"] =
                documentText(p.snmpV3AuthPassPhrase, "SNMPv3 authentication pass phrase", out.lost);
            // Text 1 when the SHA bit is set, else text 0, whatever the MD5 bit says.
            v["SNMP_VER3_AUTHORITY_MODE"] = comm::Auth_Mode_Texts[(f & Snmp_Auth_Sha) ? 1 : 0];
        }
        if (priv) {
            const bool aes = f & Snmp_Priv_Aes;
            v["SNMP_VER3_PRIVACY_MODE"] = comm::Priv_Mode_Texts[aes ? 1 : 0];
            // Only an AES key can go in as digits; a non-printable DES key goes through
            // documentText and loses its control bytes to `lost`.
            hex = aes && !printableText(p.snmpV3PrivPassPhrase);
            v["SNMP_VER3_PRIVACY"] =
                hex ? hexDigits(p.snmpV3PrivPassPhrase)
                    : documentText(p.snmpV3PrivPassPhrase, "SNMPv3 privacy key", out.lost);
        }
    }
    // Values come back in ParGen_Keys order; the hex flag key, when used, comes last.
    std::vector<std::pair<const char*, std::string>> values;
    for (const comm::ParGenKey& key : comm::ParGen_Keys)
        values.emplace_back(key.name, v[key.name]);
    if (hex)
        values.emplace_back(comm::ParGen_Privacy_Hex_Key, "1");
    out.privacyHex = hex;
    return values;
}

void writeRows(pugi::xml_node root, const RecordTable& table, size_t used, bool readTable,
               RebuiltProject& out) {
    // Each column starts at its missingDefault, so columns the record does not set keep it, and
    // attributes are written in the facts' column order.
    const snmp::TrapTableFacts& facts =
        snmp::trapTableFacts(readTable ? snmp::TrapKind::Read : snmp::TrapKind::Write);
    pugi::xml_node section = root.append_child(std::string(facts.section).c_str());
    for (size_t k = 0; k < used; ++k) {
        const AccessRecord& r = table[k];
        const std::string row = std::string(facts.name) + " row " + std::to_string(k + 1);
        const bool integer = r.flags & Record_Integer;
        std::map<std::string_view, std::string> cells;
        for (const snmp::ColumnFact& c : facts.columns)
            cells[c.attribute] = std::string(c.missingDefault);
        cells["Enable"] = "Y";
        cells["Community_Name"] = documentText(r.community, row + " community", out.lost);
        // An empty community after trimming control characters ends the editor's table, so the row
        // is reported in lost even though it is still written.
        if (platform::trimControl(cells["Community_Name"]).empty())
            out.lost.push_back(row +
                               " has no community name: the SNMP access editor ends its table there, so "
                               "give the row one before saving the table.");
        cells["Type"] = integer ? "Int" : "String";
        cells["Position"] = std::to_string(r.position);
        cells["Bit"] = std::to_string(r.startBit);
        // String sizes are written in bytes and Int sizes in bits; e.g. a String of 20 bits gets
        // NumBits 2 and a lost line.
        if (!integer && r.sizeBits % 8 != 0)
            out.lost.push_back(row + " is a String of " + std::to_string(r.sizeBits) +
                               " bits, which are not whole bytes; its size is written as " +
                               std::to_string(r.sizeBits / 8) + " bytes.");
        cells["NumBits"] = std::to_string(integer ? r.sizeBits : r.sizeBits / 8);
        cells["Description"] = documentText(r.objectName, row + " description", out.lost);
        // Only read rows carry the trap columns; write rows keep those columns' defaults.
        if (readTable) {
            cells["On_Change"] = (r.flags & Record_On_Change) ? "Y" : "N";
            cells["On_Timer"] = (r.flags & Record_On_Timer) ? "Y" : "N";
            cells["Time"] = number32(r.trapPeriodMs);
            cells["IP_Address"] = ipv4Text(r.trapDestination);
        }
        pugi::xml_node element = section.append_child("row");
        for (const snmp::ColumnFact& c : facts.columns)
            element.append_attribute(std::string(c.attribute).c_str()).set_value(cells[c.attribute].c_str());
    }
}

} // namespace

std::vector<std::string> RebuiltProject::notes() const {
    // The order is the defaults, then the privacy note, then the lost lines.
    std::vector<std::string> all = defaults;
    if (privacyHex)
        all.push_back(Privacy_Hex_Note);
    all.insert(all.end(), lost.begin(), lost.end());
    return all;
}

RebuiltProject rebuildProject(std::string_view imageBytes) {
    const ConfigImage image = deserializeImage(imageBytes); // throws for a wrong size
    const ParameterRecord& p = image.parameters;
    RebuiltProject out;
    // A count above 256 gives 256 rows; the parameter record keeps its own count.
    const size_t readUsed = std::min<size_t>(p.readRecordCount, Table_Records);
    const size_t writeUsed = std::min<size_t>(p.writeRecordCount, Table_Records);

    // The read table's rows sit in the IO controller's output data, the write table's in its input.
    const uint32_t reachedOut = bytesReached(image.readRecords, readUsed);
    const uint32_t reachedIn = bytesReached(image.writeRecords, writeUsed);
    const uint32_t bytesOut = areaBytes(reachedOut), bytesIn = areaBytes(reachedIn);
    // This line is added only when at least one row is written.
    if (readUsed + writeUsed > 0)
        out.defaults.push_back(
            "Mnemonic: empty, and Conversion: \"None\", in every row; On Command: \"N\" in "
            "every read row.");

    // An image compiled without ParGen.xml holds the record's initial values (data sizes 0 among
    // them), which no ParGen.xml gives: the project has none either then.
    ParameterRecord withoutTables = p;
    // The counts are cleared because compiling no documents gives no rows; every other field must
    // match exactly for the image to count as compiled without ParGen.xml.
    withoutTables.readRecordCount = 0;
    withoutTables.writeRecordCount = 0;
    const CompileResult none = compileDocuments(comm::ParGenLoad{}, snmp::TrapLoad{});
    // If compiling the empty documents fails, the project gets a ParGen.xml built from the record.
    if (none.ok() && withoutTables == none.image->parameters) {
        out.hasParGen = false;
        out.defaults.push_back("ParGen.xml: none, as the image was compiled without one; the communication "
                               "settings window shows its defaults.");
    } else {
        out.defaults.push_back(areaLine("Number Byte IN", "PROFINET_NB_IN", bytesIn, reachedIn, "write"));
        out.defaults.push_back(areaLine("Number Byte Out", "PROFINET_NB_OUT", bytesOut, reachedOut, "read"));
        out.parGenXml = comm::parGenXml(parGenValues(p, out, bytesIn, bytesOut));
    }

    pugi::xml_document doc;
    const pugi::xml_node root = snmp::startTrapDocument(doc);
    // Read rows go first and write rows second, each as its own section under the root that
    // startTrapDocument made.
    writeRows(root, image.readRecords, readUsed, true, out);
    writeRows(root, image.writeRecords, writeUsed, false, out);
    out.trapXml = platform::xmlToString(doc, false, true);
    return out;
}

ImportResult importImage(const fs::path& projectsPath, const std::string& name, std::string_view imageBytes) {
    ImportResult result;
    // The size is checked here so a wrong size gives an error text and never reaches
    // rebuildProject's exception.
    if (imageBytes.size() != Image_Size) {
        result.error = "not a configuration image (" + std::to_string(imageBytes.size()) +
                       " bytes instead of " + std::to_string(Image_Size) + ")";
        return result;
    }
    // The documents are built before the folder is created, so a name refused by
    // createProjectFolder leaves nothing on disk.
    const RebuiltProject rebuilt = rebuildProject(imageBytes);
    if (const platform::EntryStatus created = app::createProjectFolder(projectsPath, name); !created.ok()) {
        result.refusedEntry = created.error();
        return result;
    }
    const fs::path dir = projectsPath / name;
    // Removes the whole folder, ignoring any error through the error_code overload.
    const auto undo = [&dir] {
        std::error_code ec;
        fs::remove_all(dir, ec);
    };
    for (const auto& [file, text] : {std::pair{app::parGenFile(dir), &rebuilt.parGenXml},
                                     std::pair{app::snmpTrapFile(dir), &rebuilt.trapXml}}) {
        // When the image had no ParGen.xml, only SNMP_Trap.xml is written.
        if (text == &rebuilt.parGenXml && !rebuilt.hasParGen)
            continue;
        if (const platform::Status written = platform::writeFileAtomic(file, *text); !written.ok()) {
            result.error = written.error();
            undo();
            return result;
        }
    }
    result.projectDir = dir;
    result.notes = rebuilt.notes();
    // A wrong checksum only adds a note; the import goes on with the fields as decoded.
    if (storedChecksum(imageBytes) != parameterChecksum(imageBytes))
        result.notes.push_back(
            "The image's checksum is wrong: the project was rebuilt from its fields as they "
            "stand, and compiles to an image with a right checksum.");
    const CompileResult compiled = compileProject(dir);
    if (!compiled.ok()) { // cannot happen for documents written here; said all the same
        result.notes.push_back("The new project does not compile: " + compiled.error);
        return result;
    }
    // The original bytes are the first side and the newly compiled image the second.
    const ImageComparison again = compareImages(imageBytes, serializeImage(*compiled.image));
    result.differences = again.differences;
    return result;
}

} // namespace uc::image
