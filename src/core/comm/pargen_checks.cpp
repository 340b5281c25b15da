#include "core/comm/pargen_checks.hpp"

#include "core/comm/pargen_keys.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"

namespace uc::comm {

namespace {

// A text that does not convert gives -1 and so fails every range.
bool inRange(const std::string& text, int low, int high) {
    const int32_t n = platform::strToIntDef(text, -1);
    return n >= low && n <= high;
}

// Entry of the first octet out of 0..255, counting from `firstEntry` for octet 1.
std::optional<int> octets(const std::array<std::string, 4>& texts, int firstEntry) {
    for (int i = 0; i < 4; ++i)
        if (!inRange(texts[static_cast<size_t>(i)], 0, 255))
            return firstEntry + i;
    return std::nullopt;
}

constexpr size_t Max_Privacy_Characters = 15;

} // namespace

std::optional<int> Controllo_Dati(const ParGenFields& f) {
    if (auto e = octets(f.E_IP, 152))
        return e;
    if (auto e = octets(f.E_SM, 156))
        return e;
    if (f.CB_EN_GAT)
        if (auto e = octets(f.E_GAT, 160))
            return e;
    if (platform::strToIntDef(f.E_PORT, -1) != Profinet_Port_Number)
        return 165;
    if (!inRange(f.E_NB_IN_PROFINET, 1, 1023))
        return 922;
    if (!inRange(f.E_NB_OUT_PROFINET, 1, 1023))
        return 923;
    if (auto e = octets(f.E_SNMP_IP, 924))
        return e;
    if (auto e = octets(f.E_SNMP_SM, 928))
        return e;
    if (f.CB_SNMP_En_Gat)
        if (auto e = octets(f.E_SNMP_GAT, 932))
            return e;
    if (f.CB_SNMP_Version == Snmp_Version_3 && f.CB_SNMP_Secure_Lev == Security_Auth_Priv &&
        platform::codePointCount(platform::trimBlanks(f.E_SNMP_Priv_Pass)) > Max_Privacy_Characters)
        return 1803;
    return std::nullopt;
}

} // namespace uc::comm
