/*
 * Compares two configuration images field by field and records each difference, in image order, as
 * a FieldDifference that holds a field name, both values, a kind and a unit. compareImages checks
 * both sizes, deserializes both images and records their stored and computed checksums. It then
 * runs a Comparer over the parameter record, the gap inside the parameter block and the read and
 * write tables, and the Comparer appends an entry only when the two sides differ. Reserved fields
 * and unused table records are compared as raw bytes, so differences there show up too. The
 * remaining functions format a result as text lines or as JSON.
 */
#include "core/image/image_compare.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "core/image/image_dump.hpp"
#include "core/platform/json.hpp"
#include "core/platform/text.hpp"

namespace uc::image {

namespace {

// Each byte becomes two uppercase hex digits with no separator, so "\x0A\xFF" gives "0AFF". Four
// chars hold the two digits plus the terminator.
std::string hexBytes(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

// A text in quotes; control characters, quotes and backslashes escaped so that a line shows
// exactly which bytes differ.
std::string quoted(const std::string& utf8) {
    return quotedText(utf8, '\'', platform::isControlCharacter);
}

std::string gatewayText(const Ipv4& g) {
    return g == Ipv4{255, 255, 255, 255} ? "none" : platform::formatIpv4(g);
}

std::string versionsText(uint32_t f) {
    std::string out;
    // Versions are listed in the order 1, 2, 3 and joined by ", ", so flags with versions 1 and 3
    // give "1, 3".
    for (const auto& [bit, name] :
         {std::pair{Snmp_Version1, "1"}, {Snmp_Version2, "2"}, {Snmp_Version3, "3"}})
        if (f & bit)
            out += (out.empty() ? "" : ", ") + std::string(name);
    return out.empty() ? "none" : out;
}

std::string securityLevelText(uint32_t f) {
    // Each of the four combinations of the auth and priv bits gets its own name, so an image with
    // priv alone still reads differently from one with neither.
    if ((f & Snmp_Auth) && (f & Snmp_Priv))
        return "Auth Priv";
    if (f & Snmp_Auth)
        return "Auth NoPriv";
    if (f & Snmp_Priv)
        return "Priv without Auth";
    return "NoAuth NoPriv";
}

std::string protocolText(uint32_t f, uint32_t first, const char* firstName, uint32_t second,
                         const char* secondName) {
    const bool one = (f & first) != 0, two = (f & second) != 0;
    // When both bits are set, both names are given, for example "MD5 and SHA".
    if (one && two)
        return std::string(firstName) + " and " + secondName;
    if (one)
        return firstName;
    if (two)
        return secondName;
    return "none";
}

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}

// Holds views of both raw images for byte-level comparisons and a reference to the output list, so
// the images and the list must outlive it.
class Comparer {
public:
    Comparer(std::string_view a, std::string_view b, std::vector<FieldDifference>& out)
        : m_a(a), m_b(b), m_out(out) {}

