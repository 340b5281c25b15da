/*
 * Builds a configuration image from a project's ParGen.xml and SNMP_Trap.xml documents and writes
 * it into the project folder. compileProject and compileFiles load the two documents and pass them
 * to compileDocuments. compileDocuments stops at the first load error, fills the parameter record
 * from ParGen values with fallbacks for missing or non-numeric entries, then fills the read and
 * write tables from the enabled trap rows. Texts and tables that do not fit are cut, each with a
 * CompileWarning that names the file and key, and writeProjectImage stores the bytes through
 * platform::writeFileAtomic.
 */
#include "core/image/image_compiler.hpp"

#include <algorithm>
#include <type_traits>

#include "core/app/workspace_paths.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "core/i18n/added_texts.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"
#include "core/snmp/ip_address.hpp"

namespace uc::image {

namespace fs = std::filesystem;

int CompileWarning::entry() const {
    switch (kind) {
    case Kind::TextCut:
        return Entry_Text_Cut;
    case Kind::HexPassPhraseCut:
        return Entry_Hex_Cut;
    case Kind::TableCut:
        return Entry_Table_Cut;
    }
    // This return is reached only for a kind value outside the three enumerators.
    return Entry_Text_Cut;
}

std::string CompileWarning::text() const {
    // The warning's entry is looked up among the added texts, and the location is appended
    // directly after the text; without a match, only the location is returned.
    const int n = entry();
    for (const i18n::AddedText& t : i18n::Added_Texts)
        if (t.entry == n)
            return t.text + where;
    return where;
}

namespace {

using Warnings = std::vector<CompileWarning>;

// One byte per character (the low eight bits of its code), from the field's first byte; the rest
// of the field stays zero. A longer text is cut at the field's end; `where` names it for the
// warning and is only called then.
template <size_t N, class Where>
void putText(TextField<N>& field, std::string_view text, const Where& where, Warnings& warnings) {
    // Zero-filling first clears the field, so a shorter text leaves every byte after it at zero.
    field.fill(0);
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    // In pure ASCII each byte is one character, so the bytes are copied without decoding.
    if (ascii) { // each byte is one character already
        std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
        if (text.size() > N)
            warnings.push_back({CompileWarning::Kind::TextCut, where()});
        return;
    }
    // Length is counted in code points, not bytes, and only the low eight bits of each are kept:
    // U+00E9 becomes 0xE9, and U+20AC becomes 0xAC.
    const std::vector<char32_t> points = platform::toCodePoints(text);
    const size_t n = std::min(points.size(), N);
    for (size_t i = 0; i < n; ++i)
        field[i] = static_cast<uint8_t>(points[i] & 0xFF);
    if (points.size() > N)
        warnings.push_back({CompileWarning::Kind::TextCut, where()});
}

int hexDigit(char32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    // -1 marks a character that is not a hex digit; putHex turns such a pair into 0.
    return -1;
}

// Pairs of hexadecimal digits from the first character on, one byte each; a pair that is not
// hexadecimal gives 0 and an odd last character is ignored. Bytes beyond the field are cut.
template <size_t N> void putHex(TextField<N>& field, std::string_view text, Warnings& warnings) {
    // For example, "4a1" gives one byte 0x4A and ignores the trailing '1', while "zz" gives 0.
    // Every warning names the privacy pass phrase, because only that field is written this way.
    field.fill(0);
    const std::vector<char32_t> points = platform::toCodePoints(text);
    const size_t pairs = points.size() / 2;
    for (size_t i = 0; i < pairs && i < N; ++i) {
        const int hi = hexDigit(points[2 * i]);
        const int lo = hexDigit(points[2 * i + 1]);
        field[i] = (hi < 0 || lo < 0) ? 0 : static_cast<uint8_t>(hi * 16 + lo);
    }
    if (pairs > N)
        warnings.push_back({CompileWarning::Kind::HexPassPhraseCut, "ParGen.xml: SNMP_VER3_PRIVACY"});
}

// For each of the four octets: its key, the value used when the text is not a number, and the
// value used when the key is absent.
struct OctetKeys {
    const char* keys[4];
    uint8_t notANumber[4];
    uint8_t missing[4];
};

void putOctets(Ipv4& field, const comm::ParGenDocument& doc, const OctetKeys& octets) {
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::string> text = doc.get(octets.keys[i]);
        // The number is cast to uint8_t, so an out-of-range value wraps; 300, for example, becomes
        // 44.
        field[i] = text ? static_cast<uint8_t>(platform::strToIntDef(*text, octets.notANumber[i]))
                        : octets.missing[i];
    }
}

void compileParGen(const comm::ParGenDocument& doc, ParameterRecord& p, Warnings& warnings) {
    putOctets(p.profinetIp, doc,
              {{"PROFINET_IP1", "PROFINET_IP2", "PROFINET_IP3", "PROFINET_IP4"},
               {192, 168, 0, 5},
               {192, 168, 0, 5}});
    putOctets(p.profinetMask, doc,
              {{"PROFINET_SM1", "PROFINET_SM2", "PROFINET_SM3", "PROFINET_SM4"},
               {255, 255, 255, 0},
               {255, 255, 255, 0}});
    putOctets(p.profinetGateway, doc,
              {{"PROFINET_GAT1", "PROFINET_GAT2", "PROFINET_GAT3", "PROFINET_GAT4"},
               {192, 168, 0, 1},
               {192, 168, 0, 1}});
    // Unlike the other addresses, the SNMP address has different fallbacks for a non-numeric value
    // and for a missing key.
    putOctets(p.snmpIp, doc,
              {{"SNMP_IP1", "SNMP_IP2", "SNMP_IP3", "SNMP_IP4"}, {192, 168, 0, 5}, {192, 168, 0, 10}});
    putOctets(p.snmpMask, doc,
              {{"SNMP_SM1", "SNMP_SM2", "SNMP_SM3", "SNMP_SM4"}, {255, 255, 255, 0}, {255, 255, 255, 0}});
    putOctets(p.snmpGateway, doc,
              {{"SNMP_GAT1", "SNMP_GAT2", "SNMP_GAT3", "SNMP_GAT4"}, {192, 168, 0, 1}, {192, 168, 0, 1}});

    const auto flag = [&doc](const char* key) { return platform::isFlagSet(doc.get(key).value_or("")); };
    // A disabled gateway overwrites the octets just read with all 255s, which the comparison shows
    // as "none".
    if (!flag("PROFINET_EN_GAT"))
        p.profinetGateway = {255, 255, 255, 255};
    if (!flag("SNMP_EN_GAT"))
        p.snmpGateway = {255, 255, 255, 255};

    // The location lambda passed to putText builds its string only when a warning is actually
    // raised.
    const auto text = [&](auto& field, const char* key, const char* missing) {
        putText(
            field, doc.get(key).value_or(missing), [key] { return std::string("ParGen.xml: ") + key; },
            warnings);
    };
    text(p.profinetStationName, "PROFINET_NAME_STA", "devicename1");
    text(p.snmpSystemName, "SNMP_Name_of_Station", "snmpname1");
    text(p.snmpContact, "SNMP_Contact", "");
    text(p.snmpLocation, "SNMP_Location", "");

    if (flag("SNMP_VERSION1"))
        p.snmpFlags |= Snmp_Version1;
    if (flag("SNMP_VERSION2"))
        p.snmpFlags |= Snmp_Version2;
    if (flag("SNMP_VERSION3"))
        p.snmpFlags |= Snmp_Version3;

    // Without version 3, the user and both pass phrases are never written, so they stay as the
    // image initialized them.
    if (p.snmpFlags & Snmp_Version3) {
        text(p.snmpV3User, "SNMP_VER3_USER", "");
        const int level = comm::Security_Level_Index(doc.get("SNMP_VER3_SECURITY_LEVEL").value_or(""));
        if (level == comm::Security_Auth_NoPriv)
            p.snmpFlags |= Snmp_Auth;
        // Auth_Priv sets both bits, so this code never produces priv without auth.
        if (level == comm::Security_Auth_Priv)
            p.snmpFlags |= Snmp_Auth | Snmp_Priv;
        if (p.snmpFlags & Snmp_Auth) {
            text(p.snmpV3AuthPassPhrase, "SNMP_VER3_AUTHORITY", "");
            // Choice index 1 means SHA; any other index, including an unknown mode, gives MD5.
            const bool sha = comm::Auth_Mode_Index(doc.get("SNMP_VER3_AUTHORITY_MODE").value_or("")) == 1;
            p.snmpFlags |= sha ? Snmp_Auth_Sha : Snmp_Auth_Md5;
        }
        if (p.snmpFlags & Snmp_Priv) {
            const bool aes = comm::Priv_Mode_Index(doc.get("SNMP_VER3_PRIVACY_MODE").value_or("")) == 1;
            p.snmpFlags |= aes ? Snmp_Priv_Aes : Snmp_Priv_Des;
            const std::string phrase = doc.get("SNMP_VER3_PRIVACY").value_or("");
            // The hex form is used only for AES with the hex flag set; a DES pass phrase is always
            // stored as text.
            if (aes && flag("SNMP_VER3_PRIVACY_HEX"))
                putHex(p.snmpV3PrivPassPhrase, phrase, warnings);
            else
                text(p.snmpV3PrivPassPhrase, "SNMP_VER3_PRIVACY", "");
        }
    }

    // The data sizes of the PROFINET side are fixed; PROFINET_NB_IN and PROFINET_NB_OUT do not
    // reach the image.
    p.profinetOutputSize = 1024;
    p.profinetInputSize = 1024;
}

// An attribute's text without copying it; missing is distinct from empty.
template <typename Column>
std::optional<std::string_view> attr(const snmp::TrapRowAttrs& row, Column column) {
    const std::string* value = row.find(column);
    // A missing attribute gives nullopt, while a present but empty one gives an empty view, so
    // callers can pick different fallbacks for the two cases.
    if (!value)
        return std::nullopt;
    return std::string_view(*value);
}

template <typename Column>
uint32_t number(const snmp::TrapRowAttrs& row, Column column, int32_t notANumber, int32_t missing) {
    const std::optional<std::string_view> text = attr(row, column);
    // notANumber applies when the attribute is there but does not parse, and missing applies when
    // it is absent.
    return static_cast<uint32_t>(text ? platform::strToIntDef(*text, notANumber) : missing);
}

// Compiles the enabled rows of one table (Column: ReadColumn or WriteColumn) into its records;
// returns the number of records filled.
template <typename Column>
uint32_t compileTable(const std::vector<snmp::TrapRowAttrs>& rows, RecordTable& records, Warnings& warnings) {
    // This is decided at compile time, so the trap fields of the read table are not compiled at
    // all for WriteColumn.
    constexpr bool readTable = std::is_same_v<Column, snmp::ReadColumn>;
    const std::string section(
        snmp::trapTableFacts(readTable ? snmp::TrapKind::Read : snmp::TrapKind::Write).section);
    size_t used = 0;
    size_t enabled = 0;
    for (size_t n = 0; n < rows.size(); ++n) {
        const snmp::TrapRowAttrs& row = rows[n];
        // Disabled rows take no record, so the records are packed from index 0 in row order.
        if (!platform::isYes(attr(row, Column::Enable).value_or("")))
            continue;
        ++enabled;
        // Enabled rows beyond the table are still counted, so the warning can report the full
        // number.
        if (used == Table_Records)
            continue; // counted for the warning only
        AccessRecord& r = records[used++];
        // Row numbers in the location are 1-based and count every row, disabled ones included, so
        // they match the rows of the file.
        const auto where = [&section, n](Column column) {
            return [&section, n, column] {
                return "SNMP_Trap.xml: " + section + ", row " + std::to_string(n + 1) + ", " +
                       std::string(snmp::attributeOf(column));
            };
        };
        putText(r.community, attr(row, Column::Community_Name).value_or(""), where(Column::Community_Name),
                warnings);
        putText(r.objectName, attr(row, Column::Description).value_or(""), where(Column::Description),
                warnings);
        const bool integer = snmp::isIntType(attr(row, Column::Type).value_or(""));
        if (integer)
            r.flags |= Record_Integer;
        r.position = static_cast<uint16_t>(number(row, Column::Position, 0, 0));
        r.startBit = static_cast<uint16_t>(number(row, Column::Bit, 0, 0));
        const uint32_t size = number(row, Column::NumBits, 1, 0);
        // String sizes are given in bytes and stored in bits: NumBits 4 gives 32 for a String row
        // and 4 for an Int row. The result is cut to 16 bits.
        r.sizeBits = static_cast<uint16_t>(integer ? size : size * 8u);
        // Write records keep zero trap fields, because only read rows have these attributes.
        if constexpr (readTable) {
            if (platform::isYes(attr(row, Column::On_Change).value_or("")))
                r.flags |= Record_On_Change;
            if (platform::isYes(attr(row, Column::On_Timer).value_or("")))
                r.flags |= Record_On_Timer;
            r.trapPeriodMs = number(row, Column::Time, 0, 0);
            r.trapDestination = snmp::parseIpAddress(attr(row, Column::IP_Address).value_or("")).value;
        }
    }
    if (enabled > Table_Records)
        warnings.push_back({CompileWarning::Kind::TableCut,
                            std::string("SNMP_Trap.xml: ") + section + " (" + std::to_string(enabled) + ")"});
    // At most Table_Records, because used stops growing once the table is full.
    return static_cast<uint32_t>(used);
}

} // namespace

