/*
 * Converts between the ParGen.xml key document and the window's field struct, and decides which
 * SNMPv3 rows show. parGenFieldsFrom looks up each key by name, falling back to the key table's
 * value. parGenValues walks ParGen_Keys with a running index, so its put calls must follow exactly
 * the table's order and count. List indexes are decoded from text by the snmpv3 choice functions
 * and written back through the matching text lists.
 */
#include "core/comm/pargen_fields.hpp"

#include "core/comm/pargen_keys.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "core/platform/text.hpp"

namespace uc::comm {

namespace {

// Clamps a list index to the list, so a struct filled by hand never writes past a list.
template <size_t N> const char* listText(const std::array<const char*, N>& texts, int index) {
    // For example, index -1, or 3 on a three-entry list, writes the first text instead of reading
    // outside the array.
    if (index < 0 || static_cast<size_t>(index) >= N)
        return texts[0];
    return texts[static_cast<size_t>(index)];
}

} // namespace

ParGenFields parGenFieldsFrom(const ParGenDocument& doc) {
    // A key whose element has child elements comes back from get as nullopt and so takes its
    // fallback, just like a missing key.
    const auto text = [&doc](const char* key) { return doc.get(key).value_or(parGenFallback(key)); };
    // A flag is set only by a present element whose text isFlagSet accepts; a missing flag is
    // simply false and does not consult the table.
    const auto flag = [&doc](const char* key) {
        const auto v = doc.get(key);
        return v && platform::isFlagSet(*v);
    };
    // Keys are built by appending 1 to 4, for example "PROFINET_IP1" for out[0], so index 0 is the
    // first octet.
    const auto octets = [&text](const char* prefix) {
        std::array<std::string, 4> out;
        for (size_t i = 0; i < 4; ++i)
            out[i] = text((std::string(prefix) + std::to_string(i + 1)).c_str());
        return out;
    };

    ParGenFields f;
    f.E_IP = octets("PROFINET_IP");
    f.E_SM = octets("PROFINET_SM");
    f.E_GAT = octets("PROFINET_GAT");
    f.CB_EN_GAT = flag("PROFINET_EN_GAT");
    // Because E_PORT is always this constant, Controllo_Dati's port check passes for fields filled
    // here.
    f.E_PORT = Profinet_Port; // whatever the document holds
    f.E_Profinet_Name_Station = text("PROFINET_NAME_STA");
    f.E_NB_IN_PROFINET = text("PROFINET_NB_IN");
    f.E_NB_OUT_PROFINET = text("PROFINET_NB_OUT");

    f.E_SNMP_IP = octets("SNMP_IP");
    f.E_SNMP_SM = octets("SNMP_SM");
    f.E_SNMP_GAT = octets("SNMP_GAT");
    f.CB_SNMP_En_Gat = flag("SNMP_EN_GAT");
    f.E_SNMP_Name_Of_Station = text("SNMP_Name_of_Station");
    f.E_SNMP_Contact = text("SNMP_Contact");
    f.E_SNMP_Location = text("SNMP_Location");

    // Flags read in the order 1, 2, 3: each set flag selects its version, so the highest wins.
    // Flags read in the order 1, 2, 3: each set flag selects its version, so the highest wins;
    // with none set, version 3.
    f.CB_SNMP_Version = Snmp_Version_3;
    if (flag("SNMP_VERSION1"))
        f.CB_SNMP_Version = Snmp_Version_1;
    if (flag("SNMP_VERSION2"))
        f.CB_SNMP_Version = Snmp_Version_2;
    // For example, SNMP_VERSION1 and SNMP_VERSION2 both reading "1" give index 1, version 2.
    if (flag("SNMP_VERSION3"))
        f.CB_SNMP_Version = Snmp_Version_3;

    f.E_SNMP_User = text("SNMP_VER3_USER");
    // Text the decoders do not recognise, including a fallback, gives index 0.
    f.CB_SNMP_Secure_Lev = Security_Level_Index(text("SNMP_VER3_SECURITY_LEVEL"));
    f.E_SNMP_Auth_Pass = text("SNMP_VER3_AUTHORITY");
    f.CB_SNMP_Auth_Mode = Auth_Mode_Index(text("SNMP_VER3_AUTHORITY_MODE"));
    f.E_SNMP_Priv_Pass = text("SNMP_VER3_PRIVACY");
    f.CB_SNMP_Priv_Mode = Priv_Mode_Index(text("SNMP_VER3_PRIVACY_MODE"));
    return f;
}

std::vector<std::pair<const char*, std::string>> parGenValues(const ParGenFields& f) {
    const auto bit = [](bool set) { return std::string(set ? "1" : "0"); };
    std::vector<std::pair<const char*, std::string>> v;
    // k indexes ParGen_Keys, so the order of the put calls below is the writing order. Adding or
    // moving a field needs the same change in the table, and the number of puts must equal
    // ParGen_Key_Count.
    v.reserve(ParGen_Key_Count);
    size_t k = 0;
    const auto put = [&](std::string value) { v.emplace_back(ParGen_Keys[k++].name, std::move(value)); };

    for (const auto& s : f.E_IP)
        put(s);
    for (const auto& s : f.E_SM)
        put(s);
    for (const auto& s : f.E_GAT)
        put(s);
    // Flags are written as "1" or "0", which parGenFieldsFrom reads back as ticked or unticked.
    put(bit(f.CB_EN_GAT));
    // The constant is written regardless of E_PORT.
    put(Profinet_Port);
    put(f.E_Profinet_Name_Station);
    put(f.E_NB_IN_PROFINET);
    put(f.E_NB_OUT_PROFINET);
    for (const auto& s : f.E_SNMP_IP)
        put(s);
    for (const auto& s : f.E_SNMP_SM)
        put(s);
    for (const auto& s : f.E_SNMP_GAT)
        put(s);
    put(bit(f.CB_SNMP_En_Gat));
    put(f.E_SNMP_Name_Of_Station);
    put(f.E_SNMP_Contact);
    put(f.E_SNMP_Location);
    // Exactly one version flag is set; an index outside the list counts as version 3.
    const int version = (f.CB_SNMP_Version == Snmp_Version_1 || f.CB_SNMP_Version == Snmp_Version_2)
                            ? f.CB_SNMP_Version
                            : Snmp_Version_3;
    put(bit(version == Snmp_Version_1));
    put(bit(version == Snmp_Version_2));
    put(bit(version == Snmp_Version_3));
    put(f.E_SNMP_User);
    // Indexes are written as their list texts, so decoding them on the next load gives the same
    // index when it was in range.
    put(listText(Security_Level_Texts, f.CB_SNMP_Secure_Lev));
    put(f.E_SNMP_Auth_Pass);
    put(listText(Auth_Mode_Texts, f.CB_SNMP_Auth_Mode));
    put(f.E_SNMP_Priv_Pass);
    put(listText(Priv_Mode_Texts, f.CB_SNMP_Priv_Mode));
    return v;
}

SnmpV3Rows snmpV3Rows(int versionIndex, int securityLevelIndex) {
    SnmpV3Rows rows;
    rows.user = versionIndex == Snmp_Version_3;
    // For example, version 3 with Auth NoPriv shows user and authentication but not privacy; any
    // other version hides all three rows whatever the level.
    rows.authentication =
        rows.user && (securityLevelIndex == Security_Auth_NoPriv || securityLevelIndex == Security_Auth_Priv);
    rows.privacy = rows.user && securityLevelIndex == Security_Auth_Priv;
    return rows;
}

} // namespace uc::comm
