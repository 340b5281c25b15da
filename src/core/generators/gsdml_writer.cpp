/*
 * Produces the GSDML device profile file from a ParGen document. writeGsdmlFile loads the
 * document, and gsdmlValuesFrom takes the input length, output length and station name from it.
 * gsdmlLines writes the fixed profile as a list of tab-indented lines in which only those three
 * values vary. gsdmlBytes joins the lines behind a UTF-8 byte order mark with CRLF endings, and
 * the result is written atomically. The station name is the only value that passes through
 * escapeGsdmlAttribute; the two lengths go through std::to_string.
 */
#include "core/generators/gsdml_writer.hpp"

#include <cstdio>

#include "core/app/constants.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"

namespace uc::generators {

namespace {

// Used when a length key is present but its text does not convert.
constexpr int32_t Default_Data_Length = 1024;
// Used when PROFINET_NAME_STA is missing or only blanks.
constexpr const char* Default_Station_Name = "SERIAL";
constexpr const char* Device_Profile_Namespace = "http://www.profibus.com/GSDML/2003/11/DeviceProfile";

// The XML 1.0 Char ranges: tab, LF, CR and three wider ranges. Other controls, the surrogates,
// U+FFFE and U+FFFF are excluded.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// At least four upper-case hex digits: 0x1A gives "0x001A". Values above 0xFFFF get more digits,
// which the 16-byte buffer still holds.
std::string hex4(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

// The external texts, in file order. The last three are written with Value before TextId.
struct ExternalText {
    // Both texts are inserted exactly as written, without escaping, so an entry must not contain
    // &, <, > or a double quote.
    const char* id;
    const char* value;
};
// Forty entries, emitted in this order; an id here must match a TextId used in the lines above.
constexpr ExternalText External_Texts[] = {
    {"IDT_INFO_Device", "Korvan Gateways"},
    {"IDT_NAME_DAP1", "SNMPAgent"},
    {"IDT_INFO_DAP1", "SNMP Agent Adapter"},
    {"IDT_SUBSLOT_1", "Subslot 1"},
    {"IDT_SUBSLOT_Interface", "Interface"},
    {"IDT_SUBSLOT_Port1", "Port 1"},
    {"IDT_SUBSLOT_Port2", "Port 2"},
    {"IDT_RECORD_NAME_Head", "Parameters of head module"},
    {"IDT_REF_Power", "Percent power"},
    {"IDT_NAME_VS1", "Submodule V1"},
    {"IDT_INFO_VS1", "Description of submodule V1"},
    {"IDT_NAME_IS", "I"},
    {"IDT_NAME_PS1", "P1"},
    {"IDT_NAME_PS2", "P2"},
    {"IDT_NAME_M1", "Module"},
    {"IDT_INFO_M1", "device SNMPAgent"},
    {"IDT_NAME_FAP", "FAP for SNMPAgent"},
    {"IDT_INFO_FAP", "Description of FAP for SNMPAgent"},
    {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
    {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
    {"IDT_NAME_M_PB1", "SNMPAgent "},
    {"IDT_INFO_M_PB1", "Description of SNMPAgent"},
    {"IDT_NAME_S_PB1", "Module of a SNMPAgent"},
    {"IDT_INFO_S_PB1", "Description of module of a SNMPAgent"},
    {"IDT_PB_Input", "Digital input SNMPAgent"},
    {"IDT_PB_InputBit0", "Digital input bit SNMPAgent"},
    {"IDT_NAME_S1", "Submodule 1"},
    {"IDT_INFO_S1", "Description of submodule 1"},
    {"IDT_Input_1", "Input byte"},
    {"IDT_Output_1", "Output word"},
    {"IDT_CATEGORY_DI", "Digital Input"},
    {"IDT_INFO_DI", "Description of digital input"},
    {"IDT_CATEGORY_DO", "Digital output"},
    {"IDT_INFO_DO", "Description of digital output"},
    {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
    {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"},
    {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
    {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
    {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
    {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
};
// The last three entries, the IDT_ASSIGN texts, get Value before TextId.
constexpr size_t Value_First_Texts = 3;

} // namespace

GsdmlValues gsdmlValuesFrom(const comm::ParGenDocument& doc) {
    GsdmlValues v;
    // A missing key leaves the GsdmlValues default; a present text that does not convert gives
    // 1024.
    if (const auto in = doc.get("PROFINET_NB_IN"))
        v.nbIn = platform::strToIntDef(*in, Default_Data_Length);
    if (const auto out = doc.get("PROFINET_NB_OUT"))
        v.nbOut = platform::strToIntDef(*out, Default_Data_Length);
    const auto name = doc.get("PROFINET_NAME_STA");
    // A non-blank name is used untrimmed.
    v.stationName = (name && !platform::trimBlanks(*name).empty()) ? *name : Default_Station_Name;
    return v;
}

// Works per code point. The five XML specials become named entities and printable ASCII is copied
// as is. Everything else, including tab, line breaks and all non-ASCII, becomes a hex character
// reference, and a code point outside the XML Char ranges becomes U+FFFD. "Ä<1" gives
// "&#xC4;&lt;1", and U+0001 gives "&#xFFFD;", so the output is pure ASCII.
std::string escapeGsdmlAttribute(std::string_view text) {
    std::string out;
    for (char32_t c : platform::toCodePoints(text)) {
        switch (c) {
        case '&':
            out += "&amp;";
            // continue moves on to the next code point; the default break falls through to the
            // checks below.
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '"':
            out += "&quot;";
            continue;
        case '\'':
            out += "&apos;";
            continue;
        default:
            break;
        }
        // 0x20..0x7E, printable ASCII without DEL.
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        if (!isXmlChar(c))
            c = 0xFFFD;
        char buf[16];
        std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

std::vector<std::string> gsdmlLines(const GsdmlValues& values) {
    std::vector<std::string> lines;
    // Only a capacity hint; the vector grows past it if more lines are put.
    lines.reserve(167);
    // Number of open elements. Every open needs a matching close, or the lines after it are
    // indented wrongly.
    int depth = 0;
    const auto put = [&](const std::string& s) { lines.push_back(std::string(size_t(depth), '\t') + s); };
    // Writes the opening tag at the current depth, then deepens so its children sit one tab
    // further in.
    const auto open = [&](const std::string& s) {
        put(s);
        ++depth;
    };
    // Steps back first, so the closing tag lines up with its opening tag.
    const auto close = [&](const std::string& s) {
        --depth;
        put(s);
    };
    const std::string maker = app::Maker_Name;
    // Escaped once and used for both ImplementationType and DNS_CompatibleName.
    const std::string station = escapeGsdmlAttribute(values.stationName);

    // The declaration and the first comment are pushed directly, with no indentation.
    lines.push_back(R"(<?xml version="1.0" encoding="iso-8859-1"?>)");
    lines.push_back("<!--A fieldbus integration example.-->");
    open(std::string("<ISO15745Profile xmlns=\"") + Device_Profile_Namespace +
         "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
         Device_Profile_Namespace + " ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd\">");

    open("<ProfileHeader>");
    put("<ProfileIdentification>PROFINET Device Profile</ProfileIdentification>");
    put("<ProfileRevision>1.00</ProfileRevision>");
    put("<ProfileName>Device Profile for PROFINET Devices</ProfileName>");
    put("<ProfileSource>PROFIBUS Nutzerorganisation e. V. (PNO)</ProfileSource>");
    put("<ProfileClassID>Device</ProfileClassID>");
    open("<ISO15745Reference>");
    put("<ISO15745Part>4</ISO15745Part>");
    put("<ISO15745Edition>1</ISO15745Edition>");
    put("<ProfileTechnology>GSDML</ProfileTechnology>");
    close("</ISO15745Reference>");
    close("</ProfileHeader>");

    open("<ProfileBody>");
    // VendorID goes through hex4; DeviceID is fixed text.
    open("<DeviceIdentity VendorID=\"" + hex4(app::Maker_Vendor_ID) + "\" DeviceID=\"0x00E8\">");
    put(R"(<InfoText TextId="IDT_INFO_Device"/>)");
    put("<VendorName Value=\"" + maker + "\"/>");
    close("</DeviceIdentity>");
    open("<DeviceFunction>");
    put(R"(<Family MainFamily="Gateway" ProductFamily="UX51820"/>)");
    close("</DeviceFunction>");

    open("<ApplicationProcess>");
    open("<DeviceAccessPointList>");
    open(R"(<DeviceAccessPointItem PNIO_Version="V2.3" RequiredSchemaVersion="V2.25" ID="IDD_1" )"
         R"(PhysicalSlots="0..4" ModuleIdentNumber="0x00000001" MinDeviceInterval="64" )"
         "ImplementationType=\"" +
         station + "\" DNS_CompatibleName=\"" + station + "\" " +
         R"(FixedInSlots="0" ObjectUUID_LocalIndex="1" MultipleWriteSupported="true" )"
         R"(MaxSupportedRecordSize="8192" ParameterizationSpeedupSupported="true" PowerOnToCommReady="350" )"
         R"(DeviceAccessSupported="true" SharedDeviceSupported="true" CheckDeviceID_Allowed="false" )"
         R"(NameOfStationNotTransferable="true">)");
    open("<ModuleInfo>");
    put(R"(<Name TextId="IDT_NAME_DAP1"/>)");
    put(R"(<InfoText TextId="IDT_INFO_DAP1"/>)");
    put("<VendorName Value=\"" + maker + "\"/>");
    put(R"(<OrderNumber Value="UX51820-A1"/>)");
    close("</ModuleInfo>");
    open("<SubslotList>");
    put(R"(<SubslotItem SubslotNumber="1" TextId="IDT_SUBSLOT_1"/>)");
    put(R"(<SubslotItem SubslotNumber="32768" TextId="IDT_SUBSLOT_Interface"/>)");
    put(R"(<SubslotItem SubslotNumber="32769" TextId="IDT_SUBSLOT_Port1"/>)");
    put(R"(<SubslotItem SubslotNumber="32770" TextId="IDT_SUBSLOT_Port2"/>)");
    close("</SubslotList>");
    put(R"(<IOConfigData MaxInputLength="1440" MaxOutputLength="1440" MaxDataLength="2880"/>)");
    open("<UseableModules>");
    put(R"(<ModuleItemRef ModuleItemTarget="IDM_1" FixedInSlots="1"/>)");
    close("</UseableModules>");
    open("<VirtualSubmoduleList>");
    open(R"(<VirtualSubmoduleItem ID="IDS_V1" SubmoduleIdentNumber="0x00000000">)");
    put(R"(<IOData IOPS_Length="1" IOCS_Length="1"/>)");
    open("<ModuleInfo>");
    put(R"(<Name TextId="IDT_NAME_VS1"/>)");
    put(R"(<InfoText TextId="IDT_INFO_VS1"/>)");
    close("</ModuleInfo>");
    close("</VirtualSubmoduleItem>");
    close("</VirtualSubmoduleList>");
    open("<SystemDefinedSubmoduleList>");
    open(R"(<InterfaceSubmoduleItem ID="IDS_I" SubmoduleIdentNumber="0x00000001" SubslotNumber="32768" )"
         R"(TextId="IDT_NAME_IS" SupportedRT_Classes="RT_CLASS_1" SupportedProtocols="SNMP;LLDP" )"
         R"(SupportedMibs="MIB2">)");
    open(R"(<ApplicationRelations NumberOfAR="2">)");
    put(R"(<TimingProperties SendClock="32" ReductionRatio="1 2 4 8 16 32 64 128 256 512"/>)");
    close("</ApplicationRelations>");
    close("</InterfaceSubmoduleItem>");
    put(R"(<PortSubmoduleItem ID="IDS_P1" SubmoduleIdentNumber="0x00000002" SubslotNumber="32769" )"
        R"(TextId="IDT_NAME_PS1" MaxPortRxDelay="350" MaxPortTxDelay="160"/>)");
    put(R"(<PortSubmoduleItem ID="IDS_P2" SubmoduleIdentNumber="0x00000002" SubslotNumber="32770" )"
        R"(TextId="IDT_NAME_PS2" MaxPortRxDelay="350" MaxPortTxDelay="160"/>)");
    close("</SystemDefinedSubmoduleList>");
    put("<!--This element tells the engineering tool that the DAP supports fieldbus integration "
        "(slot clusters).-->");
    put(R"(<!--<FieldbusIntegrationSlots MaxSupported="127" Range="100..9999"/>-->)");
    close("</DeviceAccessPointItem>");
    close("</DeviceAccessPointList>");

    open("<ModuleList>");
    put(R"(<!--The "normal" module carrying the FAP.-->)");
    open(R"(<ModuleItem ID="IDM_1" ModuleIdentNumber="0x00000002">)");
    open("<ModuleInfo>");
    put(R"(<Name TextId="IDT_NAME_M1"/>)");
    put(R"(<InfoText TextId="IDT_INFO_M1"/>)");
    put(R"(<OrderNumber Value="12345-0040-M"/>)");
    close("</ModuleInfo>");
    open("<VirtualSubmoduleList>");
    open(R"(<VirtualSubmoduleItem ID="IDM_1" SubmoduleIdentNumber="0x00000001">)");
    open(R"(<IOData IOPS_Length="1" IOCS_Length="1">)");
    // nbIn and nbOut are written in decimal exactly as read, with no range applied.
    put("<Input><DataItem DataType=\"OctetString\" Length=\"" + std::to_string(values.nbIn) +
        "\" TextId=\"IDT_Input_1\"/></Input>");
    put("<Output><DataItem DataType=\"OctetString\" Length=\"" + std::to_string(values.nbOut) +
        "\" TextId=\"IDT_Output_1\"/></Output>");
    close("</IOData>");
    open("<RecordDataList>");
    open(R"(<ParameterRecordDataItem Index="128" Length="2">)");
    put(R"(<Name TextId="IDT_NAME_M1_IDT_REF_channel"/>)");
    put(R"(<Const ByteOffset="0" Data="0x00,0x00"/>)");
    put(R"(<Ref TextId="IDT_REF_reaction_to_cpu_stop" Visible="true" DataType="BitArea" ByteOffset="0" )"
        R"(BitOffset="0" BitLength="2" DefaultValue="2" AllowedValues="0..2" )"
        R"(ValueItemTarget="IDV_reaction_to_cpu_stop" ID="IDT_REF_reaction_to_cpu_stop"/>)");
    open("<MenuList>");
    open(R"(<MenuItem ID="IDT_NAME_M1_IDT_REF_channel">)");
    put(R"(<Name TextId="IDT_NAME_M1_IDT_REF_channel"/>)");
    put(R"(<MenuRef MenuTarget="IDT_NAME_M1_Base_Parameters"/>)");
    close("</MenuItem>");
    open(R"(<MenuItem ID="IDT_NAME_M1_Base_Parameters">)");
    put(R"(<Name TextId="IDT_NAME_M1_Base_Parameters"/>)");
    put(R"(<ParameterRef ParameterTarget="IDT_REF_reaction_to_cpu_stop"/>)");
    close("</MenuItem>");
    close("</MenuList>");
    close("</ParameterRecordDataItem>");
    close("</RecordDataList>");
    open("<ModuleInfo>");
    put(R"(<Name TextId="IDT_NAME_M1"/>)");
    put(R"(<InfoText TextId="IDT_INFO_M1"/>)");
    close("</ModuleInfo>");
    close("</VirtualSubmoduleItem>");
    close("</VirtualSubmoduleList>");
    close("</ModuleItem>");
    close("</ModuleList>");

    open("<ValueList>");
    open(R"(<ValueItem ID="IDV_reaction_to_cpu_stop">)");
    open("<Assignments>");
    put(R"(<Assign TextId="IDT_ASSIGN_do_set_substitude_values" Content="0"/>)");
    put(R"(<Assign TextId="IDT_ASSIGN_do_values_will_hold" Content="1"/>)");
    put(R"(<Assign TextId="IDT_ASSIGN_do_continue_counting" Content="2"/>)");
    close("</Assignments>");
    close("</ValueItem>");
    close("</ValueList>");

    open("<CategoryList>");
    open(R"(<CategoryItem ID="IDC_DI" TextId="IDT_CATEGORY_DI">)");
    put(R"(<InfoText TextId="IDT_INFO_DI"/>)");
    close("</CategoryItem>");
    open(R"(<CategoryItem ID="IDC_DO" TextId="IDT_CATEGORY_DO">)");
    put(R"(<InfoText TextId="IDT_INFO_DO"/>)");
    close("</CategoryItem>");
    close("</CategoryList>");

    open("<ExternalTextList>");
    open("<PrimaryLanguage>");
    const size_t count = std::size(External_Texts);
    for (size_t i = 0; i < count; ++i) {
        const ExternalText& t = External_Texts[i];
        const std::string id = std::string("TextId=\"") + t.id + "\"";
        const std::string value = std::string("Value=\"") + t.value + "\"";
        // With 40 entries, only i = 37, 38 and 39 satisfy i + 3 >= 40, so those three lines get
        // Value first.
        put("<Text " + (i + Value_First_Texts >= count ? value + " " + id : id + " " + value) + "/>");
    }
    close("</PrimaryLanguage>");
    close("</ExternalTextList>");
    close("</ApplicationProcess>");
    close("</ProfileBody>");
    close("</ISO15745Profile>");
    return lines;
}

std::string gsdmlBytes(const GsdmlValues& values) {
    // The UTF-8 byte order mark comes first, then each line followed by CRLF, the last line
    // included.
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::string& line : gsdmlLines(values)) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

platform::Status writeGsdmlFile(const std::filesystem::path& parGenFile,
                                const std::filesystem::path& target) {
    const comm::ParGenLoad load = comm::loadParGen(parGenFile);
    // A load failure returns its message, and the target is not touched.
    if (load.error)
        return *load.error;
    // The whole document is built in memory before writeFileAtomic, so a failure during composing
    // writes nothing.
    return platform::writeFileAtomic(target, gsdmlBytes(gsdmlValuesFrom(load.doc)));
}

} // namespace uc::generators