CompileResult compileDocuments(const comm::ParGenLoad& parGen, const snmp::TrapLoad& trap) {
    CompileResult result;
    // A load error from either document ends the compile with no image.
    if (parGen.error) {
        result.error = *parGen.error;
        return result;
    }
    if (trap.error) {
        result.error = *trap.error;
        return result;
    }
    ConfigImage image; // initial values, both tables zero
    ParameterRecord& p = image.parameters;
    // These reserved words get fixed values whether or not ParGen.xml exists.
    p.reserved52 = 5000;
    p.reserved54 = 44818;
    p.reserved56 = 44818;
    p.reserved58 = 0;
    // Without ParGen.xml, the parameter record keeps the image's initial values apart from the
    // words set here.
    if (parGen.doc.exists)
        compileParGen(parGen.doc, p, result.warnings);
    // The table addresses are written in every case, even when no trap document exists.
    p.readTableAddress = Read_Table_Address;
    p.writeTableAddress = Write_Table_Address;
    // Without SNMP_Trap.xml, both record counts stay at the image's initial values.
    if (trap.doc.exists) {
        p.readRecordCount = compileTable<snmp::ReadColumn>(trap.doc.read, image.readRecords, result.warnings);
        p.writeRecordCount =
            compileTable<snmp::WriteColumn>(trap.doc.write, image.writeRecords, result.warnings);
    }
    result.image = image;
    return result;
}

