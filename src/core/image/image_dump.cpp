/*
 * Turns a configuration image back into readable form. decodeImage deserializes the bytes and
 * compares the stored checksum with the sum it recomputes. It then collects, as problems rather
 * than exceptions, every value a compiled image would not hold. describeImage and imageToJson
 * render the same DecodedImage as aligned text or as one JSON object, sharing the flag, protocol,
 * gateway and table helpers in the unnamed namespace so both outputs agree. Text fields are read
 * up to their first zero byte, each byte taken as its own code point.
 */
#include "core/image/image_dump.hpp"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "core/platform/json.hpp"
#include "core/platform/text.hpp"

namespace uc::image {

namespace {

// Two upper-case hex digits per byte with no separator, e.g. bytes 0x0A 0xFF give "0AFF"; buf
// holds the two digits and the terminator. Used to show the whole privacy pass-phrase field,
// including bytes after its first zero that fieldText drops.
std::string hexBytes(const uint8_t* bytes, size_t size) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        out += buf;
    }
    return out;
}

// The parameter record as the compiler leaves it apart from the fields it sets from documents.
bool reservedFieldsAsCompiled(const ParameterRecord& p) {
    // Starts from a default record, sets the four reserved fields to the values the compiler
    // writes, and copies in every field set from the documents. The comparison therefore fails
    // only when a reserved field, or a field not copied here, differs from what the compiler
    // leaves.
    ParameterRecord expected;
    expected.reserved52 = 5000;
    expected.reserved54 = 44818;
    expected.reserved56 = 44818;
    expected.reserved58 = 0;
    expected.profinetIp = p.profinetIp;
    expected.profinetMask = p.profinetMask;
    expected.profinetGateway = p.profinetGateway;
    expected.profinetStationName = p.profinetStationName;
    expected.profinetOutputSize = p.profinetOutputSize;
    expected.profinetInputSize = p.profinetInputSize;
    expected.snmpIp = p.snmpIp;
    expected.snmpMask = p.snmpMask;
    expected.snmpGateway = p.snmpGateway;
    expected.readRecordCount = p.readRecordCount;
    expected.writeRecordCount = p.writeRecordCount;
    expected.readTableAddress = p.readTableAddress;
    expected.writeTableAddress = p.writeTableAddress;
    expected.snmpFlags = p.snmpFlags;
    expected.snmpSystemName = p.snmpSystemName;
    expected.snmpContact = p.snmpContact;
    expected.snmpLocation = p.snmpLocation;
    expected.snmpV3User = p.snmpV3User;
    expected.snmpV3AuthPassPhrase = p.snmpV3AuthPassPhrase;
    expected.snmpV3PrivPassPhrase = p.snmpV3PrivPassPhrase;
    return expected == p;
}

void checkFlags(uint32_t f, std::vector<std::string>& problems) {
    // True when exactly one of the two bits is set: with a = MD5 and b = SHA, both set or neither
    // set gives false.
    const auto one = [f](uint32_t a, uint32_t b) { return ((f & a) != 0) != ((f & b) != 0); };
    if (f & ~Snmp_Known_Flags)
        problems.push_back("SNMP agent flags: unknown bits " + hexNumber(f & ~Snmp_Known_Flags, 3));
    if ((f & (Snmp_Auth | Snmp_Priv)) && !(f & Snmp_Version3))
        problems.push_back("SNMP agent flags: SNMPv3 security without SNMPv3");
    if ((f & Snmp_Priv) && !(f & Snmp_Auth))
        problems.push_back("SNMP agent flags: privacy without authentication");
    // With authentication on, exactly one protocol bit must be set; with it off, neither may be
    // set. The privacy check below follows the same rule.
    if ((f & Snmp_Auth) ? !one(Snmp_Auth_Md5, Snmp_Auth_Sha) : (f & (Snmp_Auth_Md5 | Snmp_Auth_Sha)) != 0)
        problems.push_back("SNMP agent flags: authentication protocol bits do not match the security level");
    if ((f & Snmp_Priv) ? !one(Snmp_Priv_Des, Snmp_Priv_Aes) : (f & (Snmp_Priv_Des | Snmp_Priv_Aes)) != 0)
        problems.push_back("SNMP agent flags: privacy protocol bits do not match the security level");
}