    void value(std::string field, const std::string& a, const std::string& b, ValueKind kind,
               std::string unit = "") {
        // Equal values add nothing, so the output holds only real differences.
        if (a != b)
            m_out.push_back({std::move(field), a, b, kind, std::move(unit)});
    }
    void number(std::string field, uint64_t a, uint64_t b, std::string unit = "") {
        // Numbers are stored as decimal strings of kind Number, which comparisonToJson writes
        // without quotes.
        value(std::move(field), std::to_string(a), std::to_string(b), ValueKind::Number, std::move(unit));
    }
    // A text field: its text up to the first zero, and then whatever follows that zero.
    template <size_t N> void text(const std::string& field, const TextField<N>& a, const TextField<N>& b) {
        const std::string ta = fieldText(a), tb = fieldText(b);
        if (ta != tb) {
            value(field, ta, tb, ValueKind::Text);
            return;
        }
        // The texts match here, so any remaining inequality lies after the terminating zero; both
        // whole fields are then shown in hex. For example, "abc\0x" and "abc\0\0" differ only this
        // way.
        if (a != b)
            value(field + " (bytes after the end of the text)", hexBytes(asView(a)), hexBytes(asView(b)),
                  ValueKind::Plain);
    }
    // Bytes of the images compared as they are, shown in hexadecimal.
    void raw(std::string field, size_t offset, size_t size) {
        // The offset is an image offset; std::string_view::substr throws std::out_of_range when it
        // is past the end.
        const std::string_view a = m_a.substr(offset, size), b = m_b.substr(offset, size);
        if (a != b)
            m_out.push_back({std::move(field), "0x" + hexBytes(a), "0x" + hexBytes(b), ValueKind::Plain, ""});
    }
    // The first and last differing byte of a range, as one difference.
    void rawRange(const std::string& field, size_t from, size_t to) {
        // first starts at to and last at from, so first == to after the loop means the range holds
        // no differing byte.
        size_t first = to, last = from;
        for (size_t i = from; i < to; ++i)
            if (m_a[i] != m_b[i]) {
                first = std::min(first, i);
                last = i;
            }
        if (first == to)
            return;
        // For example, with differences at bytes 120 and 150, the 31 bytes from 120 to 150 are
        // reported as "at offset 120 to 150 (first 16 bytes)", and 16 bytes are shown.
        const size_t shown = std::min<size_t>(last - first + 1, 16);
        raw(field + " at offset " + std::to_string(first) +
                (last > first ? " to " + std::to_string(last) : std::string()) +
                (shown < last - first + 1 ? " (first 16 bytes)" : ""),
            first, shown);
    }

private:
    template <size_t N> static std::string_view asView(const TextField<N>& f) {
        // The view spans all N bytes, including those after the zero.
        return {reinterpret_cast<const char*>(f.data()), N};
    }
    std::string_view m_a, m_b;
    std::vector<FieldDifference>& m_out;
};

// The image offset of a parameter record offset.
size_t imageOffset(size_t recordOffset) {
    // Record offsets below Record_Split are also image offsets. Later ones are shifted by
    // Record_Tail_Offset - Record_Split, because the image stores the record in two parts, and the
    // bytes between them are compared separately as the gap.
    return recordOffset < Record_Split ? recordOffset : recordOffset - Record_Split + Record_Tail_Offset;
}

// The fields named below; every other field of the parameter record is reserved.
constexpr std::array<size_t, 20> Named_Offsets = {40,  44,  48,  80,  116, 120, 304, 308, 312, 416,
                                                  420, 424, 428, 432, 440, 456, 472, 488, 508, 524};

// The order of these calls is the order in which the differences appear in the result.
void compareParameters(const ParameterRecord& a, const ParameterRecord& b, Comparer& c) {
    c.value("PROFINET IP address", platform::formatIpv4(a.profinetIp), platform::formatIpv4(b.profinetIp),
            ValueKind::Plain);
    c.value("PROFINET subnet mask", platform::formatIpv4(a.profinetMask),
            platform::formatIpv4(b.profinetMask), ValueKind::Plain);
    c.value("PROFINET gateway", gatewayText(a.profinetGateway), gatewayText(b.profinetGateway),
            ValueKind::Plain);
    c.text("PROFINET station name", a.profinetStationName, b.profinetStationName);
    c.number("PROFINET output size", a.profinetOutputSize, b.profinetOutputSize, " bytes");
    c.number("PROFINET input size", a.profinetInputSize, b.profinetInputSize, " bytes");
    c.value("SNMP IP address", platform::formatIpv4(a.snmpIp), platform::formatIpv4(b.snmpIp),
            ValueKind::Plain);
    c.value("SNMP subnet mask", platform::formatIpv4(a.snmpMask), platform::formatIpv4(b.snmpMask),
            ValueKind::Plain);
    c.value("SNMP gateway", gatewayText(a.snmpGateway), gatewayText(b.snmpGateway), ValueKind::Plain);
    c.text("SNMP system name", a.snmpSystemName, b.snmpSystemName);
    c.text("SNMP contact", a.snmpContact, b.snmpContact);
    c.text("SNMP location", a.snmpLocation, b.snmpLocation);

    const uint32_t fa = a.snmpFlags, fb = b.snmpFlags;
    c.value("SNMP versions", versionsText(fa), versionsText(fb), ValueKind::Plain);
    c.value("SNMPv3 security level", securityLevelText(fa), securityLevelText(fb), ValueKind::Plain);
    c.value("SNMPv3 authentication protocol", protocolText(fa, Snmp_Auth_Md5, "MD5", Snmp_Auth_Sha, "SHA"),
            protocolText(fb, Snmp_Auth_Md5, "MD5", Snmp_Auth_Sha, "SHA"), ValueKind::Plain);
    c.value("SNMPv3 privacy protocol", protocolText(fa, Snmp_Priv_Des, "DES", Snmp_Priv_Aes, "AES"),
            protocolText(fb, Snmp_Priv_Des, "DES", Snmp_Priv_Aes, "AES"), ValueKind::Plain);
    // The known bits are already shown by the lines above, so only the other bits decide whether
    // to add this entry; when they differ, the whole flag word is shown.
    if ((fa & ~Snmp_Known_Flags) != (fb & ~Snmp_Known_Flags))
        c.value("SNMP agent flags", hexNumber(fa, 3), hexNumber(fb, 3), ValueKind::Plain);
    c.text("SNMPv3 user", a.snmpV3User, b.snmpV3User);
    c.text("SNMPv3 authentication pass phrase", a.snmpV3AuthPassPhrase, b.snmpV3AuthPassPhrase);
    c.text("SNMPv3 privacy pass phrase", a.snmpV3PrivPassPhrase, b.snmpV3PrivPassPhrase);

    c.number("read table", a.readRecordCount, b.readRecordCount, " rows");
    c.number("write table", a.writeRecordCount, b.writeRecordCount, " rows");
    c.value("read table address", hexNumber(a.readTableAddress, 5), hexNumber(b.readTableAddress, 5),
            ValueKind::Plain);
    c.value("write table address", hexNumber(a.writeTableAddress, 5), hexNumber(b.writeTableAddress, 5),
            ValueKind::Plain);

    // forEachField gives record offsets, which is what Named_Offsets holds. Only the byte
    // comparison itself is converted to image offsets.
    forEachField(a, [&c](size_t offset, const auto& field) {
        if (std::find(Named_Offsets.begin(), Named_Offsets.end(), offset) != Named_Offsets.end())
            return;
        c.raw("reserved field at offset " + std::to_string(imageOffset(offset)), imageOffset(offset),
              sizeof field);
    });
}

// A row in use on one side only, in a few words.
std::string rowSummary(const AccessRecord& r, bool readTable) {
    std::ostringstream out;
    // Row sizes read "1 bit" or "n bits". A trap destination is added only for read rows that have
    // a nonzero one.
    out << quoted(fieldText(r.objectName)) << ", community " << quoted(fieldText(r.community))
        << ", position " << r.position << " bit " << r.startBit << ", " << r.sizeBits
        << (r.sizeBits == 1 ? " bit " : " bits ") << ((r.flags & Record_Integer) ? "Int" : "String");
    if (readTable && r.trapDestination)
        out << ", trap destination " << ipv4Text(r.trapDestination);
    return out.str();
}

void compareRow(const std::string& row, const AccessRecord& a, const AccessRecord& b, bool readTable,
                Comparer& c) {
    c.text(row + " community", a.community, b.community);
    c.value(row + " type", (a.flags & Record_Integer) ? "Int" : "String",
            (b.flags & Record_Integer) ? "Int" : "String", ValueKind::Plain);
    // Trap flags are always compared for read rows. For write rows they are compared only when
    // either side has one set, so a plain write row gives no extra entries.
    if (readTable || ((a.flags | b.flags) & (Record_On_Change | Record_On_Timer))) {
        c.value(row + " trap on change", yesNo(a.flags & Record_On_Change), yesNo(b.flags & Record_On_Change),
                ValueKind::Plain);
        c.value(row + " trap on timer", yesNo(a.flags & Record_On_Timer), yesNo(b.flags & Record_On_Timer),
                ValueKind::Plain);
    }
    // Known flag bits are covered by the type and trap lines, so only a difference in the
    // remaining bits shows the whole flag byte.
    if ((a.flags & ~Record_Known_Flags) != (b.flags & ~Record_Known_Flags))
        c.value(row + " flags", hexNumber(a.flags, 2), hexNumber(b.flags, 2), ValueKind::Plain);
    c.number(row + " trap period", a.trapPeriodMs, b.trapPeriodMs, " ms");
    c.number(row + " position", a.position, b.position);
    c.number(row + " start bit", a.startBit, b.startBit);
    c.number(row + " size", a.sizeBits, b.sizeBits, " bits");
    c.text(row + " description", a.objectName, b.objectName);
    c.value(row + " trap destination", ipv4Text(a.trapDestination), ipv4Text(b.trapDestination),
            ValueKind::Plain);
    c.number(row + " reserved byte 6", a.reserved6, b.reserved6);
}

void compareTable(const char* name, const RecordTable& a, uint32_t countA, const RecordTable& b,
                  uint32_t countB, size_t tableOffset, bool readTable, Comparer& c) {
    // Clamping the counts keeps a stored count larger than the table from indexing past its
    // records.
    const size_t usedA = std::min<size_t>(countA, Table_Records),
                 usedB = std::min<size_t>(countB, Table_Records);
    // For example, with counts 10 and 12, rows 1 to 10 are compared field by field, rows 11 and 12
    // show a summary against "none", and every later record is compared as raw bytes.
    for (size_t k = 0; k < Table_Records; ++k) {
        const std::string row = std::string(name) + " row " + std::to_string(k + 1);
        const bool inA = k < usedA, inB = k < usedB;
        if (inA && inB)
            compareRow(row, a[k], b[k], readTable, c);
        else if (inA || inB)
            c.value(row, inA ? rowSummary(a[k], readTable) : "none",
                    inB ? rowSummary(b[k], readTable) : "none", ValueKind::Plain);
        else
            c.raw(std::string(name) + " record " + std::to_string(k + 1) + " (not in use)",
                  tableOffset + k * Access_Record_Size, Access_Record_Size);
    }
}

} // namespace

ImageComparison compareImages(std::string_view a, std::string_view b) {
    // The size is checked first because deserializing and every raw offset assume full images.
    if (a.size() != Image_Size || b.size() != Image_Size)
        throw std::invalid_argument("compareImages: an image is not 26624 bytes");
    const ConfigImage ia = deserializeImage(a), ib = deserializeImage(b);
    ImageComparison result;
    result.a = {storedChecksum(a), parameterChecksum(a)};
    result.b = {storedChecksum(b), parameterChecksum(b)};
    Comparer c(a, b, result.differences);
    compareParameters(ia.parameters, ib.parameters, c);
    c.rawRange("gap of the parameter block", Record_Split, Record_Tail_Offset);
    // Both right: the checksums differ only because other bytes do, which are named.
    if (result.a.stored != result.b.stored && !(result.a.ok() && result.b.ok()))
        c.value("checksum", hexNumber(result.a.stored, 8), hexNumber(result.b.stored, 8), ValueKind::Plain);
    // The tables follow the parameter block and the checksum, which keeps the result in image
    // order.
    compareTable("read", ia.readRecords, ia.parameters.readRecordCount, ib.readRecords,
                 ib.parameters.readRecordCount, Read_Table_Offset, true, c);
    compareTable("write", ia.writeRecords, ia.parameters.writeRecordCount, ib.writeRecords,
                 ib.parameters.writeRecordCount, Write_Table_Offset, false, c);
    return result;
}

std::string shownValue(const FieldDifference& d, const std::string& value) {
    // Only Text values are quoted; numbers and plain values are shown as they are.
    return d.kind == ValueKind::Text ? quoted(value) : value;
}

std::string shownValueWithUnit(const FieldDifference& d, const std::string& value) {
    std::string unit = d.unit; // " rows", " bits", " bytes": one of them is singular
    // The plural s is dropped for a value of exactly "1", so " rows" becomes "1 row". " ms" is
    // kept, and only the first side gets a unit at all.
    if (value == "1" && unit.size() > 1 && unit.back() == 's' && unit != " ms")
        unit.pop_back();
    return shownValue(d, value) + unit;
}

std::string differenceLine(const FieldDifference& d, const SideLabels& labels) {
    // With the default labels, for example: "read row 12 position: device 40, project 42".
    return d.field + ": " + labels.a + " " + shownValueWithUnit(d, d.a) + ", " + labels.b + " " +
           shownValue(d, d.b);
}

std::string checksumText(const ChecksumState& c) {
    // A checksum is correct when the stored value equals the sum computed over the parameter
    // bytes.
    if (c.ok())
        return "correct (" + hexNumber(c.stored, 8) + ")";
    return "WRONG: stored " + hexNumber(c.stored, 8) + ", the parameter bytes sum to " +
           hexNumber(c.computed, 8);
}

// The JSON holds only the field and both values: kind and unit are left out, and checksums are
// written as decimal numbers. The text ends with a newline.
std::string comparisonToJson(const ImageComparison& c) {
    const auto side = [](const ChecksumState& s) {
        return "{\"stored\":" + std::to_string(s.stored) + ",\"computed\":" + std::to_string(s.computed) +
               ",\"ok\":" + (s.ok() ? "true" : "false") + "}";
    };
    const auto value = [](const FieldDifference& d, const std::string& v) {
        // Number values are written as bare JSON numbers; all other values become JSON strings.
        return d.kind == ValueKind::Number ? v : platform::jsonString(v);
    };
    std::string out = std::string("{\"equal\":") + (c.equal() ? "true" : "false") + ",\"differences\":[";
    for (size_t i = 0; i < c.differences.size(); ++i) {
        const FieldDifference& d = c.differences[i];
        out += (i ? "," : "") + std::string("{\"field\":") + platform::jsonString(d.field) +
               ",\"a\":" + value(d, d.a) + ",\"b\":" + value(d, d.b) + "}";
    }
    out += "],\"checksum\":{\"a\":" + side(c.a) + ",\"b\":" + side(c.b) + "}}\n";
    return out;
}

} // namespace uc::image