CompileResult compileFiles(const fs::path& parGenFile, const fs::path& trapFile) {
    const comm::ParGenLoad parGen = comm::loadParGen(parGenFile);
    // Checking here means SNMP_Trap.xml is not even loaded when ParGen.xml fails.
    if (parGen.error) {
        CompileResult result;
        result.error = *parGen.error;
        return result;
    }
    return compileDocuments(parGen, snmp::loadSnmpTrap(trapFile));
}

CompileResult compileProject(const fs::path& projectDir) {
    std::error_code ec;
    // Any filesystem error reported through ec counts as the folder being absent.
    if (!fs::is_directory(projectDir, ec)) {
        CompileResult result;
        result.error = projectDir.string() + ": no such project folder";
        return result;
    }
    return compileFiles(app::parGenFile(projectDir), app::snmpTrapFile(projectDir));
}

fs::path projectImagePath(const fs::path& projectDir) {
    return app::imageFile(projectDir);
}

platform::Status writeProjectImage(const fs::path& projectDir, std::string_view bytes) {
    std::error_code ec;
    if (!fs::is_directory(projectDir, ec))
        return projectDir.string() + ": no such project folder";
    const fs::path bin = app::imageFolder(projectDir);
    if (!fs::exists(bin, ec)) {
        // create_directory makes only this one level, which is enough because the project folder
        // was just checked.
        fs::create_directory(bin, ec);
        if (ec)
            return bin.string() + ": the folder cannot be created (" + ec.message() + ")";
    }
    // This check catches an existing file that has the image folder's name.
    if (!fs::is_directory(bin, ec))
        return bin.string() + ": is not a folder";
    return platform::writeFileAtomic(projectImagePath(projectDir), bytes);
}

} // namespace uc::image