void checkTable(const RecordTable& table, uint32_t count, bool readTable,
                std::vector<std::string>& problems) {
    const std::string name = readTable ? "read table" : "write table";
    // A count over the table size is reported and then clamped, so the loop never reads past the
    // table; e.g. count 300 checks all 256 records as in use.
    if (count > Table_Records)
        problems.push_back(name + ": record count " + std::to_string(count) + " is over 256");
    const size_t used = std::min<size_t>(count, Table_Records);
    // Every slot is visited, not only the used ones: with count 3, records 0 to 2 get the field
    // checks and records 3 to 255 must equal a default record.
    for (size_t k = 0; k < Table_Records; ++k) {
        const AccessRecord& r = table[k];
        const std::string rec = name + " record " + std::to_string(k) + ": ";
        if (k >= used) {
            if (!(r == AccessRecord{}))
                problems.push_back(rec + "not in use but not zero");
            continue;
        }
        if (r.reserved6 != 0)
            problems.push_back(rec + "reserved byte 6 is not zero");
        // Read records may carry any known flag (type and trap triggers); write records only the
        // integer-type bit, and never trap fields.
        const uint8_t allowed = readTable ? Record_Known_Flags : Record_Integer;
        if (r.flags & ~allowed)
            problems.push_back(rec + "unexpected flag bits " + hexNumber(r.flags & ~allowed, 2));
        if (!readTable && (r.trapPeriodMs != 0 || r.trapDestination != 0))
            problems.push_back(rec + "a write record with a trap period or destination");
    }
}

std::string quoted(const std::string& utf8) {
    // Control characters below 0x20 and DEL become \xNN, so an invisible byte still shows in the
    // dump.
    return quotedText(utf8, '"', [](char32_t cp) { return cp < 0x20 || cp == 0x7F; });
}

const char* boolText(bool b) {
    return b ? "true" : "false";
}

bool gatewayUsed(const Ipv4& g) {
    // An all-255 gateway is taken as no gateway: the text dump prints "none" and the JSON sets
    // gatewayUsed to false.
    return g != Ipv4{255, 255, 255, 255};
}

std::string securityLevel(uint32_t f) {
    // Privacy is tested first, so a privacy bit decides the level even without the authentication
    // bit that checkFlags requires.
    if (f & Snmp_Priv)
        return "Auth Priv";
    if (f & Snmp_Auth)
        return "Auth NoPriv";
    return "NoAuth NoPriv";
}

std::string authProtocol(uint32_t f) {
    // SHA wins when both bits are set; with neither set the result is empty, which the JSON writes
    // as an empty string.
    if (f & Snmp_Auth_Sha)
        return "SHA";
    if (f & Snmp_Auth_Md5)
        return "MD5";
    return "";
}

std::string privProtocol(uint32_t f) {
    if (f & Snmp_Priv_Aes)
        return "AES";
    if (f & Snmp_Priv_Des)
        return "DES";
    return "";
}

std::string recordFlagsText(uint8_t flags) {
    std::string out = (flags & Record_Integer) ? "Int" : "String";
    if (flags & Record_On_Change)
        out += ", trap on change";
    if (flags & Record_On_Timer)
        out += ", trap on timer";
    return out;
}

void describeTable(std::ostringstream& out, const char* title, const RecordTable& table, uint32_t count,
                   uint32_t address, bool readTable) {
    // The header prints the raw count, which may be over 256, while the listing below is clamped
    // to the table size.
    out << title << " at " << hexNumber(address, 5) << ": " << count << " record" << (count == 1 ? "" : "s")
        << " in use\n";
    const size_t used = std::min<size_t>(count, Table_Records);
    for (size_t k = 0; k < used; ++k) {
        const AccessRecord& r = table[k];
        out << "  [" << k << "] " << quoted(fieldText(r.objectName)) << "  community "
            << quoted(fieldText(r.community)) << "  position " << r.position << " bit " << r.startBit
            << " size " << r.sizeBits << " bits  " << recordFlagsText(r.flags);
        // Trap period and destination are shown only for read records, since checkTable expects
        // them to be zero in write records.
        if (readTable)
            out << "  period " << r.trapPeriodMs << " ms  destination " << ipv4Text(r.trapDestination);
        out << "\n";
    }
}

void jsonTable(std::ostringstream& out, const RecordTable& table, uint32_t count, uint32_t address,
               bool readTable) {
    // Address and count are decimal JSON numbers, unlike the hex address in the text dump.
    out << "{\"address\":" << address << ",\"count\":" << count << ",\"records\":[";
    const size_t used = std::min<size_t>(count, Table_Records);
    for (size_t k = 0; k < used; ++k) {
        const AccessRecord& r = table[k];
        if (k)
            out << ",";
        // Both the decoded type name and the raw flag byte are written, so a reader can see bits
        // the type name hides.
        out << "{\"index\":" << k << ",\"name\":" << platform::jsonString(fieldText(r.objectName))
            << ",\"community\":" << platform::jsonString(fieldText(r.community))
            << ",\"position\":" << r.position << ",\"startBit\":" << r.startBit
            << ",\"sizeBits\":" << r.sizeBits << ",\"type\":\""
            << ((r.flags & Record_Integer) ? "Int" : "String") << "\",\"flags\":" << unsigned(r.flags);
        if (readTable)
            out << ",\"onChange\":" << boolText(r.flags & Record_On_Change)
                << ",\"onTimer\":" << boolText(r.flags & Record_On_Timer)
                << ",\"trapPeriodMs\":" << r.trapPeriodMs << ",\"trapDestination\":\""
                << ipv4Text(r.trapDestination) << "\"";
        out << "}";
    }
    out << "]}";
}

} // namespace

// The * field width sets the minimum digit count; a larger value simply gets more digits, e.g.
// hexNumber(0x1A, 3) is "0x01A" and hexNumber(0x1234, 2) is "0x1234". Sixteen bytes hold "0x",
// eight digits and the terminator.
std::string hexNumber(uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

std::string quotedText(const std::string& utf8, char quote, bool (*escaped)(char32_t)) {
    std::string out(1, quote);
    // The UTF-8 input is split into code points first, so a multi-byte character is kept whole
    // rather than escaped byte by byte.
    for (char32_t cp : platform::toCodePoints(utf8)) {
        // The escape test comes before the quote test, so a quote or backslash picked by escaped
        // is written as \xNN. Otherwise, with quote '"', the text a"b becomes "a\"b".
        if (escaped(cp)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(cp));
            out += buf;
        } else if (cp == static_cast<unsigned char>(quote) || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else {
            platform::appendUtf8(out, cp);
        }
    }
    return out + quote;
}

std::string bytesToText(const uint8_t* bytes, size_t size) {
    std::string out;
    // Stops at the first zero byte or at size, whichever comes first. Each byte becomes the code
    // point of that value, so byte 0xE9 is appended as two UTF-8 bytes.
    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
        platform::appendUtf8(out, bytes[i]);
    return out;
}

std::string ipv4Text(uint32_t v) {
    // The most significant byte is the first octet: 0xC0A80001 gives 192.168.0.1.
    return platform::formatIpv4(Ipv4{static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                     static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

std::string snmpFlagsText(uint32_t f) {
    // Names appear in this fixed order, separated by single spaces, and bits outside the table are
    // left out; e.g. v3, auth and SHA set give "v3 auth SHA".
    static constexpr std::pair<uint32_t, const char*> names[] = {
        {Snmp_Version1, "v1"},  {Snmp_Version2, "v2"},  {Snmp_Version3, "v3"},
        {Snmp_Auth, "auth"},    {Snmp_Priv, "priv"},    {Snmp_Auth_Md5, "MD5"},
        {Snmp_Auth_Sha, "SHA"}, {Snmp_Priv_Des, "DES"}, {Snmp_Priv_Aes, "AES"}};
    std::string out;
    for (const auto& [bit, name] : names) {
        if (!(f & bit))
            continue;
        if (!out.empty())
            out += ' ';
        out += name;
    }
    return out;
}

DecodedImage decodeImage(std::string_view bytes) {
    DecodedImage d;
    d.image = deserializeImage(bytes); // throws for a wrong size
    d.storedChecksum = storedChecksum(bytes);
    d.computedChecksum = parameterChecksum(bytes);
    auto& problems = d.problems;
    // Past the size check, every finding is appended to problems rather than thrown, so a damaged
    // image still decodes and can be shown. The byte indexing below stays in range because
    // deserializeImage accepted the size.
    if (!d.checksumOk())
        problems.push_back("checksum " + hexNumber(d.storedChecksum, 8) +
                           " is wrong: the parameter bytes sum to " + hexNumber(d.computedChecksum, 8));
    // Only the first nonzero byte of the gap is reported, with its offset, to keep the list short.
    for (size_t i = Record_Split; i < Record_Tail_Offset; ++i)
        if (bytes[i] != 0) {
            problems.push_back("the gap of the parameter block holds data from offset " + std::to_string(i));
            break;
        }
    const ParameterRecord& p = d.image.parameters;
    if (!reservedFieldsAsCompiled(p))
        problems.push_back("a reserved field of the parameter block has another value");
    if (p.readTableAddress != Read_Table_Address)
        problems.push_back("read table address is not 0x68800");
    if (p.writeTableAddress != Write_Table_Address)
        problems.push_back("write table address is not 0x6B800");
    checkFlags(p.snmpFlags, problems);
    checkTable(d.image.readRecords, p.readRecordCount, true, problems);
    checkTable(d.image.writeRecords, p.writeRecordCount, false, problems);
    return d;
}

std::string describeImage(const DecodedImage& d) {
    const ParameterRecord& p = d.image.parameters;
    std::ostringstream out;
    // The stored checksum is always printed; when it disagrees, the recomputed sum follows on the
    // same line.
    out << "Configuration image, checksum " << hexNumber(d.storedChecksum, 8)
        << (d.checksumOk() ? " (correct)"
                           : " (WRONG: the parameter bytes sum to " + hexNumber(d.computedChecksum, 8) + ")")
        << "\n";
    out << "PROFINET interface\n"
        << "  IP address       " << platform::formatIpv4(p.profinetIp) << "\n"
        << "  Subnet mask      " << platform::formatIpv4(p.profinetMask) << "\n"
        << "  Gateway          "
        << (gatewayUsed(p.profinetGateway) ? platform::formatIpv4(p.profinetGateway) : "none") << "\n"
        << "  Station name     " << quoted(fieldText(p.profinetStationName)) << "\n"
        << "  Output size      " << p.profinetOutputSize << " bytes\n"
        << "  Input size       " << p.profinetInputSize << " bytes\n";
    out << "SNMP interface\n"
        << "  IP address       " << platform::formatIpv4(p.snmpIp) << "\n"
        << "  Subnet mask      " << platform::formatIpv4(p.snmpMask) << "\n"
        << "  Gateway          "
        << (gatewayUsed(p.snmpGateway) ? platform::formatIpv4(p.snmpGateway) : "none") << "\n"
        << "  System name      " << quoted(fieldText(p.snmpSystemName)) << "\n"
        << "  Contact          " << quoted(fieldText(p.snmpContact)) << "\n"
        << "  Location         " << quoted(fieldText(p.snmpLocation)) << "\n"
        << "  Flags            " << hexNumber(p.snmpFlags, 3) << " (" << snmpFlagsText(p.snmpFlags) << ")\n";
    // The SNMPv3 lines, including user and pass phrases, appear only when the v3 flag is set,
    // whereas the JSON always carries them.
    if (p.snmpFlags & Snmp_Version3) {
        out << "  SNMPv3 security  " << securityLevel(p.snmpFlags);
        if (p.snmpFlags & Snmp_Auth)
            out << ", authentication " << authProtocol(p.snmpFlags);
        if (p.snmpFlags & Snmp_Priv)
            out << ", privacy " << privProtocol(p.snmpFlags);
        // The privacy pass phrase is shown both as text and as hex of the whole field, so bytes
        // past its first zero stay visible.
        out << "\n  SNMPv3 user      " << quoted(fieldText(p.snmpV3User)) << "\n"
            << "  Auth pass phrase " << quoted(fieldText(p.snmpV3AuthPassPhrase)) << "\n"
            << "  Priv pass phrase " << quoted(fieldText(p.snmpV3PrivPassPhrase)) << " (bytes "
            << hexBytes(p.snmpV3PrivPassPhrase.data(), p.snmpV3PrivPassPhrase.size()) << ")\n";
    }
    describeTable(out, "Read table", d.image.readRecords, p.readRecordCount, p.readTableAddress, true);
    describeTable(out, "Write table", d.image.writeRecords, p.writeRecordCount, p.writeTableAddress, false);
    if (!d.problems.empty()) {
        out << "Problems\n";
        for (const std::string& problem : d.problems)
            out << "  " << problem << "\n";
    }
    return out.str();
}

std::string imageToJson(const DecodedImage& d) {
    const ParameterRecord& p = d.image.parameters;
    const uint32_t f = p.snmpFlags;
    std::ostringstream out;
    out << "{\"size\":" << Image_Size << ",\"checksum\":{\"stored\":" << d.storedChecksum
        << ",\"computed\":" << d.computedChecksum << ",\"ok\":" << boolText(d.checksumOk()) << "},";
    // Gateways are always written as addresses, with gatewayUsed telling whether the all-255 value
    // means none.
    out << "\"profinet\":{\"ip\":\"" << platform::formatIpv4(p.profinetIp) << "\",\"subnetMask\":\""
        << platform::formatIpv4(p.profinetMask) << "\",\"gateway\":\""
        << platform::formatIpv4(p.profinetGateway)
        << "\",\"gatewayUsed\":" << boolText(gatewayUsed(p.profinetGateway))
        << ",\"stationName\":" << platform::jsonString(fieldText(p.profinetStationName))
        << ",\"outputSize\":" << p.profinetOutputSize << ",\"inputSize\":" << p.profinetInputSize << "},";
    // The flags appear both as the raw decimal number and decoded into versions, security level
    // and protocols, with empty protocol strings when a bit is off.
    out << "\"snmp\":{\"ip\":\"" << platform::formatIpv4(p.snmpIp) << "\",\"subnetMask\":\""
        << platform::formatIpv4(p.snmpMask) << "\",\"gateway\":\"" << platform::formatIpv4(p.snmpGateway)
        << "\",\"gatewayUsed\":" << boolText(gatewayUsed(p.snmpGateway))
        << ",\"systemName\":" << platform::jsonString(fieldText(p.snmpSystemName))
        << ",\"contact\":" << platform::jsonString(fieldText(p.snmpContact))
        << ",\"location\":" << platform::jsonString(fieldText(p.snmpLocation)) << ",\"flags\":" << f
        << ",\"version1\":" << boolText(f & Snmp_Version1) << ",\"version2\":" << boolText(f & Snmp_Version2)
        << ",\"version3\":" << boolText(f & Snmp_Version3) << ",\"securityLevel\":\"" << securityLevel(f)
        << "\",\"authProtocol\":\"" << authProtocol(f) << "\",\"privProtocol\":\"" << privProtocol(f)
        << "\",\"user\":" << platform::jsonString(fieldText(p.snmpV3User))
        << ",\"authPassPhrase\":" << platform::jsonString(fieldText(p.snmpV3AuthPassPhrase))
        << ",\"privPassPhrase\":" << platform::jsonString(fieldText(p.snmpV3PrivPassPhrase))
        << ",\"privPassPhraseHex\":\""
        << hexBytes(p.snmpV3PrivPassPhrase.data(), p.snmpV3PrivPassPhrase.size()) << "\"},";
    out << "\"readTable\":";
    jsonTable(out, d.image.readRecords, p.readRecordCount, p.readTableAddress, true);
    out << ",\"writeTable\":";
    jsonTable(out, d.image.writeRecords, p.writeRecordCount, p.writeTableAddress, false);
    out << ",\"problems\":[";
    for (size_t i = 0; i < d.problems.size(); ++i)
        out << (i ? "," : "") << platform::jsonString(d.problems[i]);
    // The object ends with a newline, so the result can be written out as is.
    out << "]}\n";
    return out.str();
}

} // namespace uc::image
